#include "capture_search/column_bound.hpp"

#include "capture_search/file_codes.hpp"

#include <algorithm>
#include <cstring>

// Each pawn now on a file ends its stay there in one of four ways: it is a
// resident (it stays to the end), it promotes from the file (with or
// without taking on the last rank), it leaves by a capture of its own, or
// it is captured. Whatever happens later to a pawn that left, and whatever
// comes in, the counts below hold for every continuation to the goal:
//
// - The residents stay in order, so their colours are those of some of the
//   goal file's pawns, in order. The goal's other pawns of the file came in
//   later (arrivals: aw white, ab black), each by a capture of its own, and
//   each is a pawn that left some file: arrivals are among the leavers.
// - A pawn that promotes from the file had every pawn ahead of it in its
//   direction of travel gone first: none of them is a resident, and none
//   of the other colour promotes there, since that one would have had to
//   pass it. A pawn that never moves blocks every promotion of the other
//   colour behind it.
// - Leavers of a side (lw, lb) each make a capture: at most the side's
//   captures left. Captured pawns of a side (xw, xb) each cost the other
//   side a capture, and the side a pawn: no more than it can lose and
//   still have its goal's pawns and the promotions its pieces need.
// - The promotions a side still needs come from pawns that promote from
//   their file (pw, pb) or from leavers that are not arrivals, since a pawn
//   that arrives is still a pawn at the end: leavers - arrivals >= needed -
//   promoters, and leavers >= arrivals.
//
// One capture can be both a leaver and a captured pawn (a pawn takes a
// pawn), and a leaver and an arrival, so the counts are held against their
// limits each on its own, never summed. All of them at once: the ways of
// the eight files are combined file by file, keeping only the combinations
// no other one beats in every count, and the state fits when one of them
// keeps every limit.

namespace column_bound {

namespace {

enum fate : std::uint8_t { resident, promotes, leaves, captured };

constexpr int lw = 0;
constexpr int lb = 1;
constexpr int xw = 2;
constexpr int xb = 3;
constexpr int aw = 4;
constexpr int ab = 5;
constexpr int pw = 6;
constexpr int pb = 7;

// Whether a pawn may promote from the file with these fates: everything
// ahead of it gone, and nothing of the other colour ahead promoting.
bool may_promote(unsigned code, int length, std::array<fate, 6> const& fates,
                 int place, goal_column const& goal) {
  unsigned const colour = file_code::colour_at(code, place);
  if (colour == 0 ? goal.white_blocked : goal.black_blocked) {
    return false;
  }
  int const step = colour == 0 ? 1 : -1;
  for (int ahead = place + step; ahead >= 0 && ahead < length; ahead += step) {
    fate const other = fates[static_cast<std::size_t>(ahead)];
    if (other == resident ||
        (other == promotes && file_code::colour_at(code, ahead) != colour)) {
      return false;
    }
  }
  return true;
}

// a beats b: no worse in any count that a combination is judged by.
bool beats(way const& a, way const& b) {
  return a[lw] <= b[lw] && a[lb] <= b[lb] && a[xw] <= b[xw] && a[xb] <= b[xb] &&
         a[lw] - a[aw] >= b[lw] - b[aw] && a[lb] - a[ab] >= b[lb] - b[ab] &&
         a[pw] >= b[pw] && a[pb] >= b[pb];
}

// A combination of the files so far, every byte the smaller the better:
// leavers lw, lb; captured xw, xb; then 64 less leavers less arrivals, per
// side; then the promotions still needed beyond the promoters, per side.
using sum = std::uint64_t;
constexpr int offset = 64;
constexpr sum high_bits = 0x8080808080808080U;

// Every byte of a no greater than b's: bytes stay below 128.
constexpr bool no_greater(sum a, sum b) {
  return (((b | high_bits) - a) & high_bits) == high_bits;
}

static_assert(no_greater(0x0102, 0x0102) && no_greater(0x0101, 0x0102) &&
              !no_greater(0x0201, 0x0102));

constexpr unsigned byte_of(sum value, int index) {
  return static_cast<unsigned>(value >> (8U * static_cast<unsigned>(index))) &
         0xFFU;
}

constexpr sum with_byte(sum value, int index, unsigned byte) {
  unsigned const shift = 8U * static_cast<unsigned>(index);
  return (value & ~(sum{0xFF} << shift)) | (sum{byte} << shift);
}

constexpr int frontier_size = 512;

struct frontier {
  int count = 0;
  std::array<sum, frontier_size> sums;

  // False when there is no room left.
  bool add(sum candidate) {
    for (int index = 0; index < count; ++index) {
      if (no_greater(sums[static_cast<std::size_t>(index)], candidate)) {
        return true;
      }
    }
    int kept = 0;
    for (int index = 0; index < count; ++index) {
      sum const old = sums[static_cast<std::size_t>(index)];
      if (!no_greater(candidate, old)) {
        sums[static_cast<std::size_t>(kept++)] = old;
      }
    }
    count = kept;
    if (count == frontier_size) {
      return false;
    }
    sums[static_cast<std::size_t>(count++)] = candidate;
    return true;
  }
};

} // namespace

bound::bound(std::array<goal_column, 8> const& goal) : goal_(goal) {}

bound::slot const& bound::ways_of(int file, unsigned code) {
  slot& entry = slots_[static_cast<std::size_t>(file)][code];
  if (entry.first != -1) {
    return entry;
  }
  goal_column const& goal = goal_[static_cast<std::size_t>(file)];
  int const length = file_code::length(code);
  file_code::pawn_count const wanted = file_code::pawn_counts[goal.code];
  int const start = used_;
  bool full = false;
  std::array<fate, 6> fates{};
  int const assignments = 1 << (2 * length);
  for (int assignment = 0; assignment < assignments && !full; ++assignment) {
    unsigned residents = 1;
    way made{};
    bool valid = true;
    for (int place = 0; place < length; ++place) {
      fates[static_cast<std::size_t>(place)] =
          static_cast<fate>((static_cast<unsigned>(assignment) >>
                             (2U * static_cast<unsigned>(place))) &
                            3U);
    }
    // Residents from the top down, so that the lowest is bit 0.
    for (int place = length - 1; place >= 0; --place) {
      unsigned const black = file_code::colour_at(code, place);
      switch (fates[static_cast<std::size_t>(place)]) {
      case resident:
        residents = (residents << 1U) | black;
        break;
      case promotes:
        valid = valid && may_promote(code, length, fates, place, goal);
        ++made[black == 0 ? pw : pb];
        break;
      case leaves:
        ++made[black == 0 ? lw : lb];
        break;
      case captured:
        ++made[black == 0 ? xw : xb];
        break;
      }
    }
    int const stay = file_code::length(residents);
    if (!valid || file_code::match(residents, goal.code).both != stay) {
      continue;
    }
    file_code::pawn_count const kept = file_code::pawn_counts[residents];
    made[aw] = static_cast<std::uint8_t>(wanted.whites - kept.whites);
    made[ab] = static_cast<std::uint8_t>(wanted.blacks - kept.blacks);
    bool beaten = false;
    for (int index = start; index < used_ && !beaten; ++index) {
      beaten = beats(pool_[static_cast<std::size_t>(index)], made);
    }
    if (beaten) {
      continue;
    }
    int kept_ways = start;
    for (int index = start; index < used_; ++index) {
      way const& old = pool_[static_cast<std::size_t>(index)];
      if (!beats(made, old)) {
        pool_[static_cast<std::size_t>(kept_ways++)] = old;
      }
    }
    used_ = kept_ways;
    if (used_ == pool_size) {
      full = true;
    } else {
      pool_[static_cast<std::size_t>(used_++)] = made;
    }
  }
  if (full) {
    used_ = start;
    entry.first = -2;
    return entry;
  }
  entry.first = static_cast<std::int16_t>(start);
  entry.count = static_cast<std::int16_t>(used_ - start);
  return entry;
}

bool bound::fits(std::array<std::uint8_t, 8> const& codes, limits const& left) {
  std::array<unsigned, 8> const most{
      static_cast<unsigned>(left.captures[0]),
      static_cast<unsigned>(left.captures[1]),
      static_cast<unsigned>(std::min(left.captures[1], left.spare_pawns[0])),
      static_cast<unsigned>(std::min(left.captures[0], left.spare_pawns[1])),
      0,
      0,
      0,
      0};
  if (left.spare_pawns[0] < 0 || left.spare_pawns[1] < 0 ||
      left.captures[0] < 0 || left.captures[1] < 0) {
    return false;
  }
  std::array<frontier, 2> frontiers;
  frontier* now = &frontiers[0];
  frontier* next = &frontiers[1];
  sum first = 0;
  first = with_byte(first, aw, offset);
  first = with_byte(first, ab, offset);
  first = with_byte(first, pw, static_cast<unsigned>(left.promotions[0]));
  first = with_byte(first, pb, static_cast<unsigned>(left.promotions[1]));
  now->add(first);
  for (int file = 0; file < 8; ++file) {
    slot const& ways = ways_of(file, codes[static_cast<std::size_t>(file)]);
    if (ways.first == -2) {
      return true;
    }
    next->count = 0;
    for (int index = 0; index < now->count; ++index) {
      sum const from = now->sums[static_cast<std::size_t>(index)];
      for (int choice = 0; choice < ways.count; ++choice) {
        way const& taken = pool_[static_cast<std::size_t>(ways.first + choice)];
        unsigned const white_leavers = byte_of(from, lw) + taken[lw];
        unsigned const black_leavers = byte_of(from, lb) + taken[lb];
        unsigned const white_lost = byte_of(from, xw) + taken[xw];
        unsigned const black_lost = byte_of(from, xb) + taken[xb];
        if (white_leavers > most[0] || black_leavers > most[1] ||
            white_lost > most[2] || black_lost > most[3]) {
          continue;
        }
        // 64 less (leavers - arrivals): what leavers still to come, at
        // most the captures left, can no longer make up is a failure.
        unsigned const white_short = byte_of(from, aw) + taken[aw] - taken[lw];
        unsigned const black_short = byte_of(from, ab) + taken[ab] - taken[lb];
        if (white_short > offset + most[0] - white_leavers ||
            black_short > offset + most[1] - black_leavers) {
          continue;
        }
        unsigned const white_needed =
            byte_of(from, pw) -
            std::min(byte_of(from, pw), unsigned{taken[pw]});
        unsigned const black_needed =
            byte_of(from, pb) -
            std::min(byte_of(from, pb), unsigned{taken[pb]});
        sum const made = sum{white_leavers} | sum{black_leavers} << 8U |
                         sum{white_lost} << 16U | sum{black_lost} << 24U |
                         sum{white_short} << 32U | sum{black_short} << 40U |
                         sum{white_needed} << 48U | sum{black_needed} << 56U;
        if (!next->add(made)) {
          return true;
        }
      }
    }
    if (next->count == 0) {
      return false;
    }
    std::swap(now, next);
  }
  for (int index = 0; index < now->count; ++index) {
    sum const made = now->sums[static_cast<std::size_t>(index)];
    // leavers - arrivals >= 0 and >= the promotions still needed.
    if (byte_of(made, aw) + byte_of(made, pw) <= offset &&
        byte_of(made, ab) + byte_of(made, pb) <= offset) {
      return true;
    }
  }
  return false;
}

} // namespace column_bound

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

// a beats b: as many leavers, and no worse in any other count that a
// combination is judged by. (More leavers are not simply better or worse:
// each costs a capture, and each can become an arrival.)
bool beats(way const& a, way const& b) {
  return a[lw] == b[lw] && a[lb] == b[lb] && a[xw] <= b[xw] && a[xb] <= b[xb] &&
         a[aw] <= b[aw] && a[ab] <= b[ab] && a[pw] >= b[pw] && a[pb] >= b[pb];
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

namespace {

// One side's pawns crossing from file to file, as the combinations carry
// them: a leaver that has not yet found the arrival it becomes travels on
// toward the h-file (open > 0), or an arrival waits for a leaver from that
// side (open < 0). Crossing from one file to the next costs every one of
// them a capture; a leaver that is not an arrival (it promotes or is
// captured later) has made one capture; a leaver that comes back to its
// own file has made two, but it is counted as one, as told at the step.
// So the captures counted are at most the side's pawn captures, for every
// way the leavers can become the arrivals.
struct flow {
  int open = 0;
  int captures = 0;
  int free_leavers = 0; // leavers that are not arrivals
};

// The choices for one side at a file: the leavers that go on open, 0 to
// most; the rest stop here.
struct flow_step {
  flow base;    // with no leaver going on
  int most = 0; // how many can go on: then open = most, captures less
  int own = 0;  // of those, the file's own, which would have cost one each
};

flow_step step_side(flow const& in, int leavers, int arrivals) {
  flow_step made;
  int open = in.open;
  int captures = in.captures;
  // Leavers that come in from the a-side become this file's arrivals.
  int const served = open > 0 ? std::min(open, arrivals) : 0;
  open -= served;
  arrivals -= served;
  // This file's leavers become the arrivals waiting on the a-side.
  int const waiting = open < 0 ? std::min(leavers, -open) : 0;
  open += waiting;
  leavers -= waiting;
  // A leaver of the file that becomes an arrival there: at least one
  // capture. (It made two if it came back itself; but two pawns of
  // neighbouring files that swap places make one each, and the flow, which
  // never carries pawns both ways over one boundary, counts that swap as
  // two such returns.) A cost of at least one capture and of at least the
  // distance is convex in the distance, so some cheapest matching of
  // leavers to arrivals never crosses, and a flow one way is enough.
  int const back = std::min(leavers, arrivals);
  captures += back;
  leavers -= back;
  arrivals -= back;
  if (arrivals > 0) {
    made.base = {open - arrivals, captures, in.free_leavers};
    return made;
  }
  if (open < 0) {
    made.base = {open, captures, in.free_leavers};
    return made;
  }
  // open >= 0 leavers from the a-side and the file's own leavers left:
  // each either stops here, free, or goes on.
  made.base = {0, captures + leavers, in.free_leavers + open + leavers};
  made.most = open + leavers;
  made.own = leavers;
  return made;
}

// The flow with go_on leavers going on: the a-side's first, since the
// file's own that stop cost one capture each and those already cost.
flow choose(flow_step const& step, int go_on) {
  flow made = step.base;
  if (step.most == 0) {
    return made; // nothing can go on: arrivals may still be waiting
  }
  int const incoming = step.most - step.own;
  int const own = std::max(0, go_on - incoming);
  made.open = go_on;
  made.captures -= own;
  made.free_leavers -= go_on;
  return made;
}

constexpr int white_captures = 0;
constexpr int black_captures = 1;
constexpr int white_lost = 2;
constexpr int black_lost = 3;
constexpr int white_short = 4; // promotions still needed
constexpr int black_short = 5;
constexpr int white_open = 6; // open_offset less open
constexpr int black_open = 7;
constexpr int open_offset = 32;

} // namespace

bool bound::fits(std::array<std::uint8_t, 8> const& codes, limits const& left) {
  if (left.spare_pawns[0] < 0 || left.spare_pawns[1] < 0 ||
      left.captures[0] < 0 || left.captures[1] < 0) {
    return false;
  }
  std::array<int, 2> const most_lost{
      std::min(left.captures[1], left.spare_pawns[0]),
      std::min(left.captures[0], left.spare_pawns[1])};
  std::array<frontier, 2> frontiers;
  frontier* now = &frontiers[0];
  frontier* next = &frontiers[1];
  sum first = 0;
  first =
      with_byte(first, white_short, static_cast<unsigned>(left.promotions[0]));
  first =
      with_byte(first, black_short, static_cast<unsigned>(left.promotions[1]));
  first = with_byte(first, white_open, open_offset);
  first = with_byte(first, black_open, open_offset);
  now->add(first);
  for (int file = 0; file < 8; ++file) {
    slot const& ways = ways_of(file, codes[static_cast<std::size_t>(file)]);
    if (ways.first == -2) {
      return true;
    }
    bool const last = file == 7;
    next->count = 0;
    for (int index = 0; index < now->count; ++index) {
      sum const from = now->sums[static_cast<std::size_t>(index)];
      std::array<int, 2> const lost_before{
          static_cast<int>(byte_of(from, white_lost)),
          static_cast<int>(byte_of(from, black_lost))};
      for (int choice = 0; choice < ways.count; ++choice) {
        way const& taken = pool_[static_cast<std::size_t>(ways.first + choice)];
        std::array<int, 2> const lost{lost_before[0] + taken[xw],
                                      lost_before[1] + taken[xb]};
        if (lost[0] > most_lost[0] || lost[1] > most_lost[1]) {
          continue;
        }
        std::array<flow_step, 2> steps;
        std::array<int, 2> still{};
        for (int side = 0; side < 2; ++side) {
          auto const at = static_cast<std::size_t>(side);
          int const captures_at = side == 0 ? white_captures : black_captures;
          int const open_at = side == 0 ? white_open : black_open;
          int const short_at = side == 0 ? white_short : black_short;
          flow const in{open_offset - static_cast<int>(byte_of(from, open_at)),
                        static_cast<int>(byte_of(from, captures_at)), 0};
          steps[at] = step_side(in, taken[side == 0 ? lw : lb],
                                taken[side == 0 ? aw : ab]);
          still[at] = static_cast<int>(byte_of(from, short_at)) -
                      taken[side == 0 ? pw : pb];
        }
        // The arrivals still waiting at the h-file have no leaver left.
        if (last && (steps[0].base.open < 0 || steps[1].base.open < 0)) {
          continue;
        }
        int const white_most = last ? 0 : steps[0].most;
        int const black_most = last ? 0 : steps[1].most;
        for (int white = 0; white <= white_most; ++white) {
          flow const w = choose(steps[0], white);
          int const white_spent = w.captures + (w.open < 0 ? -w.open : w.open);
          if (white_spent > left.captures[0]) {
            continue;
          }
          for (int black = 0; black <= black_most; ++black) {
            flow const b = choose(steps[1], black);
            int const black_spent =
                b.captures + (b.open < 0 ? -b.open : b.open);
            if (black_spent > left.captures[1]) {
              continue;
            }
            auto const short_of = [](int still_needed, int freed) {
              return static_cast<unsigned>(std::max(0, still_needed - freed));
            };
            sum const made =
                sum{static_cast<unsigned>(white_spent)} |
                sum{static_cast<unsigned>(black_spent)} << 8U |
                sum{static_cast<unsigned>(lost[0])} << 16U |
                sum{static_cast<unsigned>(lost[1])} << 24U |
                sum{short_of(still[0], w.free_leavers)} << 32U |
                sum{short_of(still[1], b.free_leavers)} << 40U |
                sum{static_cast<unsigned>(open_offset - w.open)} << 48U |
                sum{static_cast<unsigned>(open_offset - b.open)} << 56U;
            if (!next->add(made)) {
              return true;
            }
          }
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
    if (byte_of(made, white_short) == 0 && byte_of(made, black_short) == 0) {
      return true;
    }
  }
  return false;
}

} // namespace column_bound

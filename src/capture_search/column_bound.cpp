#include "capture_search/column_bound.hpp"

#include "capture_model/file_codes.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wendle {

// Each pawn now on a file ends its stay there in one of four ways: it is a
// resident (it stays to the end), it promotes from the file (with or
// without taking on the last rank), it leaves by a capture of its own, or
// it is captured. Whatever happens later to a pawn that left, and whatever
// comes in, the counts below hold for every continuation to the goal:
//
// - The residents stay in order, so their colours are those of some of the
//   goal file's pawns, in order. The goal's other pawns of the file came in
//   later (arrivals: arrive_w white, arrive_b black), each by a capture of its
//   own, and each is a pawn that left some file: arrivals are among the
//   leavers.
// - A pawn that promotes from the file had every pawn ahead of it in its
//   direction of travel gone first: none of them is a resident, and none
//   of the other colour promotes there, since that one would have had to
//   pass it. A pawn that never moves blocks every promotion of the other
//   colour behind it.
// - Leavers of a side (leave_w, leave_b) each make a capture: at most the
// side's
//   captures left. Captured pawns of a side (lost_w, lost_b) each cost the
//   other side a capture, and the side a pawn: no more than it can lose and
//   still have its goal's pawns and the promotions its pieces need.
// - The promotions a side still needs come from pawns that promote from
//   their file (promote_w, promote_b) or from leavers that are not arrivals,
//   since a pawn that arrives is still a pawn at the end: leavers - arrivals >=
//   needed - promoters, and leavers >= arrivals.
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

constexpr int leave_w = 0;
constexpr int leave_b = 1;
constexpr int lost_w = 2;
constexpr int lost_b = 3;
constexpr int arrive_w = 4;
constexpr int arrive_b = 5;
constexpr int promote_w = 6;
constexpr int promote_b = 7;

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

// one beats other: as many leavers, and no worse in any other count that a
// combination is judged by. (More leavers are not simply better or worse:
// each costs a capture, and each can become an arrival.)
bool beats(way const& one, way const& other) {
  return one[leave_w] == other[leave_w] && one[leave_b] == other[leave_b] &&
         one[lost_w] <= other[lost_w] && one[lost_b] <= other[lost_b] &&
         one[arrive_w] <= other[arrive_w] && one[arrive_b] <= other[arrive_b] &&
         one[promote_w] >= other[promote_w] &&
         one[promote_b] >= other[promote_b];
}

// A combination of the files so far, for both sides: what it has spent,
// as bytes that are every one the smaller the better (the order is that of
// the constants below). Bytes stay below 128, so that one subtraction
// compares eight of them.
using half = std::uint64_t;
constexpr half high_bits = 0x8080808080808080U;

constexpr bool no_greater(half one, half other) {
  return (((other | high_bits) - one) & high_bits) == high_bits;
}

static_assert(no_greater(0x0102, 0x0102) && no_greater(0x0101, 0x0102) &&
              !no_greater(0x0201, 0x0102));

} // namespace

bool combination::no_greater_than(combination const& other) const {
  std::array<half, 2> mine{};
  std::array<half, 2> theirs{};
  std::memcpy(mine.data(), bytes.data(), sizeof mine);
  std::memcpy(theirs.data(), other.bytes.data(), sizeof theirs);
  return no_greater(mine[0], theirs[0]) && no_greater(mine[1], theirs[1]);
}

bool frontier::add(combination const& candidate) {
  for (int index = 0; index < count; ++index) {
    if (entries[static_cast<std::size_t>(index)].no_greater_than(candidate)) {
      return true;
    }
  }
  int kept = 0;
  for (int index = 0; index < count; ++index) {
    combination const& old = entries[static_cast<std::size_t>(index)];
    if (!candidate.no_greater_than(old)) {
      entries[static_cast<std::size_t>(kept++)] = old;
    }
  }
  count = kept;
  if (count == frontier_size) {
    return false;
  }
  entries[static_cast<std::size_t>(count++)] = candidate;
  return true;
}

bound::bound(std::array<goal_column, 8> const& goal) : goal_(goal) {}

namespace {

// The way the fates make, or false when they break a rule: a promotion
// that something ahead blocks, or residents that are not the goal's pawns
// in order.
bool way_of(unsigned code, goal_column const& goal,
            std::array<fate, 6> const& fates, way& made) {
  int const length = file_code::length(code);
  unsigned residents = 1;
  made = way{};
  // Residents from the top down, so that the lowest is bit 0.
  for (int place = length - 1; place >= 0; --place) {
    unsigned const black = file_code::colour_at(code, place);
    switch (fates[static_cast<std::size_t>(place)]) {
    case resident:
      residents = (residents << 1U) | black;
      break;
    case promotes:
      if (!may_promote(code, length, fates, place, goal)) {
        return false;
      }
      ++made[black == 0 ? promote_w : promote_b];
      break;
    case leaves:
      ++made[black == 0 ? leave_w : leave_b];
      break;
    case captured:
      ++made[black == 0 ? lost_w : lost_b];
      break;
    }
  }
  if (file_code::match(residents, goal.code).both !=
      file_code::length(residents)) {
    return false;
  }
  file_code::pawn_count const wanted = file_code::pawn_counts[goal.code];
  file_code::pawn_count const kept = file_code::pawn_counts[residents];
  made[arrive_w] = static_cast<std::uint8_t>(wanted.whites - kept.whites);
  made[arrive_b] = static_cast<std::uint8_t>(wanted.blacks - kept.blacks);
  return true;
}

} // namespace

// Adds the way to the ways from start on unless one of them beats it, and
// drops those it beats; false when the pool has no room.
bool bound::keep_unbeaten(int start, way const& made) {
  for (int index = start; index < used_; ++index) {
    if (beats(pool_[static_cast<std::size_t>(index)], made)) {
      return true;
    }
  }
  int kept = start;
  for (int index = start; index < used_; ++index) {
    way const& old = pool_[static_cast<std::size_t>(index)];
    if (!beats(made, old)) {
      pool_[static_cast<std::size_t>(kept++)] = old;
    }
  }
  used_ = kept;
  if (used_ == pool_size) {
    return false;
  }
  pool_[static_cast<std::size_t>(used_++)] = made;
  return true;
}

bound::slot const& bound::ways_of(int file, unsigned code) {
  slot& entry = slots_[static_cast<std::size_t>(file)][code];
  if (entry.first != -1) {
    return entry;
  }
  goal_column const& goal = goal_[static_cast<std::size_t>(file)];
  // A file holds six pawns at most, and code 0 is no file.
  auto const length =
      static_cast<unsigned>(std::clamp(file_code::length(code), 0, 6));
  int const start = used_;
  // Every assignment of a fate to each pawn, two bits a pawn.
  unsigned const assignments = 1U << (2U * length);
  for (unsigned assignment = 0; assignment < assignments; ++assignment) {
    std::array<fate, 6> fates{};
    for (unsigned place = 0; place < length; ++place) {
      fates[place] = static_cast<fate>((assignment >> (2U * place)) & 3U);
    }
    way made{};
    if (way_of(code, goal, fates, made) && !keep_unbeaten(start, made)) {
      used_ = start;
      entry.first = -2;
      return entry;
    }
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

flow_step step_side(flow const& incoming, int leavers, int arrivals) {
  flow_step made;
  int open = incoming.open;
  int captures = incoming.captures;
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
    made.base = {open - arrivals, captures, incoming.free_leavers};
    return made;
  }
  if (open < 0) {
    made.base = {open, captures, incoming.free_leavers};
    return made;
  }
  // open >= 0 leavers from the a-side and the file's own leavers left:
  // each either stops here, free, or goes on.
  made.base = {0, captures + leavers, incoming.free_leavers + open + leavers};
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

// One side's bytes in a combination, at 0 for white and 1 for black.
constexpr std::size_t spent_at = 0; // captures counted
constexpr std::size_t lost_at = 2;  // pawns captured
constexpr std::size_t open_at = 4;  // open_offset less open
constexpr std::size_t light_at = 6; // promotions less promoters that can
constexpr std::size_t dark_at = 8;  // make a light (dark) bishop free
constexpr int open_offset = 32;

// Whether a pawn of the side promoting on the file, without a capture,
// lands on a light square: a8 is light, a1 dark.
constexpr bool light_promotion(int side, int file) {
  return (file % 2 == 0) == (side == 0);
}

static_assert(light_promotion(0, 0) && !light_promotion(1, 0) &&
              light_promotion(1, 7));

} // namespace

// The promoters of a side, by the colour of the square each can promote
// on without a further capture: a pawn that promotes from its file, that
// file's; a leaver that stops on a file (as it does after crossing into
// it), that file's; a file's own leaver that stops, it is on a
// neighbouring file, whose colour is the other. A promoter that makes a
// bishop of the other colour takes on the last rank first: one capture
// more. So the side needs at least, beyond the captures counted, the
// bishops of each colour its promoters of that colour cannot make, and
// promoters enough for every promotion it needs.
// What every file of one bounding reads: the limits, the most pawns each
// side can lose, and how many leavers may go on past each file.
struct reach {
  limits const& left;
  std::array<int, 2> most_lost;
  std::array<std::array<int, 8>, 2> beyond;
};

namespace {

// One side's choices at a file, each with that side's bytes of the
// combination it makes: how many leavers go on, the captures they leave
// spent, and the promoters each colour of square gains. Returns how many.
int side_choices(flow_step const& step, std::size_t side, int file,
                 way const& taken, combination const& from, int lost,
                 reach const& bounds, std::array<combination, 16>& halves) {
  int const most = std::min(
      {step.most, 15, bounds.beyond[side][static_cast<std::size_t>(file)]});
  bool const light_here = light_promotion(static_cast<int>(side), file);
  int const promoters = taken[side == 0 ? promote_w : promote_b];
  int count = 0;
  for (int go_on = 0; go_on <= most; ++go_on) {
    flow const made = choose(step, go_on);
    int const spent = made.captures + std::abs(made.open);
    if (spent > bounds.left.captures[side]) {
      continue;
    }
    // Promoters on this file's colour, and on the other.
    int const own_stopped =
        step.own - std::max(0, go_on - (step.most - step.own));
    int const here = promoters + made.free_leavers - own_stopped;
    std::array<int, 2> gained{here, own_stopped}; // light, dark
    if (!light_here) {
      std::swap(gained[0], gained[1]);
    }
    combination& part = halves[static_cast<std::size_t>(count++)];
    part = combination{};
    part.bytes[spent_at + side] = static_cast<std::uint8_t>(spent);
    part.bytes[lost_at + side] = static_cast<std::uint8_t>(lost);
    part.bytes[open_at + side] =
        static_cast<std::uint8_t>(open_offset - made.open);
    part.bytes[light_at + side] = static_cast<std::uint8_t>(
        std::max(0, from.bytes[light_at + side] - gained[0]));
    part.bytes[dark_at + side] = static_cast<std::uint8_t>(
        std::max(0, from.bytes[dark_at + side] - gained[1]));
  }
  return count;
}

// The captures a side leaves unused in a combination of all eight files,
// or -1 when it does not fit. Promoters short of all promotions: light_at
// and dark_at count the promotions less the promoters of one colour, so the
// promoters of both are total - light + total - dark.
int side_slack(combination const& made, limits const& left, std::size_t side) {
  int const total = left.promotions[side];
  int const light_short = made.bytes[light_at + side];
  int const dark_short = made.bytes[dark_at + side];
  int const promoters = (total - light_short) + (total - dark_short);
  int const light_missing =
      std::max(0, left.light_bishops[side] - (total - light_short));
  int const dark_missing =
      std::max(0, left.dark_bishops[side] - (total - dark_short));
  int const left_over = left.captures[side] - made.bytes[spent_at + side] -
                        light_missing - dark_missing;
  return promoters >= total && left_over >= 0 ? left_over : -1;
}

// The combinations one way of a file makes from one of the files before,
// added to next; false when next has no room.
bool combine(combination const& from, way const& taken, int file,
             reach const& bounds, frontier& next) {
  std::array<int, 2> const lost{from.bytes[lost_at] + taken[lost_w],
                                from.bytes[lost_at + 1] + taken[lost_b]};
  if (lost[0] > bounds.most_lost[0] || lost[1] > bounds.most_lost[1]) {
    return true;
  }
  std::array<flow_step, 2> steps;
  for (std::size_t side = 0; side < 2; ++side) {
    flow const incoming{open_offset - from.bytes[open_at + side],
                        from.bytes[spent_at + side], 0};
    steps[side] = step_side(incoming, taken[side == 0 ? leave_w : leave_b],
                            taken[side == 0 ? arrive_w : arrive_b]);
  }
  // The arrivals still waiting at the h-file have no leaver left.
  if (file == 7 && (steps[0].base.open < 0 || steps[1].base.open < 0)) {
    return true;
  }
  std::array<std::array<combination, 16>, 2> halves;
  std::array<int, 2> counts{};
  for (std::size_t side = 0; side < 2; ++side) {
    counts[side] = side_choices(steps[side], side, file, taken, from,
                                lost[side], bounds, halves[side]);
  }
  // Each half holds its own side's bytes and zero in the other's.
  for (int white = 0; white < counts[0]; ++white) {
    std::array<half, 2> white_bytes{};
    std::memcpy(white_bytes.data(),
                halves[0][static_cast<std::size_t>(white)].bytes.data(),
                sizeof white_bytes);
    for (int black = 0; black < counts[1]; ++black) {
      std::array<half, 2> both{};
      std::memcpy(both.data(),
                  halves[1][static_cast<std::size_t>(black)].bytes.data(),
                  sizeof both);
      both[0] |= white_bytes[0];
      both[1] |= white_bytes[1];
      combination made;
      std::memcpy(made.bytes.data(), both.data(), sizeof both);
      if (!next.add(made)) {
        return false;
      }
    }
  }
  return true;
}

} // namespace

// Leavers that go on past a file serve arrivals beyond it: one that went
// on only to stop further on could have stopped here, a capture a file
// cheaper, and if that changes the colour it can promote on, the capture
// of a promotion on the neighbouring file makes up for it. So no more go
// on than the most arrivals the files beyond can have. False when a table
// is full.
bool bound::arrivals_beyond(std::array<std::uint8_t, 8> const& codes,
                            std::array<std::array<int, 8>, 2>& beyond) {
  beyond = {};
  for (int file = 7; file > 0; --file) {
    slot const& ways = ways_of(file, codes[static_cast<std::size_t>(file)]);
    if (ways.first == -2) {
      return false;
    }
    std::array<int, 2> most_arrivals{};
    for (int choice = 0; choice < ways.count; ++choice) {
      way const& each = pool_[static_cast<std::size_t>(ways.first) +
                              static_cast<std::size_t>(choice)];
      most_arrivals[0] = std::max<int>(most_arrivals[0], each[arrive_w]);
      most_arrivals[1] = std::max<int>(most_arrivals[1], each[arrive_b]);
    }
    for (std::size_t side = 0; side < 2; ++side) {
      beyond[side][static_cast<std::size_t>(file - 1)] =
          beyond[side][static_cast<std::size_t>(file)] + most_arrivals[side];
    }
  }
  return true;
}

// The limits as four bits each, or null when one does not fit, with the
// codes, as the key of the answer's slot.
bound::answer* bound::remembered(std::array<std::uint8_t, 8> const& codes,
                                 limits const& left) {
  std::uint64_t packed = 0;
  for (std::size_t side = 0; side < 2; ++side) {
    for (int const value :
         {left.captures[side], left.spare_pawns[side], left.promotions[side],
          left.light_bishops[side], left.dark_bishops[side]}) {
      if (value < 0 || value > 15) {
        return nullptr;
      }
      packed = (packed << 4U) | static_cast<unsigned>(value);
    }
  }
  std::uint64_t code_bits = 0;
  std::memcpy(&code_bits, codes.data(), sizeof code_bits);
  std::uint64_t const mixed =
      code_bits * 0x9E3779B97F4A7C15U ^ packed * 0xC2B2AE3D27D4EB4FU;
  answer& entry =
      answers_[static_cast<std::size_t>(mixed >> (64U - answer_bits))];
  if (entry.codes != code_bits || entry.limits != packed) {
    entry = {code_bits, packed, -2};
  }
  return &entry;
}

int bound::slack(std::array<std::uint8_t, 8> const& codes, limits const& left) {
  if (left.spare_pawns[0] < 0 || left.spare_pawns[1] < 0 ||
      left.captures[0] < 0 || left.captures[1] < 0) {
    return -1;
  }
  answer* const known = remembered(codes, left);
  if (known == nullptr) {
    return work_out(codes, left);
  }
  if (known->slack == -2) {
    known->slack = work_out(codes, left);
  }
  return known->slack;
}

int bound::work_out(std::array<std::uint8_t, 8> const& codes,
                    limits const& left) {
  reach bounds{left,
               {std::min(left.captures[1], left.spare_pawns[0]),
                std::min(left.captures[0], left.spare_pawns[1])},
               {}};
  if (!arrivals_beyond(codes, bounds.beyond)) {
    return plenty;
  }
  frontier* now = frontiers_.data();
  frontier* next = now + 1;
  now->count = 0;
  combination first{};
  for (std::size_t side = 0; side < 2; ++side) {
    auto const total = static_cast<std::uint8_t>(left.promotions[side]);
    first.bytes[open_at + side] = open_offset;
    first.bytes[light_at + side] = total;
    first.bytes[dark_at + side] = total;
  }
  now->add(first);
  for (int file = 0; file < 8; ++file) {
    slot const& ways = ways_of(file, codes[static_cast<std::size_t>(file)]);
    if (ways.first == -2) {
      return plenty;
    }
    next->count = 0;
    for (int index = 0; index < now->count; ++index) {
      combination const& from = now->entries[static_cast<std::size_t>(index)];
      for (int choice = 0; choice < ways.count; ++choice) {
        way const& taken = pool_[static_cast<std::size_t>(ways.first) +
                                 static_cast<std::size_t>(choice)];
        if (!combine(from, taken, file, bounds, *next)) {
          return plenty;
        }
      }
    }
    if (next->count == 0) {
      return -1;
    }
    std::swap(now, next);
  }
  int best = -1;
  for (int index = 0; index < now->count; ++index) {
    combination const& made = now->entries[static_cast<std::size_t>(index)];
    int const white = side_slack(made, left, 0);
    int const black = side_slack(made, left, 1);
    if (white >= 0 && black >= 0) {
      best = std::max(best, white + black);
    }
  }
  return best;
}

} // namespace column_bound

} // namespace wendle

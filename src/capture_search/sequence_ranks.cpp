// Each pawn gets a rank in each slot of time: slot 0 the start, then for
// each step one slot just before it and one just after it, and a last slot
// for the target. Every rule is a difference of two ranks bounded below
// (rank a >= rank b + gap), and each rank lies within 2..7. For such rules,
// raising each rank's least value and lowering each one's greatest until
// nothing changes decides the question exactly: where no range is empty,
// every rank at its least value keeps every rule (a rule's high side is at
// least the low side's least value plus the gap, or propagation would have
// raised it), and where one is empty, no ranks keep them all.
//
// A pawn that takes a bishop lands on a square of the bishop's colour,
// which on its file is a rank of one parity: each rank may carry such a
// parity, and every value raised or lowered is rounded to it. The ranks at
// their least values still keep every rule (rounding up keeps a rule's
// high side above its low side), and every ranks that keep the rules lie
// at or above the least values (each raise, rounding included, is forced),
// so the question is still decided exactly.
//
// Between the slot after a step and the one before the next, the pawns
// move by pushes alone, which rules of order at both ends allow: the black
// pawns step down first, lowest first, then the white ones up, highest
// first, and none passes another of its file.
//
// The looser form, which proves positions impossible, keeps only rules
// every game keeps. The ranks of a game's pawns, slot by slot, keep them:
// pawns only go forward, two of a file never pass each other (neither can
// step over the other) and stand on squares of their own, a capture lands
// one rank ahead, a promotion is made from the seventh rank, and a bishop
// stands on a square of its colour. En passant breaks the rule that the
// taken pawn stood a rank ahead of the taker, but a game with it has the
// same ranks as one without it but for the taken pawn's: that pawn had
// just come from its start by a double step over an empty square, so it
// can stop a rank short, on that square, and be taken there instead, the
// taker landing where it did. The capture search makes one step where two
// pawns of a colour stand next to each other on a file, moving the lower
// one, or putting a pawn in below them, as the model cannot tell them from
// the other ways: the looser form tries each as a choice (and a piece that
// takes a pawn straight after such a step takes the pawn it landed, as the
// search makes that capture only then, wherever the choice put it). A
// game's capture sequence, with its pieces' captures of pawns made as soon
// as the search makes them (which only takes rules away: a pawn taken
// sooner is in no one's way for longer, and takes no part in any step in
// between), is then one of the search's with one of its choices, and its
// ranks keep that choice's rules.

#include "capture_search/sequence_ranks.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace {

constexpr int pawn_count = 16;
constexpr int most_slots = 2 * most_capture_steps + 2;
constexpr int most_rules = most_capture_steps * 6 * pawn_count + 4 * pawn_count;

constexpr colour colour_of_pawn(int pawn) {
  return pawn < 8 ? colour::white : colour::black;
}
// The ranks a pawn may stand on.
constexpr int first_rank = 2;
constexpr int last_rank = 7;

struct rule {
  std::uint16_t high;
  std::uint16_t low;
  std::int8_t gap;
};

// The choices of a sequence for the looser form, by order of coming up:
// the one taken at each, and how many there were. The next set of choices
// counts up from the last, as an odometer does.
struct rank_choices {
  static constexpr int most = 2 * most_capture_steps;
  std::array<std::uint8_t, most> taken{};
  std::array<std::uint8_t, most> ways{};
  int count = 0;

  int choose(int options) {
    if (count == most || options <= 1) {
      return 0;
    }
    auto const index = static_cast<std::size_t>(count++);
    ways[index] = static_cast<std::uint8_t>(options);
    return taken[index];
  }
  // The next set of choices; false once every one has been tried.
  bool advance() {
    for (int index = count - 1; index >= 0; --index) {
      auto const slot = static_cast<std::size_t>(index);
      if (taken[slot] + 1 < ways[slot]) {
        ++taken[slot];
        std::fill(taken.begin() + index + 1, taken.end(), std::uint8_t{0});
        count = 0;
        return true;
      }
    }
    return false;
  }
};

class rank_rules {
public:
  explicit rank_rules(rank_choices* choices = nullptr) : choices_(choices) {
    least_.fill(first_rank);
    most_.fill(last_rank);
    parity_.fill(any_parity);
  }

  [[nodiscard]] bool fit(board_position const& from, capture_step const* steps,
                         int count, board_position const& target);
  // Whether the rules outgrew their table, so that fit's false proves
  // nothing.
  [[nodiscard]] bool overflowed() const { return overflow_; }
  // The rank whose range settle found empty, and that range.
  [[nodiscard]] rank_conflict conflict() const {
    rank_conflict made;
    if (empty_ < 0) {
      return made;
    }
    int const pawn = empty_ / most_slots;
    int const slot = empty_ % most_slots;
    made.ranks_fail = true;
    made.side = colour_of_pawn(pawn);
    made.start_file = pawn % 8;
    made.step = slot == 0 ? 0 : (slot - 1) / 2;
    made.after_step = slot > 0 && slot % 2 == 0;
    made.least = empty_least_;
    made.most = empty_most_;
    return made;
  }
  // The furthest ranks, once fit has held.
  void write_limits(capture_step const* steps, int count,
                    sequence_limits& limits) const;

private:
  static std::uint16_t at(int pawn, int slot) {
    return static_cast<std::uint16_t>(pawn * most_slots + slot);
  }
  // rank of high at its slot >= rank of low at its slot + gap.
  void add(std::uint16_t high, std::uint16_t low, int gap) {
    if (count_ < most_rules) {
      rules_[static_cast<std::size_t>(count_++)] = {
          high, low, static_cast<std::int8_t>(gap)};
    } else {
      overflow_ = true;
    }
  }
  void same(std::uint16_t first, std::uint16_t second, int gap) {
    add(first, second, gap);
    add(second, first, -gap);
  }
  void pin(std::uint16_t rank, int value) {
    auto const index = static_cast<std::size_t>(rank);
    least_[index] =
        static_cast<std::int8_t>(std::max<int>(least_[index], value));
    most_[index] = static_cast<std::int8_t>(std::min<int>(most_[index], value));
  }
  // The rank must have the parity of rank_like.
  void same_parity(std::uint16_t rank, int rank_like) {
    parity_[static_cast<std::size_t>(rank)] =
        static_cast<std::uint8_t>(rank_like & 1);
  }
  // value, raised (upward) or lowered to the rank's parity.
  [[nodiscard]] std::int8_t rounded(std::size_t rank, int value,
                                    bool upward) const {
    int const parity = parity_[rank];
    if (parity != any_parity && (value & 1) != parity) {
      value += upward ? 1 : -1;
    }
    return static_cast<std::int8_t>(value);
  }
  void start(board_position const& from);
  [[nodiscard]] bool end(board_position const& target, int slot);
  // Each file's pawns in order at slot.
  void in_order(int slot);
  // Every pawn on the board from a slot to the next by pushes (for the one
  // a step moves, the step's own rules are tighter).
  void pushed(int from);
  // The rules of a step made between the slot before and the next; false
  // where it names a pawn the files do not hold.
  bool make(capture_step const& step, int before);
  // For the looser form, the place of a pawn of the step's side that moves
  // at place of file, or goes in there: one of the run of its colour's
  // pawns from there upward.
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a step's order
  int in_run(int file, int place, colour side, bool going_in);
  // The place of the step's moving pawn on its file (a choice of in_run's
  // for a capture), or -1 where the file has no such place.
  int mover_place(capture_step const& step);
  // Raises and lowers the ranks of the slots before slots until the rules
  // hold; false where a range empties.
  [[nodiscard]] bool settle(int slots);

  rank_choices* choices_;
  // Files whose rules are left out (the looser form's, see fit).
  std::uint8_t skipped_ = 0;
  [[nodiscard]] bool skipped(std::size_t file) const {
    return ((skipped_ >> file) & 1U) != 0;
  }
  // Where the last step put its pawn: the place the sequence names, and the
  // one a choice put it at. A piece takes a pawn just after a step only
  // where that step's pawn has landed (as the capture search makes them),
  // so it takes that pawn, wherever in its run the choice put it.
  int landed_file_ = -1;
  int landed_named_ = 0;
  int landed_at_ = 0;

  // Each file's pawns, by number (a file's white pawn is its file's, its
  // black one 8 more), from rank 1 upward; and as they stood before each
  // step.
  using file_lists = std::array<std::array<std::uint8_t, 8>, 8>;
  file_lists lists_{};
  std::array<int, 8> sizes_{};
  // Not cleared: only the entries written are read, and clearing them all
  // would cost a check of a short sequence more than the check itself.
  std::array<file_lists, most_capture_steps> lists_before_;
  std::array<std::array<int, 8>, most_capture_steps> sizes_before_;
  std::array<rule, most_rules> rules_;
  int count_ = 0;
  bool overflow_ = false;
  int empty_ = -1;
  std::int8_t empty_least_ = 0;
  std::int8_t empty_most_ = 0;
  // Keeps the rank whose range is empty, for the report.
  [[nodiscard]] bool emptied(std::size_t rank) {
    empty_ = static_cast<int>(rank);
    empty_least_ = least_[rank];
    empty_most_ = most_[rank];
    return false;
  }
  static constexpr std::size_t rank_count =
      std::size_t{pawn_count} * most_slots;
  std::array<std::int8_t, rank_count> least_; // filled when made
  std::array<std::int8_t, rank_count> most_;
  static constexpr std::uint8_t any_parity = 2;
  std::array<std::uint8_t, rank_count> parity_;
};

// The rank a pawn landing on file must stand on to take a bishop of
// class taken is one of the parity of the rank this returns; -1 where the
// class is no bishop's.
int bishop_rank(piece_class taken, int file) {
  if (taken != piece_class::light_bishop && taken != piece_class::dark_bishop) {
    return -1;
  }
  bool const light = taken == piece_class::light_bishop;
  return is_light_square(board_square_at(file, 1)) == light ? 1 : 2;
}

void rank_rules::in_order(int slot) {
  for (std::size_t file = 0; file < 8; ++file) {
    for (int place = 1; place < sizes_[file] && !skipped(file); ++place) {
      add(at(lists_[file][static_cast<std::size_t>(place)], slot),
          at(lists_[file][static_cast<std::size_t>(place - 1)], slot), 1);
    }
  }
}

void rank_rules::pushed(int from) {
  int const until = from + 1;
  for (std::size_t file = 0; file < 8; ++file) {
    for (int place = 0; place < sizes_[file] && !skipped(file); ++place) {
      int const pawn = lists_[file][static_cast<std::size_t>(place)];
      if (colour_of_pawn(pawn) == colour::white) {
        add(at(pawn, until), at(pawn, from), 0);
      } else {
        add(at(pawn, from), at(pawn, until), 0);
      }
    }
  }
}

int rank_rules::mover_place(capture_step const& step) {
  if (step.kind == step_kind::piece_takes_pawn) {
    return step.from_place;
  }
  if (step.from >= 8 || step.from_place >= sizes_[step.from]) {
    return -1;
  }
  // Only the file's last pawn promotes: none passes another of its file.
  bool const takes = step.kind == step_kind::pawn_takes_pawn ||
                     step.kind == step_kind::pawn_takes_piece;
  return takes ? in_run(step.from, step.from_place, step.side, false)
               : step.from_place;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a step's order
int rank_rules::in_run(int file, int place, colour side, bool going_in) {
  if (choices_ == nullptr) {
    return place;
  }
  auto const& list = lists_[static_cast<std::size_t>(file)];
  int const size = sizes_[static_cast<std::size_t>(file)];
  int past = place;
  while (past < size &&
         colour_of_pawn(list[static_cast<std::size_t>(past)]) == side) {
    ++past;
  }
  // Going in, the place above the run's last pawn is one more way.
  return place + choices_->choose(past - place + (going_in ? 1 : 0));
}

bool rank_rules::make(capture_step const& step, int before) {
  int const after = before + 1;
  auto const within = [&](int file, int place) {
    return file < 8 && place < sizes_[static_cast<std::size_t>(file)];
  };
  auto const erase = [&](int file, int place) {
    auto& list = lists_[static_cast<std::size_t>(file)];
    int& size = sizes_[static_cast<std::size_t>(file)];
    std::copy(list.begin() + place + 1, list.begin() + size,
              list.begin() + place);
    --size;
  };
  int const ahead = step.side == colour::white ? 1 : -1;
  int const from_place = mover_place(step);
  if (from_place < 0) {
    return false;
  }
  int const mover =
      step.kind == step_kind::piece_takes_pawn
          ? -1
          : lists_[step.from][static_cast<std::size_t>(from_place)];
  pushed(before);
  int landed = -1;
  switch (step.kind) {
  case step_kind::piece_takes_pawn:
    if (!within(step.to, step.place)) {
      return false;
    }
    erase(step.to, step.to == landed_file_ && step.place == landed_named_
                       ? landed_at_
                       : step.place);
    break;
  case step_kind::pawn_takes_pawn: {
    if (!within(step.to, step.place)) {
      return false;
    }
    int const taken = lists_[step.to][step.place];
    same(at(taken, before), at(mover, before), ahead);
    same(at(mover, after), at(taken, before), 0);
    erase(step.from, from_place);
    lists_[step.to][step.place] = static_cast<std::uint8_t>(mover);
    landed = step.place;
    break;
  }
  case step_kind::pawn_takes_piece: {
    if (step.to >= 8 || step.place > sizes_[step.to] || sizes_[step.to] >= 8) {
      return false;
    }
    int const place = in_run(step.to, step.place, step.side, true);
    int& size = sizes_[step.to];
    same(at(mover, after), at(mover, before), ahead);
    if (int const like = bishop_rank(step.taken, step.to); like > 0) {
      same_parity(at(mover, after), like);
    }
    erase(step.from, from_place);
    auto& list = lists_[step.to];
    std::copy_backward(list.begin() + place, list.begin() + size,
                       list.begin() + size + 1);
    list[static_cast<std::size_t>(place)] = static_cast<std::uint8_t>(mover);
    ++size;
    landed = place;
    break;
  }
  case step_kind::promotion_capture:
    // A bishop is taken on a square of its colour.
    if (int const like = bishop_rank(step.taken, step.to);
        like > 0 && (like & 1) != (relative_rank(step.side, 8) & 1)) {
      return false;
    }
    [[fallthrough]];
  case step_kind::promotion:
    pin(at(mover, before), step.side == colour::white ? last_rank : first_rank);
    erase(step.from, step.from_place);
    break;
  }
  landed_file_ = landed < 0 ? -1 : step.to;
  landed_named_ = step.place;
  landed_at_ = landed;
  in_order(after);
  return true;
}

// The rules run in the order of their slots, and back, by turns: a rank
// raised is mostly raised again by a later slot's rule (a white pawn's) or
// an earlier one's (a black pawn's), so that few rounds settle them.
bool rank_rules::settle(int slots) {
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    for (int slot = 0; slot < slots; ++slot) {
      std::size_t const rank = at(pawn, slot);
      least_[rank] = rounded(rank, least_[rank], true);
      most_[rank] = rounded(rank, most_[rank], false);
      if (least_[rank] > most_[rank]) {
        return emptied(rank);
      }
    }
  }
  for (bool changed = true, forward = true; changed; forward = !forward) {
    changed = false;
    for (int turn = 0; turn < count_; ++turn) {
      int const index = forward ? turn : count_ - 1 - turn;
      rule const& each = rules_[static_cast<std::size_t>(index)];
      auto& high = least_[each.high];
      auto& low = most_[each.low];
      if (least_[each.low] + each.gap > high) {
        high = rounded(each.high, least_[each.low] + each.gap, true);
        changed = true;
      }
      if (most_[each.high] - each.gap < low) {
        low = rounded(each.low, most_[each.high] - each.gap, false);
        changed = true;
      }
      if (high > most_[each.high]) {
        return emptied(each.high);
      }
      if (least_[each.low] > low) {
        return emptied(each.low);
      }
    }
  }
  return true;
}

// Each pawn of the board's file, from rank 2 up: visit(side, rank).
template <typename Visit>
void pawns_up_file(board_position const& board, int file, Visit const& visit) {
  for (int rank = first_rank; rank <= last_rank; ++rank) {
    for (colour const side : both_colours) {
      if ((board.of(side, man_kind::pawn) &
           square_bit(board_square_at(file, rank))) != 0) {
        visit(side, rank);
      }
    }
  }
}

// The board's pawns numbered, white from 0 and black from 8, each pinned
// to its rank in the first slot.
void rank_rules::start(board_position const& from) {
  std::array<int, 2> numbers{0, 8};
  for (int file = 0; file < 8; ++file) {
    auto const index = static_cast<std::size_t>(file);
    pawns_up_file(from, file, [&](colour side, int rank) {
      int const pawn = numbers[static_cast<std::size_t>(index_of(side))]++;
      lists_[index][static_cast<std::size_t>(sizes_[index]++)] =
          static_cast<std::uint8_t>(pawn);
      pin(at(pawn, 0), rank);
    });
  }
}

// The target's pawns in the last slot: each file's, from rank 2 up, are the
// lists' pawns in order, of the same colours.
bool rank_rules::end(board_position const& target, int slot) {
  for (int file = 0; file < 8; ++file) {
    auto const index = static_cast<std::size_t>(file);
    int place = 0;
    bool same_pawns = true;
    pawns_up_file(target, file, [&](colour side, int rank) {
      auto const at_place = static_cast<std::size_t>(place++);
      if (at_place >= static_cast<std::size_t>(sizes_[index]) ||
          colour_of_pawn(lists_[index][at_place]) != side) {
        same_pawns = false;
        return;
      }
      pin(at(lists_[index][at_place], slot), rank);
    });
    if (!same_pawns || place != sizes_[index]) {
      return false;
    }
  }
  return true;
}

bool rank_rules::fit(board_position const& from, capture_step const* steps,
                     int count, board_position const& target) {
  // The looser form leaves out the files no step moves a pawn off, onto or
  // out of: their pawns are the start's (a white one below a black one),
  // tied by no rule to another file's, and pushes alone take them to the
  // target's ranks, so their rules always hold.
  if (choices_ != nullptr) {
    skipped_ = 0xFF;
    for (int index = 0; index < count; ++index) {
      skipped_ &= static_cast<std::uint8_t>(
          ~(file_bit(steps[index].from) | file_bit(steps[index].to)));
    }
  }
  start(from);
  int slot = 0;
  for (int index = 0; index < count; ++index) {
    lists_before_[static_cast<std::size_t>(index)] = lists_;
    sizes_before_[static_cast<std::size_t>(index)] = sizes_;
    pushed(slot);
    in_order(slot + 1);
    if (!make(steps[index], slot + 1)) {
      return false;
    }
    slot += 2;
  }
  pushed(slot);
  return end(target, slot + 1) && !overflow_ && settle(slot + 2);
}

// Slot 2 * index + 1 is the one before step index, 2 * index + 2 the one
// after it.
void rank_rules::write_limits(capture_step const* steps, int count,
                              sequence_limits& limits) const {
  auto const furthest = [&](int pawn, int slot) {
    auto const index = static_cast<std::size_t>(at(pawn, slot));
    return static_cast<std::uint8_t>(relative_rank(
        colour_of_pawn(pawn),
        colour_of_pawn(pawn) == colour::white ? most_[index] : least_[index]));
  };
  for (int index = 0; index < count; ++index) {
    auto const step = static_cast<std::size_t>(index);
    step_limits& each = limits[step];
    int const before = 2 * index + 1;
    for (std::size_t file = 0; file < 8; ++file) {
      each.furthest[file].fill(8);
      for (int place = 0; place < sizes_before_[step][file]; ++place) {
        each.furthest[file][static_cast<std::size_t>(place)] = furthest(
            lists_before_[step][file][static_cast<std::size_t>(place)], before);
      }
    }
    capture_step const& made = steps[index];
    each.landing = 8;
    if (made.kind == step_kind::pawn_takes_pawn ||
        made.kind == step_kind::pawn_takes_piece) {
      each.landing =
          furthest(lists_before_[step][made.from][made.from_place], before + 1);
    }
  }
}

} // namespace

bool ranks_fit_from(board_position const& board, capture_step const* steps,
                    int count, board_position const& target,
                    sequence_limits* limits) {
  if (count > most_capture_steps) {
    return false;
  }
  rank_rules rules;
  if (!rules.fit(board, steps, count, target)) {
    return false;
  }
  if (limits != nullptr) {
    rules.write_limits(steps, count, *limits);
  }
  return true;
}

// The start's pawns, all the rank rules read of the start.
constexpr board_position start_pawns() {
  board_position board;
  for (int file = 0; file < 8; ++file) {
    board.place(colour::white, man_kind::pawn, board_square_at(file, 2));
    board.place(colour::black, man_kind::pawn, board_square_at(file, 7));
  }
  return board;
}

bool ranks_fit(capture_sequence const& sequence, board_position const& target,
               sequence_limits* limits) {
  return ranks_fit_from(start_pawns(), sequence.steps.data(), sequence.count,
                        target, limits);
}

bool sequence_may_fit(capture_sequence const& sequence,
                      board_position const& target) {
  // Where pieces alone take pawns, each file keeps some of its start's
  // pawns, a white one below a black one, which pushes alone bring to the
  // target's ranks.
  auto const* const end = sequence.steps.begin() + sequence.count;
  if (sequence.count > most_capture_steps ||
      std::all_of(sequence.steps.begin(), end, [](capture_step const& step) {
        return step.kind == step_kind::piece_takes_pawn;
      })) {
    return true;
  }
  rank_choices choices;
  for (int tries = 0; tries < most_rank_tries; ++tries) {
    rank_rules rules(&choices);
    if (rules.fit(start_pawns(), sequence.steps.data(), sequence.count,
                  target) ||
        rules.overflowed()) {
      return true;
    }
    if (!choices.advance()) {
      return false;
    }
  }
  return true;
}

rank_conflict first_rank_conflict(capture_sequence const& sequence,
                                  board_position const& target) {
  rank_choices choices;
  rank_rules rules(&choices);
  if (sequence.count > most_capture_steps ||
      rules.fit(start_pawns(), sequence.steps.data(), sequence.count, target)) {
    return {};
  }
  return rules.conflict();
}

} // namespace wendle

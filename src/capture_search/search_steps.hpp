// The steps the capture search tries from a state, each with the state it
// leads to (stepped: the model's own rule), in the order they are tried.
// Steps whose results are the same state are made once: taking out either
// of two neighbouring pawns of one colour, or putting a pawn beside one of
// its own colour, below or above it. The pawns that never move are never
// moved, taken, or put below (above) of.
#pragma once

#include "capture_search/search_goal.hpp"
#include "capture_search/search_state.hpp"

namespace wendle {

class search_steps {
public:
  explicit search_steps(goal_facts const& goal) : goal_(goal) {}

  // visit(step, state) for every step from the state, until one gives
  // other than outcome::failed, which is returned.
  template <typename Visit>
  outcome for_each_step(search_state const& state, Visit const& visit) const;

private:
  // Where a capture lands, as far as bishops go: on a last-rank square
  // only a bishop of that square's colour can stand.
  enum class landing : std::uint8_t {
    anywhere,
    light_last_rank,
    dark_last_rank
  };

  static constexpr landing last_rank_of(int side, int file) {
    return is_light_square(board_square_at(file, side == 0 ? 8 : 1))
               ? landing::light_last_rank
               : landing::dark_last_rank;
  }

  [[nodiscard]] bool movable(int file, int place, int length) const {
    return !(place == 0 && has_file(goal_.fixed_bottom, file)) &&
           !(place == length - 1 && has_file(goal_.fixed_top, file));
  }
  [[nodiscard]] bool insertable(int file, int place, int length) const {
    return !(place == 0 && has_file(goal_.fixed_bottom, file)) &&
           !(place == length && has_file(goal_.fixed_top, file));
  }

  [[nodiscard]] piece_class taken_from_three(search_state const& state,
                                             int side) const;
  [[nodiscard]] piece_class promoted_among_three(search_state const& state,
                                                 int side) const;

  template <typename Visit>
  outcome pieces_take_pawns(search_state const& state,
                            Visit const& visit) const;
  template <typename Visit>
  outcome promotions_from(search_state const& state, int side, int file,
                          Visit const& visit) const;
  template <typename Visit>
  outcome pawn_captures_from(search_state const& state, int side, int file,
                             int place, Visit const& visit) const;
  template <typename Visit>
  outcome pawn_enters(search_state const& state, capture_step step,
                      Visit const& visit) const;
  template <typename Visit>
  outcome for_each_victim(search_state const& state, int side, landing where,
                          Visit const& visit) const;
  template <typename Visit>
  outcome for_each_promotion(search_state const& state, int side, landing where,
                             Visit const& visit) const;

  goal_facts const& goal_;
};

// Queens, rooks and knights are alike in every step of the model: any of
// them can be taken on any square and made by any promotion; they differ
// only in the counts the goal asks for. Taking the one with most to spare
// over the goal is never worse than taking another: a sequence that takes
// another one here, and the spare one later, works with the two swapped.
inline piece_class search_steps::taken_from_three(search_state const& state,
                                                  int side) const {
  auto const index = static_cast<std::size_t>(side);
  int best = -100;
  std::size_t chosen = 0;
  for (std::size_t kind = 0; kind < 3; ++kind) {
    int const spare = state.pieces[index][kind] - goal_.pieces[index][kind];
    if (state.pieces[index][kind] > 0 && spare > best) {
      best = spare;
      chosen = kind;
    }
  }
  return static_cast<piece_class>(chosen);
}

// And promoting to the one the goal lacks most is never worse, by the same
// swap.
inline piece_class search_steps::promoted_among_three(search_state const& state,
                                                      int side) const {
  auto const index = static_cast<std::size_t>(side);
  int best = 100;
  std::size_t chosen = 0;
  for (std::size_t kind = 0; kind < 3; ++kind) {
    int const spare = state.pieces[index][kind] - goal_.pieces[index][kind];
    if (spare < best) {
      best = spare;
      chosen = kind;
    }
  }
  return static_cast<piece_class>(chosen);
}

// The pieces of side a capture can take: one of queen, rook and knight as
// above, and bishops of either square colour where they can stand.
template <typename Visit>
outcome search_steps::for_each_victim(search_state const& state, int side,
                                      landing where, Visit const& visit) const {
  piece_counts const& counts = state.pieces[static_cast<std::size_t>(side)];
  if (counts[0] + counts[1] + counts[2] > 0) {
    if (outcome const result = visit(taken_from_three(state, side));
        result != outcome::failed) {
      return result;
    }
  }
  for (piece_class const bishop :
       {piece_class::light_bishop, piece_class::dark_bishop}) {
    bool const light = bishop == piece_class::light_bishop;
    bool const stands = where == landing::anywhere ||
                        (where == landing::light_last_rank) == light;
    if (counts[class_index(bishop)] > 0 && stands) {
      if (outcome const result = visit(bishop); result != outcome::failed) {
        return result;
      }
    }
  }
  return outcome::failed;
}

// What a pawn of side can promote to on a last-rank square. A bishop only
// while the goal has more of them than there are: otherwise a queen, rook
// or knight does all the bishop could, since it can be taken wherever the
// bishop can and the goal does not need the bishop.
template <typename Visit>
outcome search_steps::for_each_promotion(search_state const& state, int side,
                                         landing where,
                                         Visit const& visit) const {
  if (outcome const result = visit(promoted_among_three(state, side));
      result != outcome::failed) {
    return result;
  }
  piece_class const bishop = where == landing::light_last_rank
                                 ? piece_class::light_bishop
                                 : piece_class::dark_bishop;
  auto const index = static_cast<std::size_t>(side);
  if (state.pieces[index][class_index(bishop)] <
      goal_.pieces[index][class_index(bishop)]) {
    return visit(bishop);
  }
  return outcome::failed;
}

// Pieces taking pawns come first: at the start they settle which pawns go
// before any pawn moves, in the order of file and place, so that taking one
// never rules out one before it. Later only the pawn that has just landed.
template <typename Visit>
outcome search_steps::pieces_take_pawns(search_state const& state,
                                        Visit const& visit) const {
  auto const take = [&](int file, int place) {
    unsigned const code = state.files[file];
    unsigned const side = 1U - file_code::colour_at(code, place);
    if (state.budget[side] <= 0) {
      return outcome::failed;
    }
    capture_step const step =
        step_of(step_kind::piece_takes_pawn, static_cast<colour>(side), file,
                place, file, place);
    return visit(step, stepped(state, step, step_kind::piece_takes_pawn));
  };
  if (state.opening < 0) {
    return state.landed_file < 0 ? outcome::failed
                                 : take(state.landed_file, state.landed_place);
  }
  for (int file = 0; file < 8; ++file) {
    unsigned const code = state.files[file];
    int const length = file_code::length(code);
    for (int place = 0; place < length; ++place) {
      int const order = file * 8 + place;
      bool const same_as_below = place > 0 && order - 1 >= state.opening &&
                                 file_code::colour_at(code, place - 1) ==
                                     file_code::colour_at(code, place) &&
                                 movable(file, place - 1, length);
      if (order < state.opening || !movable(file, place, length) ||
          same_as_below) {
        continue;
      }
      if (outcome const result = take(file, place); result != outcome::failed) {
        return result;
      }
    }
  }
  return outcome::failed;
}

// The last pawn of side on the file, in its direction of travel, promotes
// there or by taking a piece on the last rank of a neighbouring file, but
// onto no barred file's square: a man has held it all game, so no pawn
// moved onto it, and none took there the man that stands there still. What
// it may promote to and take reads only counts a promotion on this file
// leaves as they are, so the state before the step stands for them.
template <typename Visit>
outcome search_steps::promotions_from(search_state const& state, int side,
                                      int file, Visit const& visit) const {
  unsigned const code = state.files[file];
  int const length = file_code::length(code);
  int const last = side == 0 ? length - 1 : 0;
  if (length == 0 ||
      file_code::colour_at(code, last) != static_cast<unsigned>(side) ||
      !movable(file, last, length)) {
    return outcome::failed;
  }
  capture_step step = step_of(step_kind::promotion, static_cast<colour>(side),
                              file, last, file);
  auto const promote = [&](piece_class promoted) {
    step.promoted = promoted;
    return visit(step, stepped(state, step, step_kind::promotion));
  };
  auto const promote_taking = [&](piece_class promoted) {
    step.promoted = promoted;
    return visit(step, stepped(state, step, step_kind::promotion_capture));
  };
  file_set const barred = goal_.barred[static_cast<std::size_t>(side)];
  if (outcome const result =
          has_file(barred, file)
              ? outcome::failed
              : for_each_promotion(state, side, last_rank_of(side, file),
                                   promote);
      result != outcome::failed ||
      state.budget[static_cast<std::size_t>(side)] <= 0) {
    return result;
  }
  step.kind = step_kind::promotion_capture;
  for (int target = file - 1; target <= file + 1; target += 2) {
    if (target < 0 || target > 7 || has_file(barred, target)) {
      continue;
    }
    step.to = static_cast<std::uint8_t>(target);
    landing const where = last_rank_of(side, target);
    outcome const result =
        for_each_victim(state, 1 - side, where, [&](piece_class taken) {
          step.taken = taken;
          return for_each_promotion(state, side, where, promote_taking);
        });
    if (result != outcome::failed) {
      return result;
    }
  }
  return outcome::failed;
}

// The pawn of side at the place takes on a neighbouring file: a pawn, into
// its place, or a piece, into any place of a file with room.
template <typename Visit>
outcome search_steps::pawn_captures_from(search_state const& state, int side,
                                         int file, int place,
                                         Visit const& visit) const {
  auto const colour_bit = static_cast<unsigned>(side);
  for (int target = file - 1; target <= file + 1; target += 2) {
    if (target < 0 || target > 7) {
      continue;
    }
    unsigned const into = state.files[target];
    int const into_length = file_code::length(into);
    capture_step step = step_of(step_kind::pawn_takes_pawn,
                                static_cast<colour>(side), file, place, target);
    for (int victim = 0; victim < into_length; ++victim) {
      if (file_code::colour_at(into, victim) == colour_bit ||
          !movable(target, victim, into_length)) {
        continue;
      }
      step.place = static_cast<std::uint8_t>(victim);
      if (outcome const result =
              visit(step, stepped(state, step, step_kind::pawn_takes_pawn));
          result != outcome::failed) {
        return result;
      }
    }
    if (into_length == file_code::most_pawns) {
      continue;
    }
    step.kind = step_kind::pawn_takes_piece;
    outcome const result = for_each_victim(
        state, 1 - side, landing::anywhere, [&](piece_class taken) {
          step.taken = taken;
          return pawn_enters(state, step, visit);
        });
    if (result != outcome::failed) {
      return result;
    }
  }
  return outcome::failed;
}

// A pawn that has taken a piece enters the file at each place in turn;
// beside a pawn of its own colour, below or above it is the same.
template <typename Visit>
outcome search_steps::pawn_enters(search_state const& state, capture_step step,
                                  Visit const& visit) const {
  int const target = step.to;
  unsigned const into = state.files[target];
  int const into_length = file_code::length(into);
  unsigned const colour_bit = step.side == colour::white ? 0U : 1U;
  for (int place = 0; place <= into_length; ++place) {
    bool const same_as_below =
        place > 0 && file_code::colour_at(into, place - 1) == colour_bit &&
        insertable(target, place - 1, into_length);
    if (!insertable(target, place, into_length) || same_as_below) {
      continue;
    }
    step.place = static_cast<std::uint8_t>(place);
    if (outcome const result =
            visit(step, stepped(state, step, step_kind::pawn_takes_piece));
        result != outcome::failed) {
      return result;
    }
  }
  return outcome::failed;
}

template <typename Visit>
outcome search_steps::for_each_step(search_state const& state,
                                    Visit const& visit) const {
  if (outcome const result = pieces_take_pawns(state, visit);
      result != outcome::failed) {
    return result;
  }
  for (int side = 0; side < 2; ++side) {
    auto const colour_bit = static_cast<unsigned>(side);
    bool const can_capture = state.budget[static_cast<std::size_t>(side)] > 0;
    for (int file = 0; file < 8; ++file) {
      if (outcome const result = promotions_from(state, side, file, visit);
          result != outcome::failed) {
        return result;
      }
      unsigned const code = state.files[file];
      int const length = can_capture ? file_code::length(code) : 0;
      for (int place = 0; place < length; ++place) {
        bool const same_as_below =
            place > 0 && file_code::colour_at(code, place - 1) == colour_bit &&
            movable(file, place - 1, length);
        if (file_code::colour_at(code, place) != colour_bit ||
            !movable(file, place, length) || same_as_below) {
          continue;
        }
        if (outcome const result =
                pawn_captures_from(state, side, file, place, visit);
            result != outcome::failed) {
          return result;
        }
      }
    }
  }
  return outcome::failed;
}

} // namespace wendle

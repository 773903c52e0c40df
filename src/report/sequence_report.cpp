/*
 * Turns the outcome of the capture search into the text of an explanation.
 * write_capture_explanation opens the section and asks write_search_words whether there is a
 * reason to print instead of a sequence; if so, it ends there. Otherwise put_sequence replays the
 * steps on a capture_state that begins at start_capture_state, so the files printed beside each
 * step are as that step leaves them. When capture_ranks is among the reasons, write_unfit adds a
 * second sequence and the pawn whose ranks clash in it. Everything is appended to the caller's
 * text_buffer, so the order of the calls is the order of the text.
 */
#include "report/sequence_report.hpp"

#include "capture_model/capture_model.hpp"
#include "core/table_index.hpp"
#include "report/square_names.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace wendle {

namespace {

constexpr std::string_view side_name(colour side) {
  return side == colour::white ? "white" : "black";
}

// Both forms are kept because write_piece_captures chooses between them: a count of 1 gives "a
// rook", a count of 2 gives "2 rooks".
struct class_names {
  std::string_view one;
  std::string_view many;
};

// By piece_class.
constexpr std::array<class_names, piece_class_count> names_of_classes{{
    {"queen", "queens"},
    {"rook", "rooks"},
    {"knight", "knights"},
    {"light-squared bishop", "light-squared bishops"},
    {"dark-squared bishop", "dark-squared bishops"},
}};

// The table is indexed by the enum's value, so its rows must keep the enum's order. A row left out
// above this one would shift it and stop the build; two earlier rows swapped would still pass.
static_assert(
    names_of_classes[static_cast<std::size_t>(piece_class::dark_bishop)].one ==
    "dark-squared bishop");

constexpr std::string_view class_name(piece_class kind) {
  return names_of_classes[static_cast<std::size_t>(kind)].one;
}

constexpr std::string_view plural_name(piece_class kind) {
  return names_of_classes[static_cast<std::size_t>(kind)].many;
}

// "e: PpP".
void put_file(model_files const& files, int file, text_buffer& out) {
  out.put("  ");
  out.put(file_letter(file));
  out.put(": ");
  write_file_pawns(files, file, out);
}

// "a queen"; every class name starts with a consonant.
void put_a(piece_class kind, text_buffer& out) {
  out.put("a ");
  out.put(class_name(kind));
}

// A pawn promotes on the far rank of its own side, so the colour alone fixes the digit: file 0
// gives "a8" for white and "a1" for black.
void put_last_rank(colour side, int file, text_buffer& out) {
  out.put(file_letter(file));
  out.put(side == colour::white ? '8' : '1');
}

} // namespace

std::string_view piece_class_name(piece_class kind) {
  return class_name(kind);
}

void write_file_pawns(model_files const& files, int file, text_buffer& out) {
  unsigned const code = files[file];
  int const length = file_code::length(code);
  // An empty file still prints a character, so that "e: " is never left bare; the loop below then
  // runs zero times.
  if (length == 0) {
    out.put('-');
  }
  for (int place = 0; place < length; ++place) {
    out.put(file_code::colour_at(code, place) != 0 ? 'p' : 'P');
  }
}

int changed_files(capture_step const& step, std::array<int, 2>& files) {
  // Only a pawn that captures and stays a pawn leaves one file and joins another. A promoting pawn
  // just leaves its own, even when it captures, as the piece it takes on the last rank is no pawn.
  // From e (4) onto d (3) gives 3, then 4; from d onto e gives the same pair.
  bool const two_files = step.kind == step_kind::pawn_takes_pawn ||
                         step.kind == step_kind::pawn_takes_piece;
  int const first = two_files && step.to < step.from ? step.to : step.from;
  files[0] = first;
  // files[1] is left as it was here, so a caller must read no further than the returned count.
  if (!two_files) {
    return 1;
  }
  files[1] = first == step.to ? step.from : step.to;
  return 2;
}

void write_step_words(capture_step const& step, text_buffer& out) {
  out.put(side_name(step.side));
  switch (step.kind) {
  case step_kind::pawn_takes_pawn:
    out.put(" pawn ");
    out.put(file_letter(step.from));
    out.put(" takes a pawn on ");
    out.put(file_letter(step.to));
    break;
  case step_kind::pawn_takes_piece:
    out.put(" pawn ");
    out.put(file_letter(step.from));
    out.put(" takes ");
    put_a(step.taken, out);
    out.put(" on ");
    out.put(file_letter(step.to));
    break;
  case step_kind::piece_takes_pawn:
    out.put(" takes a pawn on ");
    out.put(file_letter(step.to));
    out.put(" with a piece");
    break;
  case step_kind::promotion_capture:
    out.put(" pawn ");
    out.put(file_letter(step.from));
    out.put(" takes ");
    put_a(step.taken, out);
    out.put(" on ");
    put_last_rank(step.side, step.to, out);
    out.put(" and promotes to ");
    put_a(step.promoted, out);
    break;
  case step_kind::promotion:
    out.put(" pawn ");
    out.put(file_letter(step.from));
    out.put(" promotes on ");
    put_last_rank(step.side, step.from, out);
    out.put(" to ");
    put_a(step.promoted, out);
    break;
  }
}

namespace {

// One step, and the files it changed as they are after it.
void put_step(capture_step const& step, capture_state& state,
              text_buffer& out) {
  write_step_words(step, out);
  out.put(';');
  // The step has to be applied before the files are printed, or they would show the pawns as they
  // stood before it. The state belongs to the caller and carries over, so steps must come in
  // sequence order, each once.
  apply_step(state, step);
  std::array<int, 2> files{};
  int const count = changed_files(step, files);
  for (int index = 0; index < count; ++index) {
    put_file(state.files, files[static_cast<std::size_t>(index)], out);
  }
  out.put('\n');
}

} // namespace

bool write_piece_captures(
    colour side, std::array<std::uint8_t, piece_class_count> const& taken,
    text_buffer& out) {
  // The kinds are counted before anything is written: the total decides where " and " goes, and a
  // total of zero must leave the buffer untouched.
  auto const kinds = static_cast<int>(
      std::count_if(taken.begin(), taken.end(),
                    [](std::uint8_t count) { return count > 0; }));
  if (kinds == 0) {
    return false;
  }
  out.put(side_name(side));
  out.put(" takes ");
  int written = 0;
  for (std::size_t kind = 0; kind < taken.size(); ++kind) {
    int const count = taken[kind];
    if (count <= 0) {
      continue;
    }
    if (written > 0) {
      // The last kind gets " and ", the ones between get a comma. With three kinds, the second
      // sees written 1 and 1 + 1 is not 3, so ", "; the third sees written 2 and 2 + 1 is 3, so "
      // and ".
      out.put(written + 1 == kinds ? " and " : ", ");
    }
    auto const which = static_cast<piece_class>(kind);
    if (count == 1) {
      put_a(which, out);
    } else {
      out.put_number(count);
      out.put(' ');
      out.put(plural_name(which));
    }
    ++written;
  }
  out.put(" with pieces");
  return true;
}

bool write_search_words(position_analysis const& analysis,
                        position_evidence const& evidence, text_buffer& out) {
  switch (evidence.search) {
  case search_outcome::none:
    out.put("none: every sequence of captures and promotions from the start "
            "was tried, in ");
    out.put_number(analysis.search_nodes);
    out.put(analysis.search_nodes == 1 ? " state" : " states");
    out.put(", and none ends in these pawn files and pieces");
    return true;
  case search_outcome::undecided:
    out.put("undecided: the search stopped after ");
    out.put_number(analysis.search_nodes);
    out.put(" states without finding one or ruling one out");
    return true;
  // The first text needs no_last_move to be the only reason in the set; with another reason beside
  // it, the second text is printed.
  case search_outcome::settled:
    // The last move is judged before the search, and printed after it.
    out.put(analysis.reasons == reason_bit(reason::no_last_move)
                ? "not searched: no move can have been made last (below)"
                : "not searched: the checks above already prove the "
                  "position impossible");
    return true;
  case search_outcome::left_out:
    out.put("not searched: the capture search was left out");
    return true;
  // Nothing has been written at this point, and the false that follows tells the caller to print
  // the sequence itself.
  case search_outcome::found:
    break;
  }
  return false;
}

namespace {

// The steps of a sequence, one a line, then what pieces took; the first
// step's indent is the caller's where indent_first is false.
void put_sequence(capture_sequence const& sequence, bool indent_first,
                  text_buffer& out) {
  // A fresh state for each call, so the two sequences of one explanation are each replayed from
  // the start and do not disturb one another.
  capture_state state = start_capture_state;
  for (int step = 0; step < sequence.count; ++step) {
    out.put(step == 0 && !indent_first ? "" : "  ");
    // Pads the numbers 1 to 9 to two places, so that the full stops line up with those of steps 10
    // and later.
    if (step + 1 < 10) {
      out.put(' ');
    }
    out.put_number(step + 1);
    out.put(". ");
    put_step(sequence.steps[static_cast<std::size_t>(step)], state, out);
  }
  for (colour const side : both_colours) {
    // The words go to a buffer of their own because "  then " may be printed only once it is known
    // that the colour took something. Even with 255 of every class the text is under 120
    // characters, so 256 hold it.
    std::array<char, 256> storage{};
    text_buffer words(storage.data(), storage.size());
    if (write_piece_captures(side, entry_of(sequence.by_pieces, side), words)) {
      out.put("  then ");
      out.put(words.text());
      out.put('\n');
    }
  }
}

// The sequences none of whose ranks fit: how many, and the first of them
// with the pawn whose ranks clash first.
void write_unfit(position_evidence const& evidence,
                 position_explanation const& explanation, text_buffer& out) {
  capture_sequence const& unfit = explanation.unfit;
  out.put("\ncapture ranks\n  none fits: ");
  out.put_number(evidence.ranks.sequences);
  out.put(evidence.ranks.sequences == 1 ? " sequence" : " sequences");
  out.put(" found in ");
  out.put_number(evidence.ranks.nodes);
  out.put(evidence.ranks.nodes == 1 ? " state" : " states");
  out.put(", the pawns of each unable to keep their ranks; the first:\n");
  put_sequence(unfit, true, out);
  rank_conflict const& clash = explanation.clash;
  // Without a recorded clash the other fields of the conflict are not read, and the section ends
  // with the sequence.
  if (!clash.ranks_fail) {
    return;
  }
  out.put("  there the ");
  out.put(clash.side == colour::white ? "white" : "black");
  out.put(" pawn from the ");
  out.put(static_cast<char>('a' + clash.start_file));
  out.put("-file would stand on rank ");
  out.put_number(clash.least);
  out.put(" or higher and on rank ");
  out.put_number(clash.most);
  out.put(" or lower ");
  // clash.step counts from 0, and a value equal to the number of steps means the position after
  // the last one. In a sequence of 5, a step of 2 prints "step 3" and a step of 5 prints "in the
  // position".
  if (clash.step == unfit.count) {
    out.put("in the position");
  } else {
    out.put(clash.after_step ? "just after step " : "before step ");
    out.put_number(clash.step + 1);
  }
  out.put('\n');
}

} // namespace

void write_capture_explanation(position_analysis const& analysis,
                               position_evidence const& evidence,
                               position_explanation const& explanation,
                               text_buffer& out) {
  out.put("\ncapture sequence\n  ");
  if (write_search_words(analysis, evidence, out)) {
    out.put('\n');
    return;
  }
  capture_sequence const& sequence = explanation.sequence;
  if (sequence.count == 0) {
    out.put("none needed: nothing has been captured or promoted\n");
  }
  // The heading above already ended with two spaces, so the first step must not add its own
  // indent.
  put_sequence(sequence, false, out);
  if (analysis.has(reason::capture_ranks)) {
    write_unfit(evidence, explanation, out);
  }
}

} // namespace wendle

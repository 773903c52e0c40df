#include "cli/position_proof.hpp"

#include "cli/messages.hpp"

#include <array>
#include <cstdlib>

namespace wendle {

position_proof prove_position(board_position const& position,
                              position_analysis const& analysis,
                              proof_settings const& settings,
                              proof_game_table* table,
                              capture_search_table* search_table) {
  position_proof proof;
  if (!settings.prove || analysis.impossible()) {
    return proof;
  }
  proof.limit = settings.limit;
  proof_game_request request;
  request.target = position;
  request.limit = settings.limit;
  request.table = table;
  request.search_table = search_table;
  proof.game = find_proof_game(request);
  switch (proof.game.outcome) {
  case proof_outcome::found:
    proof.result = proof_result::found;
    break;
  case proof_outcome::none_within_plies:
    proof.result = proof_result::none_within_plies;
    break;
  case proof_outcome::limit_reached:
    proof.result = proof_result::limit_reached;
    break;
  }
  return proof;
}

proof_table_holder::proof_table_holder(bool wanted) : wanted_(wanted) {
  // malloc, not operator new, keeps the program off the C++ runtime, and
  // not calloc, which the program would load for this alone: the search
  // clears the table itself before each use.
  if (wanted) {
    table_ =
        static_cast<proof_game_table*>(std::malloc(sizeof(proof_game_table)));
  }
}

proof_table_holder::~proof_table_holder() {
  std::free(table_);
}

int refuse_proof_table(int tables) {
  std::array<char, 128> storage{};
  text_buffer message(storage.data(), storage.size());
  message.put("--prove: no memory for ");
  if (tables == 1) {
    message.put("the proof-game table of ");
  } else {
    message.put_number(tables);
    message.put(" proof-game tables of ");
  }
  message.put_number(static_cast<long long>(sizeof(proof_game_table) >> 20U));
  message.put(" MiB");
  return refuse({message.text()});
}

void write_proof_members(position_proof const& proof, text_buffer& out) {
  if (!proof.legal()) {
    out.put(",\"legal\":false,\"proof_game\":null");
    return;
  }
  // SAN has no character JSON escapes.
  out.put(",\"legal\":true,\"proof_game\":\"");
  write_proof_game_pgn(proof.game, out);
  out.put('"');
}

void write_proof_column(position_proof const& proof, text_buffer& out) {
  if (proof.legal()) {
    write_proof_game_pgn(proof.game, out);
  } else {
    out.put('-');
  }
}

void write_proof_lines(position_proof const& proof,
                       board_position const& position, text_buffer& out) {
  switch (proof.result) {
  case proof_result::not_searched:
    return;
  case proof_result::found:
    out.put("proof game: ");
    write_proof_game_pgn(proof.game, out);
    // The search stops only on a position whose four fields are the
    // target's (its en-passant square as the target names it), so the game
    // ends on the target.
    out.put("\nfinal fen: ");
    write_fen_fields(position, out);
    out.put('\n');
    return;
  case proof_result::none_within_plies:
    out.put("proof game: none found: no game of at most ");
    out.put_number(most_proof_plies);
    out.put(" plies reaches it (a longer one may)\n");
    return;
  case proof_result::limit_reached:
    out.put("proof game: none found: the search stopped at its limit of ");
    out.put_number(proof.limit);
    out.put(proof.limit == 1 ? " position\n" : " positions\n");
    return;
  }
}

} // namespace wendle

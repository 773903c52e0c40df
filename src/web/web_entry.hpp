// The functions the WebAssembly module exports to the page, in C linkage so
// that JavaScript finds them by name. Each returns text the module keeps
// (zero-terminated, valid until the next call of the same function), so
// the page copies it out and frees nothing. Limits are given as decimal
// text, read by the command line's own rules, so that a limit past 2^31
// crosses from JavaScript whole; an empty limit is the default.
#pragma once

extern "C" {

// What a request asks for, as bits of its flags.
enum wendle_request_flag {
  wendle_json = 1,    // JSON (JSON Lines for a batch), not text (TSV)
  wendle_explain = 2, // the text report's explanation
  wendle_prove = 4,   // the proof-game search, with proof_limit
};

// The report --fen prints of a FEN, as the flags ask. A FEN that does not
// read gives {"error":"FEN ..."} in JSON, "error: FEN ..." as text; a limit
// that does not read gives the command line's message the same way.
char const* wendle_report(char const* fen, int flags, char const* search_limit,
                          char const* proof_limit);

// The positions of a game played from the standard start, one line a
// ply, the start's first: the FEN (en-passant square written only where
// the side to move can take, as chess.js writes it), a tab and the move
// that led there in SAN ("-" for the start). Move numbers are passed over;
// the replay stops at the first move that is not a legal move's SAN, after
// a line "error\t" and that text.
char const* wendle_game_positions(char const* movetext);

// Batch mode over one file of the module's file system: its output, in
// parts, the same bytes as wendle --batch FILE writes with the same
// options (the flags' json and prove). Open returns 0, or -1 with the
// reason in wendle_batch_message(); next returns the output of at most
// most_lines more input lines (the TSV header first), "" at the end.
int wendle_batch_open(char const* path, int flags, char const* search_limit,
                      char const* proof_limit);
char const* wendle_batch_next(int most_lines);
char const* wendle_batch_message();
// The bytes of the file read so far, for a progress bar.
double wendle_batch_bytes_read();
void wendle_batch_close();
}

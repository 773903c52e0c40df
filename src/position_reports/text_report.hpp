// The analysis of a board as a report for people: the verdict, each
// reason in words with its figures, a line per colour, the pawns on a
// diagram and the origin files of every pawn.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

void write_text_report(fen_fields const& fields, board_position const& board,
                       position_analysis const& analysis, text_buffer& out);

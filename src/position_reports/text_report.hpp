// The analysis of a board as a report for people: the verdict, each
// reason in words with its figures, a line per colour, the pawns on a
// diagram and the origin files of every pawn.
#pragma once

#include "output/text_buffer.hpp"
#include "position/board_position.hpp"
#include "position/read_fen.hpp"
#include "verdict/analyse_position.hpp"

void write_text_report(fen_fields const& fields, board_position const& board,
                       position_analysis const& analysis, text_buffer& out);

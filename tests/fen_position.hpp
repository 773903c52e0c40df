// A test's position written as a FEN: the board it reads as, the test
// failing (and going on with an empty board) where it cannot be read.
#pragma once

#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace wendle {

inline board_position position_of(std::string const& fen) {
  fen_reading const reading = read_fen(fen);
  EXPECT_TRUE(reading.ok()) << fen;
  return reading.position;
}

} // namespace wendle

#include "verdict/attacks.hpp"

#include <array>

namespace {

struct ray_step {
  int file;
  int rank;
  bool straight; // a rook's line, else a bishop's
};

constexpr std::array<ray_step, 8> rays{{{1, 0, true},
                                        {-1, 0, true},
                                        {0, 1, true},
                                        {0, -1, true},
                                        {1, 1, false},
                                        {1, -1, false},
                                        {-1, 1, false},
                                        {-1, -1, false}}};

constexpr std::size_t at(board_square square) {
  return static_cast<std::size_t>(square);
}

} // namespace

square_set attackers_of(board_position const& position, board_square target,
                        colour attacker) {
  square_set found =
      (knight_moves[at(target)] & position.of(attacker, man_kind::knight)) |
      (king_moves[at(target)] & position.of(attacker, man_kind::king)) |
      (pawn_sources[at(index_of(attacker))][at(target)] &
       position.of(attacker, man_kind::pawn));
  square_set const occupied = position.occupied();
  square_set const queens = position.of(attacker, man_kind::queen);
  square_set const straight = position.of(attacker, man_kind::rook) | queens;
  square_set const diagonal = position.of(attacker, man_kind::bishop) | queens;
  for (ray_step const& ray : rays) {
    square_set const sliders = ray.straight ? straight : diagonal;
    if (sliders == 0) {
      continue;
    }
    int file = board_file(target) + ray.file;
    int rank = board_rank(target) + ray.rank;
    while (file >= 0 && file < 8 && rank >= 1 && rank <= 8) {
      square_set const bit = square_bit(board_square_at(file, rank));
      if ((occupied & bit) != 0) {
        found |= sliders & bit;
        break;
      }
      file += ray.file;
      rank += ray.rank;
    }
  }
  return found;
}

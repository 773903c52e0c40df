#!/bin/sh
# Checks every position of the games of a PGN file: pgn-extract writes each
# position as an EPD line, the games apart by a blank line; awk names each
# line by its game and ply (0 for the position the game starts from) in an
# EPD id; wendle --batch --keys analyses them, the key column naming the
# game and the ply. A position of a game played must never be called
# impossible: any such line is a fault to report.
#
#   examples/pgn_positions.sh games.pgn [WENDLE OPTION...]
set -eu
pgn=${1:?usage: pgn_positions.sh GAMES.PGN [WENDLE OPTION...]}
shift
pgn-extract -s -Wepd "$pgn" |
  awk 'NF == 0 { game++; ply = 0; next }
       { printf "%s id \"game %d ply %d\";\n", $0, game + 1, ply++ }' |
  wendle --batch --keys "$@"

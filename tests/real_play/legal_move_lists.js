// Plays seeded random games with chess.js and writes, for every position
// of each, its FEN and each legal move in coordinates and in SAN: a line
// "FEN<TAB>e2e4 e4 g1f3 Nf3 ...", for comparing another move generator
// and SAN writer with chess.js.
//
//   node legal_move_lists.js GAMES SEED > FILE
'use strict';
const { Chess } = require('chess.js');

const games = Number(process.argv[2] || 40);
let state = (Number(process.argv[3] || 1) >>> 0) || 1;

// xorshift32: the same games on every machine for the same seed.
function random(below) {
  state ^= state << 13;
  state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5;
  state >>>= 0;
  return state % below;
}

const lines = [];
for (let game = 0; game < games; ++game) {
  const chess = new Chess();
  for (let ply = 0; ply < 300; ++ply) {
    const moves = chess.moves({ verbose: true });
    lines.push(chess.fen() + '\t' + moves.map((move) => move.lan + ' ' + move.san).join(' '));
    if (moves.length === 0) {
      break;
    }
    // Captures and promotions half the time, so that games reach endings
    // with promoted pieces, where moves need telling apart by file and rank.
    const sharp = moves.filter((move) => move.captured || move.promotion);
    const pool = sharp.length > 0 && random(2) === 0 ? sharp : moves;
    chess.move(pool[random(pool.length)]);
  }
}
process.stdout.write(lines.join('\n') + '\n');

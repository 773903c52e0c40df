// Plays seeded random legal games with chess.js and writes every position
// of each as a FEN line, a blank line after each game: positions with a
// known history, for the soundness tests.
//
//   node random_games.js GAMES SEED > FILE
'use strict';
const { Chess } = require('chess.js');

const games = Number(process.argv[2] || 200);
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
  lines.push(chess.fen());
  for (let ply = 0; ply < 400 && !chess.isGameOver(); ++ply) {
    const moves = chess.moves({ verbose: true });
    // Captures and promotions half the time, so that games reach the
    // positions with many men missing that the analysis reasons about.
    const sharp = moves.filter((move) => move.captured || move.promotion);
    const pool = sharp.length > 0 && random(2) === 0 ? sharp : moves;
    chess.move(pool[random(pool.length)]);
    lines.push(chess.fen());
  }
  lines.push('');
}
process.stdout.write(lines.join('\n') + '\n');

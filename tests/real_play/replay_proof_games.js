// Replays proof games with chess.js: each line of FILE is a target's first
// four FEN fields, a tab and PGN movetext from the standard start. Every
// move must be legal, the game must hold neither 150 plies without a
// capture or a pawn move nor a position met five times, and it must end
// on the target: placement, side and castling as written, the en-passant
// field as chess.js writes it (only where a capture there is legal), and,
// where the target names a square, the last move the double step over it.
//
//   node replay_proof_games.js FILE
'use strict';
const fs = require('fs');
const { Chess } = require('chess.js');

const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter((line) => line !== '');
let failures = 0;

function fail(line, why) {
  console.log(`not replayed: ${why}\n  ${line}`);
  ++failures;
}

function replay(line) {
  const [target, movetext] = line.split('\t');
  const fields = target.split(' ');
  const expected = new Chess(target + ' 0 1').fen().split(' ').slice(0, 4);
  const chess = new Chess();
  const seen = new Map();
  const remember = () => {
    const key = chess.fen({ forceEnpassantSquare: true }).split(' ').slice(0, 4).join(' ');
    seen.set(key, (seen.get(key) || 0) + 1);
    return seen.get(key);
  };
  remember();
  const moves = (movetext || '').split(' ').filter((word) => word !== '' && !/^\d+\.$/.test(word));
  for (const san of moves) {
    try {
      chess.move(san, { strict: true });
    } catch (error) {
      return fail(line, `${san} is not legal in ${chess.fen()}`);
    }
    if (Number(chess.fen().split(' ')[4]) >= 150) {
      return fail(line, `150 plies without a capture or a pawn move at ${san}`);
    }
    if (remember() >= 5) {
      return fail(line, `a fivefold repetition at ${san}`);
    }
  }
  const reached = chess.fen().split(' ').slice(0, 4);
  if (reached.join(' ') !== expected.join(' ')) {
    return fail(line, `ends on ${reached.join(' ')}, not ${expected.join(' ')}`);
  }
  if (fields[3] !== '-') {
    const last = chess.history({ verbose: true }).at(-1);
    const passed = last && last.piece === 'p' && Math.abs(Number(last.to[1]) - Number(last.from[1])) === 2 &&
      last.from[0] + String((Number(last.from[1]) + Number(last.to[1])) / 2);
    if (passed !== fields[3]) {
      return fail(line, `the last move does not pass over ${fields[3]}`);
    }
  }
  return undefined;
}

lines.forEach(replay);
console.log(`${lines.length - failures} proof games replayed, ${failures} failed`);
process.exit(failures === 0 && lines.length > 0 ? 0 : 1);

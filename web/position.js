// The position set up on the page's board: men on squares, side to move,
// castling rights and en-passant square, read from and written as a FEN.
// The page's own model of what the user edits; the analysis reads the FEN
// it writes, and says what is wrong with one that does not read.
'use strict';

const wendlePosition = (() => {
  const files = 'abcdefgh';
  const pieceLetters = 'KQRBNPkqrbnp';

  function squareName(index) {
    // index 0 is a8, 63 is h1: the order of a FEN's placement field.
    return files[index % 8] + String(8 - Math.floor(index / 8));
  }

  function squareIndex(name) {
    const file = files.indexOf(name[0]);
    const rank = Number(name[1]);
    return (8 - rank) * 8 + file;
  }

  function empty() {
    return { board: new Array(64).fill(''), side: 'w', castling: '', enPassant: '-' };
  }

  const startFen = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

  // The position of a FEN, or null when its placement field is not one
  // (eight ranks of eight squares, known letters); the other fields take
  // their defaults where missing or unknown.
  function fromFen(text) {
    const fields = text.trim().split(/\s+/);
    const ranks = (fields[0] || '').split('/');
    if (ranks.length !== 8) {
      return null;
    }
    const position = empty();
    for (let rank = 0; rank < 8; rank += 1) {
      let file = 0;
      for (const character of ranks[rank]) {
        if (character >= '1' && character <= '8') {
          file += Number(character);
        } else if (pieceLetters.includes(character)) {
          if (file < 8) {
            position.board[rank * 8 + file] = character;
          }
          file += 1;
        } else {
          return null;
        }
      }
      if (file !== 8) {
        return null;
      }
    }
    position.side = fields[1] === 'b' ? 'b' : 'w';
    const castling = fields[2] || '-';
    position.castling = 'KQkq'.split('').filter((right) => castling.includes(right)).join('');
    const enPassant = fields[3] || '-';
    position.enPassant = /^[a-h][36]$/.test(enPassant) ? enPassant : '-';
    return position;
  }

  function placement(position) {
    const ranks = [];
    for (let rank = 0; rank < 8; rank += 1) {
      let text = '';
      let gap = 0;
      for (let file = 0; file < 8; file += 1) {
        const man = position.board[rank * 8 + file];
        if (man === '') {
          gap += 1;
        } else {
          text += (gap > 0 ? String(gap) : '') + man;
          gap = 0;
        }
      }
      ranks.push(text + (gap > 0 ? String(gap) : ''));
    }
    return ranks.join('/');
  }

  function toFen(position) {
    return [placement(position), position.side, position.castling || '-',
      position.enPassant, '0', '1'].join(' ');
  }

  // The en-passant squares a FEN could name with this side to move: those
  // behind an enemy pawn on its double step's square.
  function enPassantChoices(position) {
    const choices = [];
    const rank = position.side === 'w' ? 6 : 3; // the square's rank
    const pawn = position.side === 'w' ? 'p' : 'P';
    const pawnRank = position.side === 'w' ? 5 : 4;
    for (const file of files) {
      if (position.board[squareIndex(file + pawnRank)] === pawn) {
        choices.push(file + rank);
      }
    }
    return choices;
  }

  return { squareName, squareIndex, empty, fromFen, toFen, placement, enPassantChoices, startFen };
})();

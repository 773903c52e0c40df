#!/usr/bin/env python3
"""Random positions for the capture search's work figures.

Each has one king a side, 0 to 8 pawns a side on ranks 2 to 7, each of the
starting pieces kept with probability 0.6, and now and then up to three
extra pieces. Most are impossible, many only for interplay reasons, which
is what makes the search work hard.

    bench/random_positions.py COUNT SEED > FILE
"""
import random
import sys


def position(rng):
    board = {}
    free = [(f, r) for f in range(8) for r in range(1, 9)]
    rng.shuffle(free)

    def put(piece, ranks=range(1, 9)):
        for index, square in enumerate(free):
            if square[1] in ranks:
                board[square] = piece
                free.pop(index)
                return

    put('K')
    put('k')
    for side in (str.upper, str.lower):
        pawns = rng.randint(0, 8)
        for _ in range(pawns):
            put(side('p'), range(2, 8))
        kept = [p for p in 'qrrbbnn' if rng.random() < 0.6]
        if rng.random() < 0.3:
            kept += [rng.choice('qrbn') for _ in range(rng.randint(0, min(8 - pawns, 3)))]
        for piece in kept:
            put(side(piece))
    ranks = []
    for rank in range(8, 0, -1):
        text, gap = '', 0
        for file in range(8):
            piece = board.get((file, rank))
            if piece is None:
                gap += 1
                continue
            if gap:
                text += str(gap)
                gap = 0
            text += piece
        ranks.append(text + (str(gap) if gap else ''))
    return '/'.join(ranks) + ' w - - 0 1'


def main():
    count, seed = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    for _ in range(count):
        print(position(rng))


if __name__ == '__main__':
    main()

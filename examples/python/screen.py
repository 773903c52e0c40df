"""Screens FEN lines and prints each impossible one with its reasons. Lines
come from the files named, or from standard input; empty lines and lines
that begin with # are passed over, as wendle --batch passes them. A line
that is not a FEN is reported on standard error with its number, and the
screening goes on; the status is then 1.

Run as: python3 screen.py positions.fen, or python3 screen.py < positions.fen"""
import fileinput
import sys
from typing import Iterable

import wendle


def screen(lines: Iterable[str]) -> int:
    """Prints the impossible positions of lines; the count of lines that
    are not FENs."""
    numbered = [(number, line.strip()) for number, line in enumerate(lines, 1)
                if line.strip() and not line.strip().startswith("#")]
    # analyse_many raises FenError in the place of a line that is not a
    # FEN, and goes on with the next.
    results = wendle.analyse_many(fen for _, fen in numbered)
    bad = 0
    for number, fen in numbered:
        try:
            result = next(results)
        except wendle.FenError as error:
            print(f"line {number}: not a FEN: {error}", file=sys.stderr)
            bad += 1
            continue
        if result["impossible"]:
            print(fen, "->", ", ".join(result["reasons"]))
    return bad


if __name__ == "__main__":
    with fileinput.input() as lines:
        sys.exit(1 if screen(lines) else 0)

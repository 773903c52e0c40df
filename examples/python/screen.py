"""Screens FEN lines from standard input and prints each impossible one with
its reasons. Run as: python3 screen.py < positions.fen"""
import sys

import wendle

fens = [line.strip() for line in sys.stdin if line.strip()]
for fen, result in zip(fens, wendle.analyse_many(fens)):
    if result["impossible"]:
        print(fen, "->", ", ".join(result["reasons"]))

try:
    wendle.analyse("8/8/8/8/8/8/8/K5k")
except wendle.FenError as error:
    print("not a FEN:", error)

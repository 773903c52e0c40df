"""Screens a file of FEN lines with Dask's process scheduler: the file read
as a bag of lines in blocks of 1 MiB, each block analysed by analyse_many
on one thread in a worker process of its own, and each impossible position
printed with its reasons, in input order. Blank lines and # comments are
skipped, as wendle --batch skips them; a line that is not a FEN is printed
with the reason. Run as: python3 dask_screen.py positions.fen [WORKERS]"""
import sys

import dask.bag

import wendle


def screen(lines):
    """The lines of one block worth printing: impossible or not a FEN."""
    fens = [line for line in lines if line.strip() and not line.startswith("#")]
    # One thread: the scheduler runs a worker process a core.
    results = wendle.analyse_many(fens, jobs=1)
    found = []
    for fen in fens:
        try:
            result = next(results)
        except wendle.FenError as error:
            found.append(f"{fen.strip()} -> not a FEN: {error}")
            continue
        if result["impossible"]:
            found.append(f"{result['fen']} -> {', '.join(result['reasons'])}")
    return found


def main():
    path = sys.argv[1]
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else None
    lines = dask.bag.read_text(path, blocksize="1MiB")
    found = lines.map_partitions(screen).compute(scheduler="processes",
                                                 num_workers=workers)
    for line in found:
        print(line)


if __name__ == "__main__":
    main()

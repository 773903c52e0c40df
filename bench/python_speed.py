#!/usr/bin/env python3
"""Seconds analyse_many takes over every line of FILE with JOBS threads
(all cores for "all"), the lines read before the clock starts.

    python3 bench/python_speed.py FILE JOBS    (wendle on PYTHONPATH)"""
import sys
import time

import wendle

with open(sys.argv[1], encoding="ascii") as corpus:
    fens = corpus.read().splitlines()
jobs = None if sys.argv[2] == "all" else int(sys.argv[2])
start = time.perf_counter()
for _ in wendle.analyse_many(fens, jobs=jobs):
    pass
print(f"{time.perf_counter() - start:.4f}")

#!/usr/bin/env python3
"""Seconds the module takes over every line of FILE with JOBS threads (all
cores for "all"):

    python3 bench/python_speed.py FILE analyse_many|verdicts|verdicts-file JOBS
        (wendle on PYTHONPATH)

analyse_many and verdicts are timed over their loop alone, the lines read
into a list before the clock starts; verdicts-file times verdicts over the
open file, its lines read as they are asked for, so reading is counted as
the program's own run counts it."""
import sys
import time

import wendle

path, form, jobs_text = sys.argv[1:4]
jobs = None if jobs_text == "all" else int(jobs_text)
if form == "verdicts-file":
    start = time.perf_counter()
    with open(path, encoding="ascii") as lines:
        for _ in wendle.verdicts(lines, jobs=jobs):
            pass
else:
    with open(path, encoding="ascii") as corpus:
        fens = corpus.read().splitlines()
    function = {"analyse_many": wendle.analyse_many, "verdicts": wendle.verdicts}[form]
    start = time.perf_counter()
    for _ in function(fens, jobs=jobs):
        pass
print(f"{time.perf_counter() - start:.4f}")

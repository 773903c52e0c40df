#!/usr/bin/env python3
"""The figures of docs/performance.md against the scripts that make them.

Each figure the page quotes from a script is followed by a marker, an
HTML comment that Markdown does not show, naming it:

    | ... | `bench/batch_cost.sh` | 4,100<!--batch_cost.tsv--> instructions ... |

This reruns the scripts the figures come from, reads each figure from what
its script prints, and compares it with the page's, within a tolerance
set by what the figure is:

- exact: figures of a fixed input and seed (verdicts, positions, states,
  plies, per cents of them), to the decimals the page gives;
- instructions: callgrind's counts and their ratios, 3 % either way (the
  counts move a little with the environment and valgrind's version);
- memory: resident memory, a factor of 1.5 either way;
- timing: times and ratios of times, a factor of 1.5 either way, as the
  load of a shared machine moves them; the check catches a figure that a
  change of the program has made stale, not the machine's noise.

A range on the page (`4 to 7`) must hold the figure, widened by the
tolerance. It fails, naming the figure, when a figure is missing from the
page or quoted in two places with different text, when it is out of
tolerance or its script printed nothing it can be read from, when a marker
names no figure or follows no number, and when a script fails (a bound not
met). A figure without a marker is not checked; the page quotes this
build's figures only, and earlier builds' are in the CHANGELOG.

By default it runs the scripts that take seconds, the runs marked "ci"
(--list shows them), and compares all but the timings; --full runs every
one and compares everything, the runs that are timed one at a time, after
the others: some 20 minutes on the project's build machine, and the census
a quarter of an hour on 14 cores. Timings hold only on a quiet machine.
RUN names limit it to those runs and their figures.

    bench/readme_figures.py [--full] [--build DIR] [--python-build DIR]
        [--shared DIR] [--readme FILE] [--jobs N] [--list] [RUN...]

--readme is the page to check (default docs/performance.md, where the
README's reference puts the figures).

--build is the Release build (default build), --python-build one
configured with -DWENDLE_PYTHON=ON (default build-python), --shared the
folder of the shared data (default ../shared beside the tree). Exit status
0 when every figure compared holds, 1 when one does not, 2 for a usage
error."""
import argparse
import concurrent.futures
import dataclasses
import os
import re
import subprocess
import sys
import time
from typing import Callable, Optional, Sequence

EXACT = "exact"
INSTRUCTIONS = "instructions"
MEMORY = "memory"
TIMING = "timing"

# How far a quoted figure may be from the measured one, as a factor either
# way; exact figures are held to the page's own decimals instead.
FACTORS = {INSTRUCTIONS: 1.03, MEMORY: 1.5, TIMING: 1.5}


@dataclasses.dataclass(frozen=True)
class Run:
    """A command whose output figures are read from. {root}, {build},
    {python_build} and {shared} stand for the folders, {jobs} for --jobs."""
    name: str
    command: tuple[str, ...]
    targets: tuple[str, ...] = ()  # made before any run
    ci: bool = False  # takes seconds: CI runs it
    built_in: str = "build"  # the folder the targets are of


@dataclasses.dataclass(frozen=True)
class Figure:
    """A figure: its marker's name, the run it comes from, a pattern over
    the run's output (multi-line) whose groups make the value, and what it
    is. A time with a unit group is in seconds, and the page gives its
    unit after the marker."""
    name: str
    run: str
    pattern: str
    kind: str
    value: Optional[Callable[[Sequence[str]], float]] = None
    seconds: bool = False

    def measure(self, output: str) -> Optional[float]:
        found = re.search(self.pattern, output, re.MULTILINE)
        if found is None:
            return None
        groups = found.groups()
        if self.seconds:
            return float(groups[0]) * UNITS[groups[1]]
        if self.value is not None:
            return self.value(groups)
        return float(groups[0])


UNITS = {"us": 1e-6, "µs": 1e-6, "ms": 1e-3, "s": 1.0}

RUNS = [
    Run("process_cost", ("bench/process_cost.sh", "{build}/wendle"), ("wendle",), ci=True),
    Run("solver_cost", ("bench/solver_cost.sh", "{build}/wendle"), ("wendle",), ci=True),
    Run("perft", ("bench/perft_speed.sh", "{build}"), ("wendle_perft_speed",), ci=True),
    Run("batch_cost", ("bench/batch_cost.sh", "{build}/wendle"), ("wendle",), ci=True),
    Run("search_work", ("bench/search_work.sh", "{build}"), ("wendle_search_work",), ci=True),
    Run("uniform2k", ("bench/uniform_search.sh", "{build}"), ("wendle_uniform_verdicts",),
        ci=True),
    Run("uniform2k_search", ("bench/uniform_search.sh", "{build}", "tests/data/uniform2k.tsv",
                             "--search-only"), ("wendle_uniform_verdicts",), ci=True),
    Run("batch_memory", ("bench/batch_memory.sh", "{build}/wendle"), ("wendle",), ci=True),
    # chess.js takes some six minutes of CPU time to play the games.
    Run("random_games", ("bench/random_games.sh", "{build}/wendle", "", "9"), ("wendle",)),
    Run("uniform10k", ("bench/uniform_search.sh", "{build}", "{shared}/data/uniform10k.tsv"),
        ("wendle_uniform_verdicts",)),
    Run("proof_games", ("bench/proof_games.sh", "{build}"), ("wendle_proof_game_bench",)),
    Run("batch_scaling", ("bench/batch_scaling.sh", "{build}/wendle"), ("wendle",)),
    Run("hard_scaling", ("bench/hard_scaling.sh", "{build}/wendle"), ("wendle",)),
    Run("hard_scaling10k", ("bench/hard_scaling.sh", "{build}/wendle", "8",
                            "{shared}/data/uniform10k.tsv", "1000"), ("wendle",)),
    Run("python_speed", ("bench/python_speed.sh", "{python_build}"), ("wendle", "wendle_python"),
        built_in="python_build"),
    # A quarter of an hour on 14 cores; it takes --jobs of them.
    Run("census", ("{build}/wendle_census", "{jobs}"), ("wendle_census",)),
]


def group(number: int) -> Callable[[Sequence[str]], float]:
    """The group numbered (from 1), where the figure is not the first."""
    return lambda groups: float(groups[number - 1])


def add(*numbers: int) -> Callable[[Sequence[str]], float]:
    """The sum of the groups numbered (from 1)."""
    return lambda groups: float(sum(int(groups[number - 1]) for number in numbers))


NUMBER = r"([0-9.]+)"
TIME = r"([0-9.]+) (us|ms|s)"
# The verdict tables of bench/uniform_search.sh: a row's counts under the
# reference's impossible, possible and undecided.
ROW = r" +(\d+) +(\d+) +(\d+)\n"
WHOLE_TABLE = (r"^impossible by capture-sequence" + ROW + r"impossible by another reason" + ROW
               + r"possible" + ROW + r"undecided" + ROW)


def times_of(run: str, *which: str) -> list[Figure]:
    """The CPU times of a run of bench/uniform_search.sh, on its line
    "CPU time a line: median T, mean T, 99th percentile T, worst T (line
    N); total T"."""
    labels = {"median": "median", "mean": "mean", "p99": "99th percentile", "worst": "worst",
              "total": "total"}
    return [Figure(f"{run}.{name}", run, r"^CPU time a line.*?[:,;] " + labels[name] + " "
                   + TIME, TIMING, seconds=True) for name in which]


def proof_bucket(low: int, high: str) -> str:
    return (r"^ *" + str(low) + "-" + high + r" +(\d+) +(\d+) +([0-9.]+) +([0-9.]+)"
            r" \(their games ([0-9.]+)\)")


def proof_figures() -> list[Figure]:
    figures = [
        Figure("proof_games.positions", "proof_games", r"^positions (\d+), limit", EXACT),
        Figure("proof_games.found", "proof_games", r"proof game for (\d+) \(", EXACT),
        Figure("proof_games.share", "proof_games", r"proof game for \d+ \(([0-9.]+) %\)", EXACT),
        Figure("proof_games.replayed", "proof_games", r"^(\d+) proof games replayed, 0 failed",
               EXACT),
    ]
    for name, number in (("mean", 1), ("median", 2), ("p99", 4)):
        figures.append(Figure(f"proof_games.{name}", "proof_games",
                              r"^seconds a position: mean ([0-9.]+), median ([0-9.]+), "
                              r"90th ([0-9.]+), 99th ([0-9.]+)", TIMING,
                              value=group(number)))
    buckets = [(1, "10"), (11, "20"), (21, "30"), (31, "50"), (51, "100"), (101, "200"),
               (201, "9999")]
    for low, high in buckets:
        prefix = f"proof_games.plies{high}"
        pattern = proof_bucket(low, high)
        # The page says "all 97 games of at most 10 plies": those proved.
        if low > 1:
            figures.append(Figure(prefix + ".positions", "proof_games", pattern, EXACT))
        figures.append(Figure(prefix + ".proved", "proof_games", pattern, EXACT,
                              value=group(2)))
        if low in (11, 21, 31, 101):
            figures += [Figure(prefix + ".proof", "proof_games", pattern, EXACT,
                               value=group(4)),
                        Figure(prefix + ".game", "proof_games", pattern, EXACT,
                               value=group(5))]
    return figures


def python_ratio(name: str, form: str, jobs: str) -> Figure:
    return Figure(f"python_speed.{name}", "python_speed",
                  r"^" + form + r" +jobs " + jobs + r" .* ratio ([0-9.]+)", TIMING)


CENSUS = [("multisets", "multisets of eight squares"),
          ("differing", "differing from the reference"),
          ("later_sweep", "positions where a sweep after the first did so"),
          ("impossible", r"impossible \(-1\)"),
          ("negated", r"negated totals \(-16 and below\)"),
          ("above", "bound above the exact minimum"),
          ("below", "bound below the exact minimum")]

FIGURES = [
    Figure("process_cost.wendle", "process_cost", r"^wendle: +(\d+) instructions", INSTRUCTIONS),
    Figure("process_cost.floor", "process_cost", r"^floor: +(\d+) instructions", INSTRUCTIONS),
    Figure("process_cost.ratio", "process_cost", r"^ratio: +" + NUMBER, INSTRUCTIONS),
    Figure("solver_cost.g3", "solver_cost", r"^a2 b2 c2 d2 e2 f2 g2 g3 +(\d+) instructions",
           INSTRUCTIONS),
    Figure("solver_cost.h7", "solver_cost", r"^h7 h6 h5 h4 h3 h2 a7 a6 +(\d+) instructions",
           INSTRUCTIONS),
    Figure("perft.nodes", "perft", r"^all +(\d+) nodes", EXACT),
    Figure("perft.node_instructions", "perft", r"^callgrind: \d+ instructions inside perft, (\d+)"
           " a node", INSTRUCTIONS),
    Figure("perft.speed", "perft", r"^all +\d+ nodes +[0-9.]+ s +([0-9.]+) M nodes/s", TIMING),
    *proof_figures(),
    *[Figure(f"census.{name}", "census", r"^" + label + r" +(\d+)$", EXACT)
      for name, label in CENSUS],
    Figure("census.unsound", "census", r"^-1 although an assignment exists +(\d+)\n"
           r"a bound although no assignment exists +(\d+)$", EXACT, value=add(1, 2)),
    Figure("batch_cost.positions", "batch_cost", r"^corpus: (\d+) positions", EXACT),
    Figure("batch_cost.tsv", "batch_cost", r"^tsv: +(\d+) instructions", INSTRUCTIONS),
    Figure("batch_cost.plain", "batch_cost", r"^tsv without the capture search and the last "
           r"move: (\d+) instructions", INSTRUCTIONS),
    Figure("batch_cost.ratio", "batch_cost", r"^tsv: +\d+ instructions a position, ([0-9.]+) "
           "times", INSTRUCTIONS),
    Figure("batch_cost.unretracted", "batch_cost", r"^tsv without taking the last move back: "
           r"(\d+) instructions", INSTRUCTIONS),
    Figure("batch_cost.retraction_ratio", "batch_cost", r"^tsv without taking the last move "
           r"back: \d+ instructions a position, so ([0-9.]+) times", INSTRUCTIONS),
    Figure("batch_cost.json", "batch_cost", r"^json: (\d+) instructions", INSTRUCTIONS),
    Figure("batch_memory.lines", "batch_memory", r"^jobs \d+, JSON: (\d+) lines", EXACT),
    Figure("batch_memory.small", "batch_memory", r"^jobs \d+, JSON: \d+ lines peaked at "
           r"([0-9.]+) MiB", MEMORY),
    Figure("batch_memory.large", "batch_memory", r" lines at ([0-9.]+) MiB$", MEMORY),
]


def search_work_figures() -> list[Figure]:
    figures = []
    for name, file in (("deep", r"deep_play\.fen"), ("random", r"random_positions\.fen")):
        pattern = (file + r": (\d+) positions searched: (\d+) found, (\d+) impossible, (\d+) "
                   r"undecided; states per position: mean ([0-9.]+), worst (\d+)")
        for number, what in enumerate(("searched", "found", "impossible", "undecided", "mean",
                                      "worst"), 1):
            # The page says "all found" of the deep positions.
            if name == "deep" and what in ("impossible", "undecided"):
                continue
            figures.append(Figure(f"search_work.{name}.{what}", "search_work", pattern, EXACT,
                                  value=group(number)))
    return figures


def uniform_figures() -> list[Figure]:
    decided = r"^decided: ([0-9.]+) % \((\d+) undecided\)"
    figures = []
    for run in ("uniform2k", "uniform10k", "uniform2k_search"):
        figures += [Figure(f"{run}.decided", run, decided, EXACT),
                    Figure(f"{run}.undecided", run, decided, EXACT,
                           value=group(2))]
    figures += times_of("uniform2k", "median", "mean", "total")
    figures += times_of("uniform10k", "median", "mean", "p99", "worst", "total")
    figures += times_of("uniform2k_search", "median", "mean", "p99", "worst")
    # The whole analysis's verdicts under the reference's columns.
    for name, cells in (("reference_impossible", (1, 4, 7, 10)), ("capture_sequence", (1,)),
                        ("capture_sequence_possible", (2,)),
                        ("other_reasons", (4,)), ("impossible_undecided", (10,)),
                        ("reference_possible", (2, 5, 8, 11)), ("possible", (8,)),
                        ("other_impossible", (5,)), ("possible_undecided", (11,))):
        figures.append(Figure(f"uniform10k.{name}", "uniform10k", WHOLE_TABLE, EXACT,
                              value=add(*cells)))
    for name in ("found", "none"):
        figures.append(Figure(f"uniform2k_search.{name}", "uniform2k_search",
                              r"^" + name + ROW, EXACT, value=add(1, 2, 3)))
    return figures


def scaling_figures() -> list[Figure]:
    stopped = r"^positions: (\d+) reaching the search \((\d+) of them stopping"
    one = r"^--jobs 1: +([0-9.]+) s"
    many = r"^--jobs 8: +([0-9.]+) s"
    ratio = r"^ratio: ([0-9.]+)"
    inflation = r"inflation ([0-9.]+), so about ([0-9.]+)"
    figures = [
        Figure("batch_scaling.positions", "batch_scaling", r"^positions: (\d+)", EXACT),
        Figure("batch_scaling.ratio", "batch_scaling", ratio, TIMING),
        Figure("batch_scaling.one", "batch_scaling", one, TIMING),
        Figure("batch_scaling.inflation", "batch_scaling", inflation, TIMING),
        Figure("batch_scaling.best", "batch_scaling", inflation, TIMING,
               value=group(2)),
        Figure("hard_scaling.positions", "hard_scaling", stopped, EXACT),
        Figure("hard_scaling.stopped", "hard_scaling", stopped, EXACT,
               value=group(2)),
        Figure("hard_scaling.ratio", "hard_scaling", ratio, TIMING),
        Figure("hard_scaling.one", "hard_scaling", one, TIMING),
        Figure("hard_scaling.inflation", "hard_scaling", inflation, TIMING),
        Figure("hard_scaling10k.positions", "hard_scaling10k", stopped, EXACT),
        Figure("hard_scaling10k.stopped", "hard_scaling10k", stopped, EXACT,
               value=group(2)),
        Figure("hard_scaling10k.ratio", "hard_scaling10k", ratio, TIMING),
        Figure("hard_scaling10k.one", "hard_scaling10k", one, TIMING),
        Figure("hard_scaling10k.many", "hard_scaling10k", many, TIMING),
        Figure("hard_scaling10k.inflation", "hard_scaling10k", inflation, TIMING),
        Figure("hard_scaling10k.best", "hard_scaling10k", inflation, TIMING,
               value=group(2)),
    ]
    return figures


def random_games_figures() -> list[Figure]:
    one = r"^--jobs 1: +([0-9.]+) s"
    many = r"^--jobs 8: +([0-9.]+) s"
    inflation = r"^machine: .*: inflation ([0-9.]+), so about ([0-9.]+) is the best"
    games = r"^positions: (\d+) of (\d+) games \(seeds (\d+) to (\d+)\)"
    counted = (r"^instructions a position, --jobs 1, on \d+ positions: (\d+) with the capture "
               r"search, (\d+) without, ([0-9.]+) times")
    return [
        Figure("random_games.positions", "random_games", games, EXACT),
        Figure("random_games.games", "random_games", games, EXACT,
               value=group(2)),
        Figure("random_games.first_seed", "random_games", games, EXACT,
               value=group(3)),
        Figure("random_games.last_seed", "random_games", games, EXACT,
               value=group(4)),
        Figure("random_games.stopped", "random_games", r"^possible\? \(the search stopped at "
               r"its limit\): (\d+)", EXACT),
        Figure("random_games.searched", "random_games", counted, INSTRUCTIONS),
        Figure("random_games.plain", "random_games", counted, INSTRUCTIONS,
               value=group(2)),
        Figure("random_games.times", "random_games", counted, INSTRUCTIONS,
               value=group(3)),
        Figure("random_games.wall_ratio", "random_games", r"^ratio: ([0-9.]+)", TIMING),
        Figure("random_games.last_ratio", "random_games", r"^ratio: ([0-9.]+)", TIMING),
        Figure("random_games.one", "random_games", one, TIMING),
        Figure("random_games.many", "random_games", many, TIMING),
        Figure("random_games.inflation", "random_games", inflation, TIMING),
        Figure("random_games.best", "random_games", inflation, TIMING,
               value=group(2)),
    ]


def python_figures() -> list[Figure]:
    return [
        Figure("python_speed.positions", "python_speed", r"^positions: (\d+),", EXACT),
        python_ratio("many1", "analyse_many", "1"),
        python_ratio("many2", "analyse_many", "2"),
        python_ratio("many_all", "analyse_many", r"(?!1 |2 )\d+"),
        python_ratio("verdicts1", "verdicts", "1"),
        python_ratio("verdicts8", "verdicts", "8"),
        python_ratio("verdicts_file8", "verdicts-file", "8"),
        Figure("python_speed.inflation", "python_speed", r"inflation ([0-9.]+)", TIMING),
    ]


FIGURES += (search_work_figures() + uniform_figures() + scaling_figures()
            + random_games_figures() + python_figures())

MARKER = re.compile(r"<!--([a-z0-9_.]+)-->")
CODE = re.compile(r"`[^`]*`")
QUOTED = re.compile(r"(\d[\d,]*(?:\.\d+)?)(?: to (\d[\d,]*(?:\.\d+)?))?$")
UNIT = re.compile(r"^ ?(µs|us|ms|s)(?![A-Za-z])")


@dataclasses.dataclass(frozen=True)
class Quote:
    """A figure as the page gives it: its text, the number (or the two
    ends of a range) in seconds for a time, the decimals written and what
    a unit of the last of them is worth, the line."""
    text: str
    low: float
    high: float
    decimals: int
    scale: float
    line: int


def number(text: str) -> float:
    return float(text.replace(",", ""))


def read_quotes(readme: str) -> tuple[dict[str, list[Quote]], list[str]]:
    """Every marked figure of the page, by name, and the faults of
    markers that follow no number."""
    quotes: dict[str, list[Quote]] = {}
    faults = []
    for line_number, text in enumerate(readme.splitlines(), 1):
        # A marker in a code span is an example of one.
        line = CODE.sub(lambda span: " " * len(span.group(0)), text)
        for marker in MARKER.finditer(line):
            name = marker.group(1)
            quoted = QUOTED.search(line[:marker.start()])
            if quoted is None:
                faults.append(f"{name}: the marker on line {line_number} follows no "
                              "number")
                continue
            quote = quoted.group(0)
            low = number(quoted.group(1))
            high = number(quoted.group(2)) if quoted.group(2) else low
            last = quoted.group(2) or quoted.group(1)
            decimals = len(last.split(".")[1]) if "." in last else 0
            scale = 1.0
            unit = UNIT.match(line[marker.end():])
            if unit is not None:
                quote += " " + unit.group(1)
                scale = UNITS[unit.group(1)]
            quotes.setdefault(name, []).append(
                Quote(quote, low * scale, high * scale, decimals, scale, line_number))
    return quotes, faults


def holds(figure: Figure, quote: Quote, measured: float) -> bool:
    if figure.kind == EXACT:
        # Equal to the page's decimals: within half a unit of the last.
        half = 0.5 * 10 ** -quote.decimals * quote.scale * (1 + 1e-9)
        return quote.low - half <= measured <= quote.high + half
    factor = FACTORS[figure.kind]
    return quote.low / factor <= measured <= quote.high * factor


def shown(value: float, figure: Figure) -> str:
    """A measured figure as the page would write it."""
    if figure.seconds:
        for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
            if value >= scale or unit == "µs":
                return f"{value / scale:.3g} {unit}"
    if value == int(value):
        return f"{int(value):,}"
    return f"{value:,.4g}" if value < 1000 else f"{value:,.1f}"


def tolerance(figure: Figure) -> str:
    if figure.kind == EXACT:
        return "exact"
    if figure.kind == INSTRUCTIONS:
        return f"within {round((FACTORS[figure.kind] - 1) * 100)} %"
    return f"within a factor of {FACTORS[figure.kind]}"


def compare(figures: Sequence[Figure], quotes: dict[str, list[Quote]],
            outputs: dict[str, str]) -> tuple[list[str], list[str]]:
    """Passes and faults, one line each, of the figures whose runs have an
    output."""
    passes, faults = [], []
    for figure in figures:
        if figure.run not in outputs:
            continue
        given = quotes.get(figure.name, [])
        if not given:
            continue  # a missing figure is reported by missing()
        measured = figure.measure(outputs[figure.run])
        if measured is None:
            faults.append(f"{figure.name}: the output of {figure.run} gives no figure for it")
            continue
        for quote in given:
            verdict = (f"{figure.name}: quoted {quote.text} (line {quote.line}), measured "
                       f"{shown(measured, figure)}, {tolerance(figure)}")
            (passes if holds(figure, quote, measured) else faults).append(verdict)
    return passes, faults


def missing(figures: Sequence[Figure], quotes: dict[str, list[Quote]],
            every_run: bool) -> list[str]:
    """Faults of the page's marking: a figure not quoted, one quoted in
    two places with different text, and (when every run is checked) a
    marker that names no figure."""
    faults = []
    known = {figure.name for figure in FIGURES}
    for figure in figures:
        given = quotes.get(figure.name, [])
        if not given:
            faults.append(f"{figure.name}: not on the page (no number followed by "
                          f"<!--{figure.name}-->)")
        elif len({quote.text for quote in given}) > 1:
            faults.append(f"{figure.name}: quoted differently on the page: "
                          + ", ".join(f"{quote.text} (line {quote.line})" for quote in given))
    if every_run:
        for name in sorted(set(quotes) - known):
            faults.append(f"{name}: a marker (line {quotes[name][0].line}) that names "
                          "no figure this check knows")
    return faults


def expand(text: str, folders: dict[str, str]) -> str:
    for key, folder in folders.items():
        text = text.replace("{" + key + "}", folder)
    return text


@dataclasses.dataclass(frozen=True)
class Ran:
    stdout: str
    stderr: str
    status: int
    seconds: float


def run_one(run: Run, root: str, folders: dict[str, str]) -> Ran:
    command = [expand(word, folders) for word in run.command]
    began = time.monotonic()
    finished = subprocess.run(command, cwd=root, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, check=False)
    return Ran(finished.stdout, finished.stderr, finished.returncode,
               time.monotonic() - began)


def arguments(argv: Sequence[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        prog="readme_figures.py",
        description="Reruns the scripts the figures of docs/performance.md come from and "
        "compares them.")
    parser.add_argument("--full", action="store_true", help="every run, timings included")
    parser.add_argument("--build", default="build", help="the Release build (default build)")
    parser.add_argument("--python-build", default="build-python",
                        help="a build with -DWENDLE_PYTHON=ON (default build-python)")
    parser.add_argument("--shared", help="the shared data's folder (default ../shared)")
    parser.add_argument("--readme", help="the page to check (default docs/performance.md)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="runs at once, but for those timed (default: the cores)")
    parser.add_argument("--list", action="store_true", help="list the runs and figures")
    parser.add_argument("runs", nargs="*", metavar="RUN", help="only these runs")
    chosen = parser.parse_args(argv)
    names = {run.name for run in RUNS}
    unknown = [name for name in chosen.runs if name not in names]
    if unknown:
        parser.error(f"no run named {', '.join(unknown)} (runs: {', '.join(sorted(names))})")
    if chosen.jobs < 1:
        parser.error("--jobs must be at least 1")
    return chosen


def list_figures() -> None:
    for run in RUNS:
        mode = "ci" if run.ci else "full"
        print(f"{run.name} ({mode}): {' '.join(run.command)}")
        for figure in FIGURES:
            if figure.run == run.name:
                print(f"  {figure.name} ({tolerance(figure)})")


def main(argv: Sequence[str]) -> int:
    chosen = arguments(argv)
    if chosen.list:
        list_figures()
        return 0
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders = {"root": root,
               "build": os.path.abspath(chosen.build),
               "python_build": os.path.abspath(chosen.python_build),
               "shared": os.path.abspath(chosen.shared or os.path.join(root, "..", "shared")),
               "jobs": str(chosen.jobs)}
    readme_path = chosen.readme or os.path.join(root, "docs", "performance.md")
    with open(readme_path, encoding="utf-8") as readme:
        quotes, faults = read_quotes(readme.read())
    print(f"readme_figures: the figures of {readme_path}", flush=True)

    named = [run for run in RUNS if not chosen.runs or run.name in chosen.runs]
    figures = [figure for figure in FIGURES if any(figure.run == run.name for run in named)]
    faults += missing(figures, quotes, every_run=not chosen.runs)
    selected = [run for run in named if chosen.full or chosen.runs or run.ci]
    # Times only with --full, each run that measures them alone.
    compared = [figure for figure in figures if chosen.full or figure.kind != TIMING]
    timed = {figure.run for figure in compared if figure.kind == TIMING}
    for built_in in sorted({run.built_in for run in selected}):
        targets = sorted({target for run in selected if run.built_in == built_in
                          for target in run.targets})
        print(f"readme_figures: building {' '.join(targets)} in {folders[built_in]}", flush=True)
        built = subprocess.run(["cmake", "--build", folders[built_in], "-j", str(chosen.jobs),
                                "--target", *targets], stdout=subprocess.DEVNULL, check=False)
        if built.returncode != 0:
            print(f"readme_figures: cannot build {' '.join(targets)} in {folders[built_in]}",
                  file=sys.stderr)
            return 1

    outputs: dict[str, str] = {}

    def finished(run: Run, ran: Ran) -> None:
        print(f"== {run.name}: {' '.join(run.command)} (status {ran.status}, "
              f"{ran.seconds:.1f} s)\n{ran.stdout}{ran.stderr}", end="", flush=True)
        outputs[run.name] = ran.stdout
        if ran.status != 0:
            faults.append(f"{run.name}: {run.command[0]} failed with status {ran.status}")

    with concurrent.futures.ThreadPoolExecutor(max_workers=chosen.jobs) as pool:
        started = {pool.submit(run_one, run, root, folders): run
                   for run in selected if run.name not in timed}
        for future in concurrent.futures.as_completed(started):
            finished(started[future], future.result())
    for run in selected:
        if run.name in timed:
            finished(run, run_one(run, root, folders))

    passes, wrong = compare(compared, quotes, outputs)
    faults += wrong
    for line in passes:
        print(f"ok    {line}")
    for line in faults:
        print(f"FAIL  {line}")
    left = [run.name for run in named if run not in selected]
    untried = sum(1 for figure in figures if figure.run in outputs and figure not in compared)
    unchecked = ([f"{untried} timings"] if untried else []) + (
        [f"the runs {', '.join(left)}"] if left else [])
    print(f"readme_figures: {len(passes)} figures hold, {len(faults)} faults"
          + (f"; {' and '.join(unchecked)} left to --full" if unchecked else ""))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

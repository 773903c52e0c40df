#!/usr/bin/env python3
"""Self-test of bench/readme_figures.py: a page whose figure is wrong,
missing, quoted twice or marked in vain must fail, naming the figure, and
one whose figures hold must pass; tolerances are those it states.

    tests/readme_figures_test.py [BUILD_DIR]

With BUILD_DIR (a Release build with the program), the check also runs as
a program on docs/performance.md and on copies of it with one figure
changed, over the run that takes least (bench/solver_cost.sh)."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHECK = os.path.join(ROOT, "bench", "readme_figures.py")
# The check is a script in bench/, imported from there, leaving no cache.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(CHECK))
import readme_figures as figures  # noqa: E402
# The page of figures the check reads by default.
PAGE = os.path.join(ROOT, "docs", "performance.md")
# The build directory, the one argument when run as a program.
BUILD = os.path.abspath(sys.argv[1]) if __name__ == "__main__" and len(sys.argv) > 1 else None

F = figures.Figure
TABLE = [
    F("demo.count", "demo", r"^found (\d+) of", figures.EXACT),
    F("demo.share", "demo", r"^share ([0-9.]+) %", figures.EXACT),
    F("demo.instructions", "demo", r"^cost (\d+) instructions", figures.INSTRUCTIONS),
    F("demo.ratio", "demo", r"^ratio ([0-9.]+)", figures.TIMING),
    F("demo.mean", "demo", r"^mean ([0-9.]+) (us|ms|s)", figures.TIMING, seconds=True),
]
OUTPUT = """found 314 of 1000
share 31.44 %
cost 4099 instructions
ratio 5.2
mean 7.09 ms
"""
SAMPLE = """| measurement | how | result |
|---|---|---|
| demo | `bench/demo.sh` | 314<!--demo.count--> (31.4<!--demo.share--> %), 4,100<!--demo.instructions--> instructions |

Wall time ratio 4 to 7<!--demo.ratio-->, mean 7.1<!--demo.mean--> ms.
"""


def check(readme, output=OUTPUT):
    """The faults of the table against a page and one run's output."""
    quotes, faults = figures.read_quotes(readme)
    faults += figures.missing(TABLE, quotes, every_run=False)
    _, wrong = figures.compare(TABLE, quotes, {"demo": output})
    return faults + wrong


class ComparisonTest(unittest.TestCase):
    def test_figures_that_hold_pass(self):
        self.assertEqual(check(SAMPLE), [])

    def test_each_fault_fails_naming_the_figure(self):
        cases = [
            ("a count off by one", "314<!--demo.count-->", "315<!--demo.count-->",
             "demo.count: quoted 315"),
            ("a per cent to its decimals", "31.4<!--demo.share-->", "31.5<!--demo.share-->",
             "demo.share: quoted 31.5"),
            ("instructions 4 % off", "4,100<!--demo.instructions-->",
             "4,270<!--demo.instructions-->", "demo.instructions: quoted 4,270"),
            ("a ratio outside its widened range", "4 to 7<!--demo.ratio-->",
             "1 to 3<!--demo.ratio-->", "demo.ratio: quoted 1 to 3"),
            ("a time in the wrong unit", "7.1<!--demo.mean--> ms", "7.1<!--demo.mean--> s",
             "demo.mean: quoted 7.1 s"),
            ("a figure whose marker is gone", "314<!--demo.count-->", "314",
             "demo.count: not on the page"),
            ("a marker after no number", "314<!--demo.count-->", "314 <!--demo.count-->",
             "demo.count: the marker on line 3 follows no number"),
            ("a marker in a code span is an example", "314<!--demo.count-->",
             "`314<!--demo.count-->`", "demo.count: not on the page"),
            ("a figure quoted twice, differently", "mean 7.1", "31.5<!--demo.share--> mean 7.1",
             "demo.share: quoted differently on the page: 31.4 (line 3), 31.5 (line 5)"),
        ]
        for what, old, new, fault in cases:
            with self.subTest(what):
                readme = SAMPLE.replace(old, new, 1)
                self.assertNotEqual(readme, SAMPLE)
                faults = check(readme)
                self.assertTrue(any(line.startswith(fault) for line in faults), faults)

    def test_tolerances_are_those_stated(self):
        cases = [
            ("instructions 2.9 % above", "4,100<!--demo.instructions-->",
             "4,218<!--demo.instructions-->", True),
            ("instructions 3.1 % above", "4,100<!--demo.instructions-->",
             "4,227<!--demo.instructions-->", False),
            ("a count rounded to the page's decimals", "31.4<!--demo.share-->",
             "31<!--demo.share-->", True),
            ("a time 1.4 times the measured", "7.1<!--demo.mean--> ms",
             "9.9<!--demo.mean--> ms", True),
            ("a time 1.6 times the measured", "7.1<!--demo.mean--> ms",
             "11.4<!--demo.mean--> ms", False),
            ("the same time in another unit", "7.1<!--demo.mean--> ms",
             "7100<!--demo.mean--> µs", True),
            ("a ratio inside a range widened by 1.5", "4 to 7<!--demo.ratio-->",
             "1 to 3.5<!--demo.ratio-->", True),
            ("a ratio outside a range widened by 1.5", "4 to 7<!--demo.ratio-->",
             "1 to 3.4<!--demo.ratio-->", False),
        ]
        for what, old, new, passes in cases:
            with self.subTest(what):
                self.assertEqual(check(SAMPLE.replace(old, new, 1)) == [], passes)

    def test_output_without_the_figure_fails_naming_it(self):
        faults = check(SAMPLE, OUTPUT.replace("cost 4099", "cost unknown"))
        self.assertEqual(faults, ["demo.instructions: the output of demo gives no figure for it"])

    def test_a_marker_that_names_no_figure_fails_when_every_run_is_checked(self):
        quotes, _ = figures.read_quotes("3<!--no.such--> positions\n")
        faults = figures.missing([], quotes, every_run=True)
        self.assertEqual(len(faults), 1)
        self.assertIn("no.such: a marker (line 1) that names no figure", faults[0])

    def test_every_figure_is_read_from_what_its_script_prints(self):
        # Outputs the scripts printed once: a pattern that no longer fits
        # would otherwise be found only by a run of --full.
        outputs = {}
        with open(os.path.join(ROOT, "tests", "readme_figure_outputs.txt"),
                  encoding="utf-8") as recorded:
            for line in recorded:
                if line.startswith("== "):
                    run = line[3:].strip()
                    outputs[run] = ""
                elif not line.startswith("#"):
                    outputs[run] += line
        self.assertEqual(set(outputs), {run.name for run in figures.RUNS})
        for figure in figures.FIGURES:
            with self.subTest(figure.name):
                self.assertIsNotNone(figure.measure(outputs[figure.run]))

    def test_every_figure_of_the_table_is_on_the_page(self):
        with open(PAGE, encoding="utf-8") as readme:
            quotes, faults = figures.read_quotes(readme.read())
        self.assertEqual(faults + figures.missing(figures.FIGURES, quotes, every_run=True), [])
        runs = {run.name for run in figures.RUNS}
        self.assertEqual({figure.run for figure in figures.FIGURES} - runs, set())
        self.assertEqual(len({figure.name for figure in figures.FIGURES}),
                         len(figures.FIGURES))


@unittest.skipIf(BUILD is None, "no build directory given")
class ProgramTest(unittest.TestCase):
    """The check as CI runs it, over one cheap run."""

    def run_check(self, readme_text):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "performance.md")
            with open(path, "w", encoding="utf-8") as readme:
                readme.write(readme_text)
            return subprocess.run([sys.executable, CHECK, "--build", BUILD, "--readme", path,
                                   "solver_cost"], capture_output=True, text=True, check=False)

    def test_the_page_passes_and_a_changed_figure_fails(self):
        with open(PAGE, encoding="utf-8") as readme:
            text = readme.read()
        marker = "<!--solver_cost.g3-->"
        self.assertIn(marker, text)
        passed = self.run_check(text)
        self.assertEqual(passed.returncode, 0, passed.stdout + passed.stderr)
        self.assertIn("ok    solver_cost.g3:", passed.stdout)
        before = text[:text.index(marker)]
        figure = before[before.rindex(" ") + 1:]
        cases = [("wrong", before[:-len(figure)] + "9,999" + text[len(before):],
                  "FAIL  solver_cost.g3: quoted 9,999"),
                 ("missing", text.replace(marker, ""), "FAIL  solver_cost.g3: not on the page")]
        for what, changed, fault in cases:
            with self.subTest(what):
                failed = self.run_check(changed)
                self.assertEqual(failed.returncode, 1, failed.stdout + failed.stderr)
                self.assertIn(fault, failed.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

"""The Python module against the program: the same positions as the C++
verdict table (tests/verdict_cases.tsv), the dict equal to the JSON of
`wendle --fen FEN --json`, a bad FEN for each field, and analyse_many in
order on several threads."""
import gc
import json
import os
import subprocess
import time
import unittest

import wendle

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.environ.get("WENDLE_PROGRAM", "wendle")


def verdict_cases():
    with open(os.path.join(HERE, "..", "verdict_cases.tsv"), encoding="ascii") as table:
        for line in table:
            if line.strip() and not line.startswith("#"):
                what, fen, reasons = line.rstrip("\n").split("\t")
                yield what, fen, [] if reasons == "-" else reasons.split(",")


def program_json(fen):
    run = subprocess.run([PROGRAM, "--fen", fen, "--json"],
                         capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


def threads():
    return len(os.listdir("/proc/self/task"))


def threads_after_joining(expected):
    """The thread count, given a second to fall to what is expected:
    threads just joined may take a moment to leave /proc."""
    for _ in range(100):
        count = threads()
        if count <= expected:
            break
        time.sleep(0.01)
    return count


class Board:
    """Stands for a python-chess Board: all the module asks is fen()."""

    def __init__(self, fen):
        self._fen = fen

    def fen(self):
        return self._fen


class AnalyseTest(unittest.TestCase):
    def test_verdicts_and_the_json_object(self):
        for what, fen, reasons in verdict_cases():
            with self.subTest(what):
                result = wendle.analyse(fen)
                self.assertEqual(result["reasons"], reasons)
                self.assertEqual(result["impossible"], bool(reasons))
                self.assertEqual(result, program_json(fen))

    def test_an_object_with_a_fen_method(self):
        fen = "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w"
        self.assertEqual(wendle.analyse(Board(fen)), wendle.analyse(fen))

    def test_the_fen_is_a_plain_str_for_a_str_of_a_subclass(self):
        class Text(str):
            pass

        fen = Text("8/8/8/8/8/8/8/K6k w - -")
        self.assertIs(type(wendle.analyse(fen)["fen"]), str)
        self.assertIs(type(next(wendle.analyse_many([fen]))["fen"]), str)

    def test_a_bad_fen_names_its_field(self):
        start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"
        cases = [
            ("", "placement field: missing, the FEN is empty"),
            ("8/8/8/8/8/8/8", "placement field: 7 ranks, not 8"),
            ("8/8/8/8/8/8/8/K5k", "placement field, rank 1: 7 files, not 8"),
            ("x7/8/8/8/8/8/8/8", "placement field, rank 8: 'x' is not"),
            (start + " x", "side-to-move field"),
            (start + " w KK", "castling field"),
            (start + " w - e4", "en-passant field"),
            (start + " w - - -1 1", "half-move clock"),
            (start + " w - - 0 -1", "full-move clock"),
        ]
        for fen, message in cases:
            with self.subTest(fen=fen):
                with self.assertRaises(wendle.FenError) as raised:
                    wendle.analyse(fen)
                self.assertIn(message, str(raised.exception))
                self.assertIsInstance(raised.exception, ValueError)

    def test_input_that_is_not_text_raises_fen_error_only(self):
        # "\ud800" is a str with no UTF-8 form.
        class FenAttribute:
            fen = "8/8/8/8/8/8/8/K6k"

        for thing in (None, 42, b"8/8/8/8/8/8/8/K6k", Board(None), "\ud800",
                      FenAttribute()):
            with self.subTest(thing=repr(thing)):
                with self.assertRaises(wendle.FenError):
                    wendle.analyse(thing)


class AnalyseManyTest(unittest.TestCase):
    def test_results_come_in_input_order_on_any_number_of_threads(self):
        fens = [fen for _, fen, _ in verdict_cases()] * 300
        one_by_one = [wendle.analyse(fen) for fen in fens]
        for jobs in (1, 3, 8, None):
            with self.subTest(jobs=jobs):
                self.assertEqual(list(wendle.analyse_many(fens, jobs=jobs)), one_by_one)

    def test_the_results_type_is_made_only_by_analyse_many(self):
        with self.assertRaises(TypeError):
            type(wendle.analyse_many([]))()

    def test_more_jobs_than_the_program_allows_are_refused(self):
        with self.assertRaises(ValueError):
            wendle.analyse_many(["8/8/8/8/8/8/8/K6k"], jobs=513)
        self.assertEqual(len(list(wendle.analyse_many(["8/8/8/8/8/8/8/K6k"], jobs=512))), 1)

    def test_any_iterable_and_boards(self):
        fens = ["8/8/8/8/8/8/8/K6k", "4k3/8/8/8/8/P7/PP6/4K3 w"]
        results = list(wendle.analyse_many(Board(fen) for fen in fens))
        self.assertEqual(results, [wendle.analyse(fen) for fen in fens])
        self.assertEqual(list(wendle.analyse_many([])), [])

    def test_a_bad_fen_raises_in_its_place(self):
        results = wendle.analyse_many(["8/8/8/8/8/8/8/K6k", "8/8", "\ud800", 7,
                                       "8/8/8/8/8/8/8/K6k"])
        self.assertEqual(next(results)["fen"], "8/8/8/8/8/8/8/K6k w - -")
        for _ in range(3):
            with self.assertRaises(wendle.FenError):
                next(results)
        self.assertEqual(next(results)["fen"], "8/8/8/8/8/8/8/K6k w - -")
        self.assertEqual(list(results), [])

    def test_an_error_the_input_raises_comes_after_the_results_before_it(self):
        fens = [fen for _, fen, _ in verdict_cases()] * 40

        def failing_source():
            yield from fens
            raise KeyError("the source failed")

        results = wendle.analyse_many(failing_source(), jobs=3)
        self.assertEqual([next(results) for _ in fens], [wendle.analyse(fen) for fen in fens])
        with self.assertRaises(KeyError):
            next(results)
        self.assertEqual(list(results), [])

    def test_an_error_a_fen_method_raises_comes_in_its_place(self):
        class Broken:
            def fen(self):
                raise KeyError("no board")

        results = wendle.analyse_many([Board("8/8/8/8/8/8/8/K6k"), Broken(),
                                       Board("8/8/8/8/8/8/8/K6k")])
        self.assertFalse(next(results)["impossible"])
        with self.assertRaises(KeyError):
            next(results)
        self.assertFalse(next(results)["impossible"])

    def test_results_asked_for_while_one_is_being_made_are_refused(self):
        # The source asks the results for the next one while they are
        # taking positions from it: refused, as a generator refuses.
        def reentering_source():
            yield "8/8/8/8/8/8/8/K6k"
            next(results)

        results = wendle.analyse_many(reentering_source())
        self.assertFalse(next(results)["impossible"])
        with self.assertRaises(ValueError):
            next(results)

    def test_results_in_a_reference_cycle_are_collected_with_their_threads(self):
        fens = [fen for _, fen, _ in verdict_cases()] * 200

        class Screen:
            def positions(self):
                yield from fens

        gc.collect()  # results other tests left in cycles, and their threads
        before = threads()
        screen = Screen()
        # The results hold the generator, which holds the screen.
        screen.results = wendle.analyse_many(screen.positions(), jobs=4)
        self.assertEqual(next(screen.results), wendle.analyse(fens[0]))
        self.assertGreater(threads(), before)
        del screen
        gc.collect()
        self.assertEqual(threads_after_joining(before), before)

    def test_results_let_their_threads_go_at_the_end(self):
        gc.collect()
        before = threads()
        results = wendle.analyse_many(["8/8/8/8/8/8/8/K6k"] * 5000, jobs=4)
        self.assertEqual(len(list(results)), 5000)
        self.assertEqual(threads_after_joining(before), before)
        self.assertEqual(list(results), [])

    def test_results_dropped_while_the_next_block_is_analysed(self):
        fens = [fen for _, fen, _ in verdict_cases()] * 2000
        for jobs in (1, 4):
            results = wendle.analyse_many(fens, jobs=jobs)
            self.assertEqual(next(results), wendle.analyse(fens[0]))
            del results
        self.assertEqual(wendle.analyse(fens[1]), program_json(fens[1]))


if __name__ == "__main__":
    unittest.main()

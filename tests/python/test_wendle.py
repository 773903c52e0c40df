"""The Python package against the program: the same positions as the C++
verdict table (tests/verdict_cases.tsv), the dict equal to the JSON of
`wendle --fen FEN --json` under each of the search options, a bad FEN for
each field, analyse_many in order on several threads, verdicts against
the program's batch verdicts, the functions in other processes, the type
stub against the functions, and python -m wendle against the program."""
import ast
import functools
import gc
import inspect
import json
import multiprocessing
import os
import pickle
import subprocess
import sys
import tempfile
import time
import unittest

import wendle

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.environ.get("WENDLE_PROGRAM", "wendle")

# The keywords the functions take, each beside the program's options that
# mean the same; a search limit of 1 leaves every search undecided.
SEARCH_OPTIONS = [
    ({}, []),
    ({"capture_search": False}, ["--no-capture-search"]),
    ({"retractions": False}, ["--no-retractions"]),
    ({"search_limit": 1}, ["--search-limit", "1"]),
    ({"search_limit": 1, "retractions": False, "capture_search": True},
     ["--search-limit", "1", "--no-retractions"]),
    ({"always_search": True}, ["--always-search"]),
    ({"always_search": False, "retractions": False}, ["--no-retractions"]),
]

# Each function's switches: True or False alone.
SWITCHES = {
    "analyse": ["capture_search", "retractions", "always_search", "explain"],
    "analyse_many": ["capture_search", "retractions", "always_search"],
    "verdicts": ["capture_search", "retractions", "always_search"],
    "prove": ["capture_search", "retractions", "always_search"],
}


def verdict_cases(proving=False):
    """The table's cases with the reasons the analysis finds; the rank check
    of the capture sequences runs only with a proof-game search (proving)."""
    with open(os.path.join(HERE, "..", "verdict_cases.tsv"), encoding="ascii") as table:
        for line in table:
            if line.strip() and not line.startswith("#"):
                what, fen, reasons = line.rstrip("\n").split("\t")
                codes = [] if reasons == "-" else reasons.split(",")
                yield what, fen, [code for code in codes
                                  if proving or code != "capture-ranks"]


def program_json(fen, options=()):
    run = subprocess.run([PROGRAM, "--fen", fen, "--json", *options],
                         capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


def program_batch_json(lines, options=()):
    """The program's --batch --format=json objects for lines, one a line."""
    run = subprocess.run([PROGRAM, "--batch", "--format=json", *options],
                         input="".join(line + "\n" for line in lines),
                         capture_output=True, text=True, check=False)
    assert run.returncode in (0, 1), run.stderr
    return [json.loads(line) for line in run.stdout.splitlines()]


def expected_verdict(batch_object):
    """The Verdict that one of the program's batch JSON objects stands for."""
    if "error" in batch_object:
        return wendle.Verdict.ERROR
    verdict = wendle.Verdict.POSSIBLE
    for code in batch_object["reasons"]:
        verdict |= wendle.Verdict[code.upper().replace("-", "_")]
    if batch_object.get("undecided"):
        verdict |= wendle.Verdict.UNDECIDED
    return verdict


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

    def test_each_search_keyword_does_what_the_program_option_does(self):
        cases = list(verdict_cases())
        for keywords, options in SEARCH_OPTIONS:
            with self.subTest(keywords=keywords):
                fens = [fen for _, fen, _ in cases]
                expected = [program_json(fen, options) for fen in fens]
                self.assertEqual([wendle.analyse(fen, **keywords) for fen in fens], expected)
                self.assertEqual(list(wendle.analyse_many(fens, jobs=2, **keywords)), expected)

    def test_explain_gives_the_programs_explanation(self):
        cases = [(fen, []) for _, fen, _ in verdict_cases()] + [
            ("rnbqk1n1/p1p3p1/3p1p2/6N1/pP2pP2/N1PP4/R3P3/2BK1B2 w q -", []),
            ("rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1",
             ["--search-limit", "1000"]),
            ("rnbq1bnr/pppp1ppp/8/8/4P3/3kp3/PPPP1PPP/RNBQKBNR b KQ - 0 1", []),
        ]
        keywords = {(): {}, ("--search-limit", "1000"): {"search_limit": 1000}}
        for fen, options in cases:
            with self.subTest(fen=fen):
                given = keywords[tuple(options)]
                explained = wendle.analyse(fen, explain=True, **given)
                self.assertEqual(explained, program_json(fen, ["--explain", *options]))
                del explained["explanation"]
                self.assertEqual(explained, wendle.analyse(fen, **given))
        sentences = wendle.analyse("4k3/8/8/8/P7/PPPPPPPP/8/4K3 w - -", explain=True)
        self.assertEqual(
            [(r["code"], r.get("side")) for r in sentences["explanation"]["reasons"]],
            [("promotions", "white"), ("pawn-structure", "white")])
        self.assertNotIn("explanation", wendle.analyse("8/8/8/8/8/8/8/K6k", explain=False))

    def test_switches_take_bools_alone(self):
        fen = "8/8/8/8/8/8/8/K6k"
        for name, switches in SWITCHES.items():
            function = getattr(wendle, name)
            call = (lambda f: (lambda **k: f(fen, **k))) if name in ("analyse", "prove") \
                else (lambda f: (lambda **k: list(f([fen], jobs=1, **k))))
            call = call(function)
            for switch in switches:
                for value in ("false", "", 0, 1, None, 1.0):
                    with self.subTest(function=name, switch=switch, value=value):
                        with self.assertRaises(TypeError) as raised:
                            call(**{switch: value})
                        self.assertEqual(
                            str(raised.exception),
                            f"{name}: {switch} must be a bool, not {type(value).__name__}")
                for value in (True, False):
                    call(**{switch: value})

    def test_blanks_and_line_ends_after_the_fen_are_read_as_batch_reads_them(self):
        fen = "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w - - 0 1"
        for ending in ("\n", "\r\n", " ", "\t", "  \t\r\n"):
            with self.subTest(ending=repr(ending)):
                self.assertEqual(wendle.analyse(fen + ending), wendle.analyse(fen))
                self.assertEqual(wendle.analyse(Board(fen + ending)), wendle.analyse(fen))

    def test_a_file_read_line_by_line_gives_the_results_of_batch(self):
        lines = [fen for _, fen, _ in verdict_cases()]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "positions.fen")
            # Line ends of both kinds, blanks after some fields, and no line
            # end after the last line.
            with open(path, "w", encoding="ascii", newline="") as out:
                for index, fen in enumerate(lines):
                    ending = ("\n", "\r\n", " \t\n")[index % 3]
                    out.write(fen + (ending if index + 1 < len(lines) else ""))
            expected = program_batch_json(lines)
            for item in expected:
                del item["line"]
            with open(path, encoding="ascii") as text:
                self.assertEqual(list(wendle.analyse_many(text)), expected)
            with open(path, encoding="ascii", newline="") as text:
                self.assertEqual(list(wendle.analyse_many(text)), expected)
            # Binary mode, as --batch reads a file: the same results.
            with open(path, "rb") as binary:
                self.assertEqual(list(wendle.analyse_many(binary)), expected)
            with open(path, "rb") as binary:
                self.assertEqual(list(wendle.verdicts(binary)),
                                 [expected_verdict(item) for item in program_batch_json(lines)])

    def test_bytes_read_as_the_str_of_the_same_text(self):
        fen = "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w - - 0 1"
        for text in (fen, fen + " \r\n", "8/8/8/8/8/8/8/K5k", "\u00e97/8/8/8/8/8/8/8",
                     fen + " x"):
            for given in (text.encode(), bytearray(text.encode())):
                with self.subTest(given=given):
                    try:
                        expected = wendle.analyse(text)
                    except wendle.FenError as error:
                        with self.assertRaises(wendle.FenError) as raised:
                            wendle.analyse(given)
                        self.assertEqual(str(raised.exception), str(error))
                        continue
                    result = wendle.analyse(given)
                    self.assertEqual(result, expected)
                    self.assertIs(type(result["fen"]), str)
        # A byte no FEN holds, and no UTF-8 either, is named.
        with self.assertRaises(wendle.FenError) as raised:
            wendle.analyse(b"\xff7/8/8/8/8/8/8/8")
        self.assertIn("byte 0xff", str(raised.exception))

    def test_arguments_out_of_range_or_of_the_wrong_kind_are_refused(self):
        fen = "8/8/8/8/8/8/8/K6k"
        huge = 10 ** 400
        cases = [
            ({"search_limit": 0}, ValueError, "search_limit must be a whole number from 1 to "),
            ({"search_limit": -3}, ValueError, "not -3"),
            ({"search_limit": 10 ** 12 + 1}, ValueError, "not 1000000000001"),
            ({"search_limit": huge}, ValueError, "not a number that large"),
            ({"search_limit": 2.5}, TypeError, "search_limit must be an int, not float"),
            ({"search_limit": True}, TypeError, "not bool"),
            ({"search_limit": None}, TypeError, "not NoneType"),
            ({"depth": 3}, TypeError, "depth"),
        ]
        for keywords, error, message in cases:
            with self.subTest(keywords=keywords):
                with self.assertRaises(error) as raised:
                    wendle.analyse(fen, **keywords)
                self.assertIn(message, str(raised.exception))
                self.assertLess(len(str(raised.exception)), 200)
        with self.assertRaises(TypeError):
            wendle.analyse(fen, 5)  # the keywords are keywords only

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

        for thing in (None, 42, memoryview(b"8/8/8/8/8/8/8/K6k"), Board(None),
                      "\ud800", FenAttribute()):
            with self.subTest(thing=repr(thing)):
                with self.assertRaises(wendle.FenError):
                    wendle.analyse(thing)


class ProveTest(unittest.TestCase):
    def test_the_programs_verdict_and_game(self):
        cases = [
            # A game; an impossible position, not searched; a limit that
            # stops the search; a bad castling right.
            ("rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq -", 20000000),
            ("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq -", 20000000),
            ("rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w", 20000000),
            ("4k3/8/8/8/8/8/8/4K3 w - -", 100),
        ]
        for fen, limit in cases:
            with self.subTest(fen=fen):
                proved = wendle.prove(fen, limit=limit)
                self.assertEqual(proved, program_json(
                    fen, ["--prove", "--proof-limit", str(limit)]))
                self.assertEqual(proved["legal"], proved["proof_game"] is not None)
        self.assertTrue(wendle.prove(cases[0][0])["legal"])

    def test_the_rank_check_runs_with_the_search(self):
        ranked = [(what, fen, reasons) for what, fen, reasons in verdict_cases(True)
                  if "capture-ranks" in reasons]
        self.assertTrue(ranked)
        for what, fen, reasons in ranked:
            with self.subTest(what):
                proved = wendle.prove(fen, limit=1000)
                self.assertEqual(proved["reasons"], reasons)
                self.assertEqual(proved, program_json(fen, ["--prove", "--proof-limit", "1000"]))
                self.assertNotIn("capture-ranks", wendle.analyse(fen)["reasons"])

    def test_the_limit_is_checked_as_the_search_limit_is(self):
        fen = "4k3/8/8/8/8/8/8/4K3 w - -"
        for limit, error in ((0, ValueError), (10 ** 12 + 1, ValueError),
                             (True, TypeError), ("5", TypeError)):
            with self.subTest(limit=limit):
                with self.assertRaises(error) as raised:
                    wendle.prove(fen, limit=limit)
                self.assertIn("prove: limit must be", str(raised.exception))
        with self.assertRaises(wendle.FenError):
            wendle.prove("8/8")


class ReasonsTest(unittest.TestCase):
    def test_every_reason_in_the_reports_order_with_its_sentence(self):
        codes = list(wendle.REASONS)
        flags = [member for name, member in wendle.Verdict.__members__.items()
                 if name not in ("POSSIBLE", "UNDECIDED", "ERROR", "IMPOSSIBLE")]
        self.assertEqual([code.upper().replace("-", "_") for code in codes],
                         [flag.name for flag in sorted(flags)])
        for code, sentence in wendle.REASONS.items():
            self.assertTrue(sentence and sentence[0].islower(), code)
        self.assertEqual(wendle.REASONS["pawn-captures"],
                         "a colour's pawns need more captures than the other "
                         "colour has men missing")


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

    def test_jobs_out_of_range_or_of_the_wrong_kind_are_refused_before_any_work(self):
        # The input is long, and no message may repeat it.
        fens = ["8/8/8/8/8/8/8/K6k"] * 10000
        cases = [
            (0, ValueError, "jobs must be a whole number from 1 to 512 or None, not 0"),
            (-1, ValueError, "not -1"),
            (513, ValueError, "not 513"),
            (10 ** 400, ValueError, "not a number that large"),
            ("4", TypeError, "jobs must be an int or None, not str"),
            (2.0, TypeError, "not float"),
            (True, TypeError, "not bool"),
        ]
        for function in (wendle.analyse_many, wendle.verdicts):
            for jobs, error, message in cases:
                with self.subTest(function=function.__name__, jobs=repr(jobs)[:10]):
                    with self.assertRaises(error) as raised:
                        function(fens, jobs=jobs)
                    self.assertIn(function.__name__ + ": " if error is ValueError else "jobs",
                                  str(raised.exception))
                    self.assertIn(message, str(raised.exception))
                    self.assertLess(len(str(raised.exception)), 200)
            with self.subTest(function=function.__name__, jobs="not iterable"):
                with self.assertRaises(TypeError):
                    function(42)
            self.assertEqual(len(list(function(fens[:3], 512))), 3)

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


class VerdictsTest(unittest.TestCase):
    def test_verdicts_are_the_program_batch_verdicts(self):
        lines = [fen for _, fen, _ in verdict_cases()] + [
            "8/8", "8/8/8/8/8/8/8/K5k w", "8/8/8/8/8/8/8/K6k w - - 0 x"]
        for keywords, options in SEARCH_OPTIONS:
            expected = [expected_verdict(item) for item in program_batch_json(lines, options)]
            self.assertEqual(len(expected), len(lines))
            for jobs in (1, 3, None):
                with self.subTest(keywords=keywords, jobs=jobs):
                    verdicts = list(wendle.verdicts(lines, jobs, **keywords))
                    self.assertEqual(verdicts, expected)
                    self.assertTrue(all(type(v) is wendle.Verdict for v in verdicts))

    def test_the_flags_say_what_analyse_says(self):
        for what, fen, reasons in verdict_cases():
            with self.subTest(what):
                verdict = next(wendle.verdicts([fen]))
                self.assertEqual(bool(verdict & wendle.Verdict.IMPOSSIBLE), bool(reasons))
                self.assertEqual(verdict == wendle.Verdict.POSSIBLE, not reasons)
                for code in reasons:
                    self.assertIn(wendle.Verdict[code.upper().replace("-", "_")], verdict)

    def test_input_that_is_not_a_fen_is_an_error_value_in_its_place(self):
        class FenAttribute:
            fen = "8/8/8/8/8/8/8/K6k"

        fen = "8/8/8/8/8/8/8/K6k"
        bad = [None, 42, memoryview(b"8/8/8/8/8/8/8/K6k"), Board(None), "\ud800",
               FenAttribute(), "", b"", b"# a comment",
               "# a comment", "8/8/8/8/8/8/8/K6k\n8/8/8/8/8/8/8/K6k"]
        verdicts = list(wendle.verdicts([fen, *bad, Board(fen)], jobs=2))
        self.assertEqual(verdicts, [wendle.Verdict.POSSIBLE]
                         + [wendle.Verdict.ERROR] * len(bad) + [wendle.Verdict.POSSIBLE])

    def test_an_error_the_input_raises_comes_in_its_place(self):
        fens = [fen for _, fen, _ in verdict_cases()] * 40

        def failing_source():
            yield from fens
            raise KeyError("the source failed")

        class Broken:
            def fen(self):
                raise LookupError("no board")

        results = wendle.verdicts(failing_source(), jobs=3)
        self.assertEqual([next(results) for _ in fens], list(wendle.verdicts(fens)))
        with self.assertRaises(KeyError):
            next(results)
        self.assertEqual(list(results), [])
        results = wendle.verdicts([fens[0], Broken(), fens[0]])
        self.assertEqual(next(results), wendle.Verdict.POSSIBLE)
        with self.assertRaises(LookupError):
            next(results)
        self.assertEqual(next(results), wendle.Verdict.POSSIBLE)


def verdict_list(fens):
    """verdicts as a list, for a pool's worker, one thread in each."""
    return list(wendle.verdicts(fens, jobs=1))


class OtherProcessesTest(unittest.TestCase):
    def test_the_functions_and_values_pickle(self):
        for function in (wendle.analyse, wendle.analyse_many, wendle.verdicts):
            with self.subTest(function=function.__name__):
                self.assertIs(pickle.loads(pickle.dumps(function)), function)
        fen = "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w"
        limited = pickle.loads(pickle.dumps(functools.partial(wendle.analyse, search_limit=5)))
        self.assertEqual(limited(fen), wendle.analyse(fen, search_limit=5))
        flags = wendle.Verdict.PAWN_CAPTURES | wendle.Verdict.UNDECIDED
        self.assertEqual(pickle.loads(pickle.dumps(flags)), flags)
        error = pickle.loads(pickle.dumps(wendle.FenError("placement field")))
        self.assertIs(type(error), wendle.FenError)
        self.assertEqual(str(error), "placement field")

    def test_process_pools_run_the_functions(self):
        fens = [fen for _, fen, _ in verdict_cases()]
        without_retractions = functools.partial(wendle.analyse, retractions=False)
        chunks = [fens[start:start + 10] for start in range(0, len(fens), 10)]
        for method in multiprocessing.get_all_start_methods():
            with self.subTest(start_method=method):
                with multiprocessing.get_context(method).Pool(2) as pool:
                    self.assertEqual(pool.map(wendle.analyse, fens),
                                     [wendle.analyse(fen) for fen in fens])
                    self.assertEqual(pool.map(without_retractions, fens),
                                     [without_retractions(fen) for fen in fens])
                    self.assertEqual(pool.map(verdict_list, chunks),
                                     [verdict_list(chunk) for chunk in chunks])
                    # A FenError in a worker is raised here.
                    with self.assertRaises(wendle.FenError):
                        pool.map(wendle.analyse, [fens[0], "8/8"])


def stub_tree():
    stub = os.path.join(os.path.dirname(wendle.__file__), "__init__.pyi")
    with open(stub, encoding="utf-8") as text:
        return ast.parse(text.read())


def words(text):
    return " ".join(text.split())


class TypeStubTest(unittest.TestCase):
    """The stub type checkers read is the package's own: every public name,
    the functions' signatures and docstrings, the Verdict members."""

    def test_the_package_is_marked_as_typed(self):
        self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(wendle.__file__), "py.typed")))

    def test_every_public_name_is_in_the_stub(self):
        defined = set()
        for node in stub_tree().body:
            if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
                defined.add(node.name)
            elif isinstance(node, ast.AnnAssign):
                defined.add(node.target.id)
        self.assertEqual(set(wendle.__all__) - defined, set())

    def test_the_functions_have_the_stub_signatures_and_docstrings(self):
        functions = [node for node in stub_tree().body if isinstance(node, ast.FunctionDef)]
        self.assertEqual({node.name for node in functions},
                         {"analyse", "analyse_many", "prove", "verdicts"})
        kinds = {"posonlyargs": inspect.Parameter.POSITIONAL_ONLY,
                 "args": inspect.Parameter.POSITIONAL_OR_KEYWORD,
                 "kwonlyargs": inspect.Parameter.KEYWORD_ONLY}
        for node in functions:
            with self.subTest(function=node.name):
                function = getattr(wendle, node.name)
                stubbed = []
                for field, kind in kinds.items():
                    stubbed += [(argument.arg, kind) for argument in getattr(node.args, field)]
                defaults = [ast.literal_eval(value) for value in node.args.defaults]
                positional = stubbed[:len(node.args.posonlyargs) + len(node.args.args)]
                stubbed_defaults = dict(zip([name for name, _ in positional][-len(defaults):],
                                            defaults)) if defaults else {}
                for argument, value in zip(node.args.kwonlyargs, node.args.kw_defaults):
                    stubbed_defaults[argument.arg] = ast.literal_eval(value)
                parameters = inspect.signature(function).parameters.values()
                self.assertEqual([(p.name, p.kind) for p in parameters], stubbed)
                self.assertEqual({p.name: p.default for p in parameters
                                  if p.default is not inspect.Parameter.empty},
                                 stubbed_defaults)
                self.assertEqual(words(inspect.getdoc(function)), words(ast.get_docstring(node)))

    def test_the_verdict_members_are_the_stub_members(self):
        (verdict,) = [node for node in stub_tree().body
                      if isinstance(node, ast.ClassDef) and node.name == "Verdict"]
        stubbed = {node.targets[0].id: ast.literal_eval(node.value)
                   for node in verdict.body if isinstance(node, ast.Assign)}
        self.assertEqual(stubbed, {name: member.value
                                   for name, member in wendle.Verdict.__members__.items()})
        self.assertEqual(words(inspect.getdoc(wendle.Verdict)), words(ast.get_docstring(verdict)))


class ProgramFormTest(unittest.TestCase):
    """python -m wendle ARG... is wendle --batch ARG..., byte for byte."""

    def test_the_same_output_and_status_as_the_program(self):
        lines = "".join(fen + "\n" for _, fen, _ in verdict_cases()) + "8/8\n\n# note\n"
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "positions.fen")
            with open(path, "w", encoding="ascii") as out:
                out.write(lines)
            cases = [
                ([path], None),
                (["--format=json", "--jobs", "3", path], None),
                (["--search-limit", "1", "--no-retractions", path, path], None),
                ([], lines),
                (["--format", "json", "-"], lines),
                (["--jobs", "0", path], None),
                ([os.path.join(folder, "missing.fen")], None),
            ]
            for arguments, given in cases:
                with self.subTest(arguments=arguments):
                    module = subprocess.run([sys.executable, "-m", "wendle", *arguments],
                                            input=given, capture_output=True, text=True,
                                            check=False)
                    program = subprocess.run([PROGRAM, "--batch", *arguments], input=given,
                                             capture_output=True, text=True, check=False)
                    self.assertEqual((module.returncode, module.stdout, module.stderr),
                                     (program.returncode, program.stdout, program.stderr))
                    self.assertIn(module.returncode, (1, 255))

    def test_the_fen_form_and_the_modules_own_help(self):
        fen = "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w"
        cases = [
            ["--fen", fen],
            ["--fen", fen, "--json", "--explain"],
            ["--fen=" + fen, "--exit-status"],
            ["--fen", fen, "--batch"],
            ["--batch", "--format=json", "/dev/null"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                module = subprocess.run([sys.executable, "-m", "wendle", *arguments],
                                        capture_output=True, text=True, check=False)
                program = subprocess.run([PROGRAM, *arguments], capture_output=True,
                                         text=True, check=False)
                self.assertEqual((module.returncode, module.stdout, module.stderr),
                                 (program.returncode, program.stdout, program.stderr))
        for arguments in (["--help"], ["-h", "positions.fen"], ["--jobs", "2", "--help"]):
            with self.subTest(arguments=arguments):
                module = subprocess.run([sys.executable, "-m", "wendle", *arguments],
                                        capture_output=True, text=True, check=True)
                self.assertTrue(module.stdout.startswith("usage: python -m wendle "))
                # Not the forms the module does not take.
                self.assertNotIn("SQUARE", module.stdout)
                self.assertIn("--exit-status", module.stdout)
        version = subprocess.run([sys.executable, "-m", "wendle", "--version"],
                                 capture_output=True, text=True, check=True)
        self.assertEqual(version.stdout, f"wendle {wendle.__version__}\n")


if __name__ == "__main__":
    unittest.main()

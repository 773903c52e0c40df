"""Checked by mypy --strict against the package's type stub, never run
(the python_types test): what a caller writes must pass, and each misuse
below must be refused with the error its mark names. --strict reports a
mark that is no longer needed, so a stub that let a misuse through fails
the check as surely as one that refused a good use."""
import functools
from typing import Callable, Iterable, Optional

import wendle


class Board:
    def fen(self) -> str:
        return "8/8/8/8/8/8/8/K6k w - -"


def impossible_fens(fens: list[str]) -> list[str]:
    return [fen for fen, verdict in zip(fens, wendle.verdicts(fens, 8))
            if verdict & wendle.Verdict.IMPOSSIBLE]


def white_captures(fen: str) -> Optional[int]:
    result = wendle.analyse(fen, search_limit=1000, capture_search=True, retractions=False)
    return result["white"]["pawn_captures"]


def reasons_of(lines: Iterable[str]) -> list[list[str]]:
    found = []
    for result in wendle.analyse_many(lines, jobs=None, search_limit=10):
        found.append(result["reasons"] + result.get("undecided", []))
    return found


def binary_lines(path: str) -> list[wendle.Verdict]:
    with open(path, "rb") as lines:
        return list(wendle.verdicts(lines)) + [next(wendle.verdicts([bytearray(b"8/8")]))]


def boards_and_errors() -> tuple[wendle.Verdict, str]:
    verdict = next(wendle.verdicts([Board(), "8/8"], 2, retractions=True))
    try:
        fen = wendle.analyse(Board())["fen"]
    except wendle.FenError as error:
        fen = str(error)
    return verdict, fen + wendle.__version__


def limited() -> Callable[[str], wendle.Verdict]:
    def first(fen: str) -> wendle.Verdict:
        return next(wendle.verdicts([fen], search_limit=5))
    return functools.partial(first)


def explained(fen: str) -> list[str]:
    result = wendle.analyse(fen, explain=True, always_search=True)
    explanation = result.get("explanation")
    if explanation is None:
        return []
    moves = explanation["last_moves"].get("moves", [])
    return [reason["sentence"] for reason in explanation["reasons"]] + \
        [explanation["capture_sequence"]["outcome"]] + [str(move["move"]) for move in moves]


def proved(fen: str) -> Optional[str]:
    result = wendle.prove(fen, limit=100000, search_limit=1000, always_search=False)
    sentence = wendle.REASONS.get("kings", "")
    return result["proof_game"] if result["legal"] else sentence


def misuses() -> None:
    wendle.analyse(42)  # type: ignore[arg-type]
    wendle.analyse("8/8", depth=3)  # type: ignore[call-arg]
    wendle.analyse("8/8", 3000)  # type: ignore[misc]
    wendle.analyse_many(["8/8"], jobs="4")  # type: ignore[arg-type]
    wendle.verdicts([8.8])  # type: ignore[list-item]
    pawns: str = wendle.analyse("8/8")["white"]["pawns"]  # type: ignore[assignment]
    wendle.analyse("8/8")["colour"]  # type: ignore[typeddict-item]
    verdict: str = next(wendle.verdicts(["8/8"]))  # type: ignore[assignment]
    wendle.Verdict.PAWN_CAPTURE  # type: ignore[attr-defined]
    wendle.analyse("8/8", explain="yes")  # type: ignore[arg-type]
    wendle.prove("8/8", limit="5")  # type: ignore[arg-type]
    wendle.prove("8/8", explain=True)  # type: ignore[call-arg]
    game: int = wendle.prove("8/8")["proof_game"]  # type: ignore[assignment]
    wendle.analyse_many(["8/8"], explain=True)  # type: ignore[call-arg]
    print(game)
    print(pawns, verdict)

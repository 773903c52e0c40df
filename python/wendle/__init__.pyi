"""Chess retro-analysis: proves positions impossible.

Types for the package wendle, whose functions are written in C++. The
names that begin with an underscore exist for type checkers only."""
import enum
from typing import (Any, Iterable, Iterator, NotRequired, Optional, Protocol,
                    TypedDict, Union)


__version__: str
__all__: list[str]
REASONS: dict[str, str]

class _HasFen(Protocol):
    """A board that can give its FEN, as a python-chess Board does."""

    def fen(self) -> str: ...

_Position = Union[str, bytes, bytearray, _HasFen]

class _ColourFigures(TypedDict):
    """One colour's figures: "white" or "black" in an analysis."""

    pawns: int
    men: int
    opponent_missing: int
    pawn_captures: Optional[int]
    promotions: int
    origins: dict[str, str]

_Analysis = TypedDict(
    "_Analysis",
    {
        "fen": str,
        "impossible": bool,
        "reasons": list[str],
        "undecided": NotRequired[list[str]],
        "white": _ColourFigures,
        "black": _ColourFigures,
    },
)

class _ReasonSentence(TypedDict):
    """One reason of the verdict in words, with the figures it states
    (their names, by reason, in docs/explain-json.md)."""

    code: str
    side: NotRequired[str]
    sentence: str
    figures: dict[str, Any]

class _Blocked(TypedDict):
    men: list[str]
    caged: list[str]

class _CaptureSequence(TypedDict):
    outcome: str
    states: int
    words: NotRequired[str]
    steps: NotRequired[list[dict[str, Any]]]
    by_pieces: NotRequired[dict[str, dict[str, int]]]

class _LastMoves(TypedDict):
    outcome: str
    count: int
    words: NotRequired[str]
    moves: NotRequired[list[dict[str, Any]]]

class _Explanation(TypedDict):
    reasons: list[_ReasonSentence]
    blocked: _Blocked
    capture_sequence: _CaptureSequence
    last_moves: _LastMoves

_ExplainedAnalysis = TypedDict(
    "_ExplainedAnalysis",
    {
        "fen": str,
        "impossible": bool,
        "reasons": list[str],
        "undecided": NotRequired[list[str]],
        "white": _ColourFigures,
        "black": _ColourFigures,
        "explanation": NotRequired[_Explanation],
    },
)

_Proof = TypedDict(
    "_Proof",
    {
        "fen": str,
        "impossible": bool,
        "reasons": list[str],
        "undecided": NotRequired[list[str]],
        "white": _ColourFigures,
        "black": _ColourFigures,
        "legal": bool,
        "proof_game": Optional[str],
    },
)

class FenError(ValueError):
    """A FEN that cannot be read, or input that is not text: a ValueError
    whose message names the field at fault."""

class Verdict(enum.IntFlag):
    """What verdicts gives for a position: a flag of each reason that
    proves it impossible (Verdict.IMPOSSIBLE holds them all), UNDECIDED
    when a check ran out of work, ERROR for input that is not a FEN,
    POSSIBLE (0) when no contradiction was found."""

    POSSIBLE = 0
    KINGS = 1
    BACK_RANK_PAWN = 2
    OPPONENT_IN_CHECK = 4
    CHECKERS = 8
    CASTLING = 16
    EN_PASSANT = 32
    PROMOTIONS = 64
    PAWN_STRUCTURE = 128
    PAWN_CAPTURES = 256
    CAPTURE_SEQUENCE = 512
    NO_LAST_MOVE = 1024
    CAGED_MAN = 2048
    PROMOTIONS_IN_REACH = 4096
    CAPTURE_RANKS = 8192
    UNDECIDED = 16384
    ERROR = 32768
    IMPOSSIBLE = 16383

def analyse(
    fen: _Position,
    *,
    search_limit: int = 3000000,
    capture_search: bool = True,
    retractions: bool = True,
    always_search: bool = False,
    explain: bool = False,
) -> _ExplainedAnalysis:
    """The analysis of one position, as a dict with the keys of the JSON
    object of `wendle --fen FEN --json`.

    fen is a FEN or EPD string, a str or bytes (blanks and a line end after
    it are ignored, as --batch ignores them), or an object with a fen()
    method, such as a python-chess Board. search_limit is the capture
    search's work limit in states; capture_search=False leaves the search
    out, retractions=False leaves out taking the last move back and
    always_search=True runs the search also where a cheaper check proves
    the position impossible, as the program's --search-limit,
    --no-capture-search, --no-retractions and --always-search do.
    explain=True adds the key "explanation": each reason's sentence and
    figures, the capture sequence or why there is none, and the last moves,
    as `wendle --fen FEN --json --explain` gives them. Each switch takes
    True or False alone. Raises FenError, naming the field at fault, for
    input that is not a FEN."""

def prove(
    fen: _Position,
    *,
    limit: int = 20000000,
    search_limit: int = 3000000,
    capture_search: bool = True,
    retractions: bool = True,
    always_search: bool = False,
) -> _Proof:
    """The analysis of one position and a proof game for it, as a dict with
    the keys of `wendle --fen FEN --json --prove`: those of analyse,
    "legal" (True when a game from the start reaches the position) and
    "proof_game" (its movetext in SAN, "1. e4 e5 2. Nf3", or None).

    The search runs only where the analysis leaves the position not
    impossible, on positions of work up to limit (the program's
    --proof-limit); it takes a table of some 22 MB for the call, and raises
    MemoryError when it cannot. No game found proves nothing. The other
    keywords are analyse's."""

def analyse_many(
    fens: Iterable[_Position],
    jobs: Optional[int] = None,
    *,
    search_limit: int = 3000000,
    capture_search: bool = True,
    retractions: bool = True,
    always_search: bool = False,
) -> Iterator[_Analysis]:
    """The analyses of many positions: an iterator of the dicts analyse
    gives, in input order.

    fens is any iterable of what analyse takes, such as a file opened in
    text or binary mode. The positions are taken a block at a time and
    analysed on jobs threads (1 to 512; None for one a core) with the GIL
    released, the next block while this one's dicts are made. A position
    that is not a FEN raises FenError in its place, and an error the
    iterable or a fen() method raises comes in its place too; the iterator
    goes on after a FenError. The keywords are analyse's, but for
    explain."""

def verdicts(
    fens: Iterable[_Position],
    jobs: Optional[int] = None,
    *,
    search_limit: int = 3000000,
    capture_search: bool = True,
    retractions: bool = True,
    always_search: bool = False,
) -> Iterator[Verdict]:
    """One Verdict for each of many positions, in input order: the fast
    path for filtering long lists.

    As analyse_many, but each result is a Verdict, a flag value shared
    between results, and no dict is made: verdict & Verdict.IMPOSSIBLE for
    an impossible position, Verdict.PAWN_CAPTURES in verdict for one of its
    reasons, Verdict.UNDECIDED when a check ran out of work,
    Verdict.POSSIBLE (0) when no contradiction was found. Input that is not
    a FEN is Verdict.ERROR, not an exception; an error the iterable or a
    fen() method raises comes in its place."""

"""Chess retro-analysis: proves positions impossible.

    import wendle
    wendle.analyse("rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w")
    for result in wendle.analyse_many(open("positions.fen")): ...
    [v for v in wendle.verdicts(fens) if v & wendle.Verdict.IMPOSSIBLE]
    wendle.analyse(fen, explain=True)["explanation"]["reasons"]
    wendle.prove(fen)["proof_game"]

analyse gives the JSON object of `wendle --fen FEN --json` as a dict,
analyse_many an iterator of them worked out on every core, and verdicts
one Verdict flag value a position, the fast path for filtering long
lists; prove adds a proof game, and REASONS maps each reason's code to its
sentence. `python -m wendle` runs the program's batch form."""
from wendle._wendle import (REASONS, FenError, Verdict, __version__, analyse,
                            analyse_many, prove, verdicts)

__all__ = ["FenError", "REASONS", "Verdict", "__version__", "analyse",
           "analyse_many", "prove", "verdicts"]

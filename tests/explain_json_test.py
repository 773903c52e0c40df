#!/usr/bin/env python3
"""The explanation as JSON (--json --explain, and --batch --format=json
--explain) against the text report of the same analysis, and its capture
sequences replayed by a model of the captures written here, apart from the
program: a step the model does not allow, files that are not as the step
says, or a sequence that does not end on the board's pawns and pieces
fails the test.

usage: explain_json_test.py PROGRAM SAMPLE... (TSVs of FENs in the first
column; the first 100 lines of each)
"""
import json
import subprocess
import sys

PROGRAM, SAMPLES = sys.argv[1], sys.argv[2:]

# Each outcome of the capture search and of the last move, and each reason.
CASES = [
    ("rnbqk1n1/p1p3p1/3p1p2/6N1/pP2pP2/N1PP4/R3P3/2BK1B2 w q -", []),
    ("rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq - 0 1", []),
    ("KK1k4/8/8/8/8/8/PPPPPPPP/QQp5 w Q e6", []),
    ("4k3/8/8/8/P7/PPPPPPPP/8/4K3 w - -", []),
    ("4k3/8/8/8/8/P7/PP6/4K3 w", []),
    ("rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w", []),
    ("4r2k/8/8/b7/8/3n4/8/4K3 w - -", []),
    ("rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1",
     ["--search-limit", "1000"]),
    ("4k3/8/8/7B/8/4R3/8/6K1 b - - 0 1", []),
    ("8/8/8/7k/4P3/8/8/3BK3 b - e3 0 1", []),
    ("rnbq1bnr/pppp1ppp/8/8/4P3/3kp3/PPPP1PPP/RNBQKBNR b KQ - 0 1", []),
    ("4k3/8/8/8/8/8/PPPPPPPP/4K1RR w K -", []),
    ("4k3/8/8/8/8/8/1P6/B3K3 w - -", []),
    ("4k3/8/8/R7/8/8/PPPPPPP1/1NN1K1NR w K -", []),
    ("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
     ["--no-capture-search"]),
    ("rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq e6 0 1",
     ["--always-search"]),
]

CLASSES = ["queen", "rook", "knight", "light-squared bishop",
           "dark-squared bishop"]
START_PIECES = {"queen": 1, "rook": 2, "knight": 2,
                "light-squared bishop": 1, "dark-squared bishop": 1}
failures = []
replayed = []


def fail(fen, what):
    failures.append(f"{fen}: {what}")


def run(arguments, text=None):
    done = subprocess.run([PROGRAM] + arguments, input=text,
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise SystemExit(f"{arguments}: status {done.returncode}: "
                         f"{done.stderr}")
    return done.stdout


def sections(report):
    """The text report's reason lines and its explanation's sections."""
    lines = report.split("\n")
    reasons = []
    if lines[0] == "impossible":
        for line in lines[1:]:
            if not line.startswith("  "):
                break
            code, sentence = line[2:].split(": ", 1)
            reasons.append((code, sentence))
    parts = {}
    name = None
    for line in lines:
        if line in ("capture sequence", "last moves"):
            name = line
            parts[name] = []
        elif name and line.startswith("  "):
            parts[name].append(line[2:])
        elif not line:
            name = None
    return reasons, parts


def board_of(fen):
    """Each file's pawns from rank 1 upward, and each colour's pieces by
    class."""
    files = [[] for _ in range(8)]
    pieces = {"white": dict.fromkeys(CLASSES, 0),
              "black": dict.fromkeys(CLASSES, 0)}
    for row, text in enumerate(fen.split()[0].split("/")):
        rank = 8 - row
        file = 0
        for char in text:
            if char.isdigit():
                file += int(char)
                continue
            side = "white" if char.isupper() else "black"
            kind = char.lower()
            if kind == "p":
                files[file].append((rank, char))
            elif kind in "qrn":
                pieces[side][{"q": "queen", "r": "rook",
                              "n": "knight"}[kind]] += 1
            elif kind == "b":
                light = (file + rank) % 2 == 0
                pieces[side]["light-squared bishop" if light
                             else "dark-squared bishop"] += 1
            file += 1
    return (["".join(c for _, c in sorted(column)) for column in files],
            pieces)


def replay(fen, sequence):
    """The steps on a model of files and piece counts from the start."""
    files = [["P", "p"] for _ in range(8)]
    pieces = {side: dict(START_PIECES) for side in ("white", "black")}
    captures = {"white": 0, "black": 0}
    for number, step in enumerate(sequence["steps"], 1):
        side = step["side"]
        other = "black" if side == "white" else "white"
        own, theirs = ("P", "p") if side == "white" else ("p", "P")
        kind = step["kind"]
        source = ord(step["from"]) - ord("a")
        target = ord(step.get("to", step["from"])) - ord("a")
        where = f"step {number} ({step['words']})"
        if kind != "piece_takes_pawn":
            column = files[source]
            place = step["from_place"]
            if place >= len(column) or column[place] != own:
                return fail(fen, f"{where}: no {side} pawn there")
            if kind.startswith("promotion"):
                last = len(column) - 1 if side == "white" else 0
                if place != last:
                    return fail(fen, f"{where}: a pawn blocked promotes")
        if kind != "promotion" and abs(target - source) > 1:
            return fail(fen, f"{where}: not onto a neighbouring file")
        if kind in ("pawn_takes_pawn", "pawn_takes_piece") and \
                target == source:
            return fail(fen, f"{where}: a pawn's capture stays on its file")
        if kind == "promotion_capture" and target == source:
            return fail(fen, f"{where}: a capture stays on its file")
        if kind == "piece_takes_pawn":
            column = files[target]
            if step["place"] >= len(column) or \
                    column[step["place"]] != theirs:
                return fail(fen, f"{where}: no {other} pawn there")
            del column[step["place"]]
        elif kind == "pawn_takes_pawn":
            del files[source][step["from_place"]]
            column = files[target]
            if step["place"] >= len(column) or \
                    column[step["place"]] != theirs:
                return fail(fen, f"{where}: no {other} pawn to take")
            column[step["place"]] = own
        elif kind == "pawn_takes_piece":
            del files[source][step["from_place"]]
            if step["place"] > len(files[target]):
                return fail(fen, f"{where}: no such place")
            files[target].insert(step["place"], own)
        else:
            del files[source][step["from_place"]]
            pieces[side][step["promoted"]] += 1
        if kind in ("pawn_takes_piece", "promotion_capture"):
            pieces[other][step["taken"]] -= 1
            if pieces[other][step["taken"]] < 0:
                return fail(fen, f"{where}: no {step['taken']} to take")
        if kind != "promotion":
            captures[side] += 1
        for letter, pawns in step["files"].items():
            if "".join(files[ord(letter) - ord("a")]) != pawns.replace(
                    "-", ""):
                return fail(fen, f"{where}: file {letter} is not {pawns}")
    for side, taken in sequence["by_pieces"].items():
        other = "black" if side == "white" else "white"
        for kind, count in taken.items():
            pieces[other][kind] -= count
            captures[side] += count
    want_files, want_pieces = board_of(fen)
    if ["".join(column) for column in files] != want_files:
        return fail(fen, f"the sequence ends on files {files}, "
                         f"not {want_files}")
    if pieces != want_pieces:
        return fail(fen, f"the sequence ends on pieces {pieces}, "
                         f"not {want_pieces}")
    men = {side: sum(c.isupper() == (side == "white") for c in
                     fen.split()[0] if c.isalpha())
           for side in ("white", "black")}
    for side, other in (("white", "black"), ("black", "white")):
        if captures[side] != 16 - men[other]:
            fail(fen, f"{side} makes {captures[side]} captures, "
                      f"not {16 - men[other]}")
    return None


def figures_in(fen, reason):
    """Each figure the sentence states stands in it."""
    words = reason["sentence"].replace(",", " ").replace(";", " ").split()
    # The sentence says "no man missing" and "two men" in words.
    spelt = {0: "no", 2: "two"}
    for name, value in reason["figures"].items():
        values = value if isinstance(value, list) else [value]
        for item in values:
            if str(item) not in words and spelt.get(item) not in words and \
                    not any(str(item) in word for word in words):
                fail(fen, f"{reason['code']}: figure {name}={item} not in "
                          f"'{reason['sentence']}'")


def check_against_text(fen, options):
    data = json.loads(run(["--fen", fen, "--json", "--explain"] + options))
    text = run(["--fen", fen, "--explain"] + options)
    plain = json.loads(run(["--fen", fen, "--json"] + options))
    explanation = data.pop("explanation")
    if data != plain:
        fail(fen, "--explain changes the other members")
    reasons, parts = sections(text)
    listed = [(r["code"], r["sentence"]) for r in explanation["reasons"]]
    if listed != reasons:
        fail(fen, f"reasons {listed} are not the text's {reasons}")
    for reason in explanation["reasons"]:
        figures_in(fen, reason)
    if {r["code"] for r in explanation["reasons"]} != set(data["reasons"]):
        fail(fen, "the sentences are not of the verdict's reasons")
    sequence = explanation["capture_sequence"]
    lines = parts["capture sequence"]
    if sequence["outcome"] == "found":
        steps = [line.split(". ", 1)[1].split(";")[0]
                 for line in lines if not line.startswith(("then", "none"))]
        if steps != [step["words"] for step in sequence["steps"]]:
            fail(fen, "steps differ from the text's")
        replay(fen, sequence)
        replayed.append(fen)
    elif lines != [sequence["words"]]:
        fail(fen, f"capture sequence {sequence['words']} is not {lines}")
    last = explanation["last_moves"]
    lines = parts["last moves"]
    moves = [m["move"] + (": before it, " + ", ".join(m["earlier"])
                          if "earlier" in m else "")
             for m in last.get("moves", [])]
    words = [last["words"]] if "words" in last else []
    more = [line for line in lines if line.startswith("and ")]
    if words + moves + more != lines:
        fail(fen, f"last moves {words + moves} are not {lines}")
    if last["count"] > 40 and not more:
        fail(fen, "more moves than listed, and no word of them")
    return data, explanation


def main():
    for fen, options in CASES:
        check_against_text(fen, options)
    fens = []
    for name in SAMPLES:
        with open(name, encoding="utf-8") as sample:
            fens += [line.split("\t")[0].strip() for line in sample
                     if line.strip() and not line.startswith("#")][:100]
    alone = {}
    for fen in fens:
        _, explanation = check_against_text(fen, [])
        alone[fen] = explanation
    # The batch's lines carry the same member, whatever the jobs.
    for jobs in ("1", "4"):
        out = run(["--batch", "--format=json", "--explain", "--jobs", jobs],
                  "\n".join(fens) + "\n")
        for line, fen in zip(out.splitlines(), fens):
            if json.loads(line).get("explanation") != alone[fen]:
                fail(fen, f"--batch --jobs {jobs} explains it otherwise")
    for failure in failures[:20]:
        print("FAIL:", failure)
    print(f"{len(CASES) + len(fens)} positions, {len(replayed)} capture "
          f"sequences replayed, {len(failures)} failures")
    if not replayed:
        failures.append("no capture sequence to replay")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

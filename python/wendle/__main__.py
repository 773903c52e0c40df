"""python -m wendle [OPTION...] [FILE...]: the program's batch form, as
`wendle --batch [OPTION...] [FILE...]` would run: every line of each FILE
(standard input for none or for "-") analysed, one TSV or JSON line out
for each, the same options and exit status. python -m wendle --fen FEN
[OPTION...] is the program's FEN form."""
import signal
import sys

from wendle import _wendle


def main() -> None:
    # The program's own behaviour: an interrupt or a reader that has gone
    # away ends the process at once, as they end `wendle`.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    # The program writes to the descriptors itself.
    sys.stdout.flush()
    sys.stderr.flush()
    sys.exit(_wendle._run_batch(sys.argv[1:]))


if __name__ == "__main__":
    main()

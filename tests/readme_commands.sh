#!/usr/bin/env bash
# The README's examples as a reader runs them: in each ```console block a
# line "$ COMMAND" is run by bash, and the lines after it, up to the next
# command or the block's end, are what it must print (standard output and
# standard error together). The commands run in turn in one scratch
# folder, so a file one of them writes is there for the next, with the
# built program first on PATH.
#
#   tests/readme_commands.sh PROGRAM README [PYTHON PYTHONPATH]
#
# A command that runs python3 runs only when PYTHON is given: python3 is
# then PYTHON, with PYTHONPATH, where the built module is; without it such
# commands are skipped and counted.
set -euo pipefail
usage="usage: readme_commands.sh PROGRAM README [PYTHON PYTHONPATH]"
program=$(realpath "${1:?$usage}")
readme=$(realpath "${2:?$usage}")
python=${3:-}
python_path=${4:-}
[[ -z $python || -n $python_path ]] || { echo "$usage" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/run" "$work/cases"
ln -s "$program" "$work/bin/wendle"
if [[ -n $python ]]; then
  ln -s "$(command -v "$python")" "$work/bin/python3"
  PYTHONPATH=$(realpath "$python_path")
  export PYTHONPATH
fi

# Each case becomes two files: N.command and N.expected.
awk -v cases="$work/cases" '
  function close_case() {
    if (count > 0) { close(cases "/" count ".command"); close(cases "/" count ".expected") }
  }
  /^```console$/ { inside = 1; next }
  inside && /^```/ { close_case(); inside = 0; next }
  inside && /^\$ / {
    close_case(); count++
    print substr($0, 3) > (cases "/" count ".command")
    printf "" > (cases "/" count ".expected")
    next
  }
  inside && count > 0 { print > (cases "/" count ".expected") }
' "$readme"

commands=()
for ((number = 1; number <= $(find "$work/cases" -name '*.command' | wc -l); number++)); do
  commands+=("$work/cases/$number.command")
done
((${#commands[@]} > 5)) || { echo "FAIL: only ${#commands[@]} commands in the README"; exit 1; }

passed=0
failed=0
skipped=0
for command_file in "${commands[@]}"; do
  command=$(<"$command_file")
  if [[ $command == *python3* && -z $python ]]; then
    skipped=$((skipped + 1))
    continue
  fi
  (cd "$work/run" && PATH="$work/bin:$PATH" bash -c "$command" </dev/null >"$work/output" 2>&1) || true
  if cmp -s "$work/output" "${command_file%.command}.expected"; then
    passed=$((passed + 1))
  else
    echo "FAIL: \$ $command"
    diff "${command_file%.command}.expected" "$work/output" | head -n 20 || true
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed$( ((skipped == 0)) || echo ", $skipped skipped (no python3 given)")"
((failed == 0))

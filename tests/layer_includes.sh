#!/usr/bin/env bash
# The layers refuse an include that runs upward: one line for each layer,
# preprocessed with that layer's own include path (the one its library is
# built with), must find the headers of the layers below it and fail on
# those above it with the header not found, not with some other error.
#
#   layer_includes.sh CXX LAYER=DIR:DIR... [LAYER=DIR:DIR...]
set -euo pipefail
compiler=${1:?usage: layer_includes.sh CXX LAYER=DIR:DIR...}
shift
declare -A paths
for given in "$@"; do
  paths[${given%%=*}]=${given#*=}
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
# include_from LAYER HEADER: preprocesses a file that includes HEADER with
# LAYER's include path; its messages go to $work/messages.
include_from() {
  local layer=$1 header=$2 directory
  local -a flags=()
  [[ -n ${paths[$layer]:-} ]] || {
    echo "no include path given for layer $layer"
    exit 2
  }
  IFS=: read -r -a directories <<<"${paths[$layer]}"
  for directory in "${directories[@]}"; do
    flags+=("-I$directory")
  done
  printf '#include "%s"\n' "$header" >"$work/probe.cpp"
  "$compiler" -std=c++20 -E "${flags[@]}" "$work/probe.cpp" -o /dev/null \
    2>"$work/messages"
}

check() {
  local layer=$1 header=$2 expected=$3
  if include_from "$layer" "$header"; then
    if [[ $expected == found ]]; then
      passed=$((passed + 1))
      return
    fi
    echo "FAIL: $layer includes $header, which is above it"
  elif [[ $expected == refused ]] &&
    grep -q -E "$header.*(No such file|not found)" "$work/messages"; then
    passed=$((passed + 1))
    return
  elif [[ $expected == refused ]]; then
    echo "FAIL: $layer refuses $header, but not for want of the file:"
    cat "$work/messages"
  else
    echo "FAIL: $layer does not find $header:"
    cat "$work/messages"
  fi
  failed=$((failed + 1))
}

# Each layer against headers of the layers below it and above it, in the
# order CMakeLists.txt declares them.
while read -r layer header expected; do
  [[ -z $layer || $layer == \#* ]] && continue
  check "$layer" "$header" "$expected"
done <<'EOF'
# layer        header                           expected
core           core/attacks.hpp                 found
core           moves/move_list.hpp              refused
moves          core/attacks.hpp                 found
moves          notation/san.hpp                 refused
notation       moves/legal_moves.hpp            found
notation       capture_model/file_codes.hpp     refused
capture_model  capture_model/file_codes.hpp     found
capture_model  core/attacks.hpp                 refused
capture_search capture_model/capture_model.hpp  found
capture_search core/attacks.hpp                 refused
capture_search planner/plan_model.hpp           refused
# The rank check of sequences sits with the search, below the analysis's
# rule that reads it and the planner that plays sequences by it.
capture_search analysis/capture_ranks.hpp       refused
analysis       capture_search/sequence_ranks.hpp found
planner        capture_search/sequence_ranks.hpp found
# The finder of last moves takes its judge from the analysis above it.
last_move      core/attacks.hpp                 found
last_move      analysis/judged_last_moves.hpp   refused
analysis       last_move/find_last_moves.hpp    found
analysis       core/count_rules.hpp             found
analysis       report/text_report.hpp           refused
analysis       planner/plan_game.hpp            refused
report         capture_model/file_codes.hpp     found
report         notation/write_fen.hpp           found
report         analysis/changed_checks.hpp      refused
eight_squares  report/square_names.hpp          found
proof_game     moves/play_move.hpp              found
proof_game     notation/write_fen.hpp           found
proof_game     analysis/judged_last_moves.hpp   refused
# The proof-game search is handed the planner, which sits above it.
proof_game     planner/plan_game.hpp            refused
planner        proof_game/best_first_search.hpp found
planner        capture_search/search_state.hpp  found
planner        report/text_report.hpp           refused
# The planner takes a target's last move back with the analysis's judge.
planner        analysis/judged_last_moves.hpp   found
cli            planner/plan_game.hpp            found
cli            eight_squares/pawn_report.hpp    found
cli            web/web_command.hpp              refused
# The page's exports are made of the front end's report and batch code.
web            cli/batch_line.hpp               found
web            planner/plan_game.hpp            found
EOF

# No layer but the front end and the page's exports above it sees the
# front end.
for layer in "${!paths[@]}"; do
  [[ $layer == cli || $layer == web ]] || check "$layer" cli/run_wendle.hpp refused
done

echo "$passed passed, $failed failed"
((failed == 0))

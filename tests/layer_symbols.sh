#!/usr/bin/env bash
# The layers call no layer above them: the public headers declare
# functions of many layers, which an include path cannot tell apart, so
# the objects are read instead. Every symbol a layer's objects use that
# another layer's objects define must be defined in a layer it sees.
#
#   layer_symbols.sh NM LAYER=SEEN,SEEN...=OBJECT:OBJECT... [...]
set -euo pipefail
nm=${1:?usage: layer_symbols.sh NM LAYER=SEEN,...=OBJECT:...}
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A seen
layers=()
for given in "$@"; do
  layer=${given%%=*}
  rest=${given#*=}
  seen[$layer]=,${rest%%=*},
  IFS=: read -r -a objects <<<"${rest#*=}"
  ((${#objects[@]} > 0)) || {
    echo "layer $layer has no objects"
    exit 2
  }
  layers+=("$layer")
  # Strong definitions only: an inline function or a template's copy is
  # defined weakly wherever it is used.
  "$nm" --defined-only "${objects[@]}" 2>/dev/null |
    awk '$2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$work/$layer.defined"
  "$nm" --undefined-only "${objects[@]}" 2>/dev/null |
    awk '{ print $NF }' | sort -u >"$work/$layer.used"
  [[ -s $work/$layer.defined ]] || {
    echo "no symbols read from layer $layer's objects"
    exit 2
  }
done

failed=0
for layer in "${layers[@]}"; do
  clean=true
  for other in "${layers[@]}"; do
    [[ $other == "$layer" || ${seen[$layer]} == *,"$other",* ]] && continue
    upward=$(comm -12 "$work/$layer.used" "$work/$other.defined")
    if [[ -n $upward ]]; then
      echo "FAIL: $layer calls $other, which it does not see:"
      c++filt <<<"$upward" | sed 's/^/  /'
      clean=false
    fi
  done
  $clean || failed=$((failed + 1))
done
echo "$((${#layers[@]} - failed)) passed, $failed failed"
((failed == 0))

#!/usr/bin/env bash
# Soaks the game with many seeded headless matches under the sanitizers and stops at the first
# crash, sanitizer report, failed exit or match without an outcome, printing the command line
# that reproduces it. The same SEED draws the same matches.
#
#   scripts/soak.sh N [SEED]      N matches, random modes, cars, vehicles, seeds and times
#   scripts/soak.sh rss OPTIONS   peak resident memory of one `sim OPTIONS` match
#
# WF_SOAK_BIN: the binary (default build/asan/wreckfield; `cmake --preset asan &&
# cmake --build --preset asan --target wreckfield` builds it). WF_SOAK_JOBS: matches at once (10).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=${WF_SOAK_BIN:-$root/build/asan/wreckfield}
jobs=${WF_SOAK_JOBS:-10}

usage() {
  echo "usage: $0 N [SEED] | $0 rss SIM-OPTIONS..." >&2
  exit 2
}

[[ $# -ge 1 ]] || usage
[[ -x $bin ]] || { echo "soak: no binary at $bin" >&2; exit 2; }

work=$(mktemp -d /tmp/wf-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT

if [[ $1 == rss ]]; then
  shift
  command -v /usr/bin/time >/dev/null || { echo "soak: /usr/bin/time is missing (scripts/setup.sh installs it)" >&2; exit 2; }
  /usr/bin/time -v -o "$work/time" "$bin" sim "$@" --save "$work/save.db" --json >"$work/out" 2>"$work/err"
  rc=$?
  kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time")
  echo "sim $* : exit $rc, peak RSS $((kb / 1024)) MB ($kb kB), wall $wall"
  python3 - "$work/out" <<'PY' || true
import json, sys
d = json.load(open(sys.argv[1]))
wrecks = sum(d["destroyed"].values())
print(f'  outcome {d["outcome"]}, {d["simSeconds"]:.2f} s of game, {wrecks} cars destroyed, '
      f'{d["timing"]["wallSeconds"]:.2f} s inside the game\'s frames')
PY
  exit "$rc"
fi

[[ $1 =~ ^[0-9]+$ ]] || usage
count=$1
seed=${2:-1}
[[ $seed =~ ^[0-9]+$ ]] || usage
RANDOM=$seed

# A failed UB check ends the process with a report; leaks are reported at exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

modes=(DeathMatch CaptureTheFlag FreeForAll)
# Most matches are short so that many fit; one in ten runs for up to half an hour of game time.
draw_time() {
  if ((RANDOM % 10 == 0)); then
    echo $((120 + RANDOM % 1681))
  else
    echo "$((1 + RANDOM % 120)).$((RANDOM % 10))"
  fi
}
lines=()
for ((i = 0; i < count; i++)); do
  lines+=("--mode ${modes[RANDOM % 3]} --cars $((RANDOM % 41)) --vehicle $((RANDOM % 5)) --seed $((RANDOM * 32768 + RANDOM)) --time $(draw_time)")
done

# One match: exit 0, an outcome in its summary and no sanitizer line; else its files stay.
run_one() {
  local i=$1 args=$2 dir="$work/$1"
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  "$bin" sim $args --json --save "$dir/save.db" >"$dir/out" 2>"$dir/err"
  local rc=$?
  local why=""
  if ((rc != 0)); then
    why="exit $rc"
  elif grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$dir/err"; then
    why="sanitizer report"
  elif ! python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1]))["outcome"] is None)' "$dir/out" 2>/dev/null; then
    why="no outcome"
  fi
  if [[ -n $why ]]; then
    echo "$why" >"$dir/failed"
  else
    rm -rf "$dir"
  fi
}

next=0 running=0
reap() {
  wait -n
  running=$((running - 1))
}

start=$SECONDS
while ((next < count)); do
  while ((running >= jobs)); do reap; done
  # Stop at the first failure: no new matches once one has failed.
  if compgen -G "$work/*/failed" >/dev/null; then break; fi
  run_one "$next" "${lines[next]}" &
  running=$((running + 1))
  next=$((next + 1))
  if ((next % 100 == 0)); then echo "soak: $next of $count started ($((SECONDS - start)) s)" >&2; fi
done
wait

failed=0
for f in "$work"/*/failed; do
  [[ -e $f ]] || continue
  failed=$((failed + 1))
  i=$(basename "$(dirname "$f")")
  echo "FAILED ($(cat "$f")): $bin sim ${lines[i]} --json --save /tmp/soak-repro.db"
  tail -n 30 "$work/$i/err"
done
passed=$((next - failed))
echo "$passed passed, $failed failed"
((failed == 0))

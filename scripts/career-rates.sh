#!/usr/bin/env bash
# Plays every career level headless over a range of seeds, each run on a fresh save, and prints
# how often each level was completed, with the means of what the runs destroyed, passed and shot.
# Usage: scripts/career-rates.sh [WRECKFIELD] [FIRST_SEED] [LAST_SEED] [JOBS]
#   (build/ci/wreckfield, seeds 1 to 10, 6 runs at a time by default)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/ci/wreckfield}
first=${2:-1}
last=${3:-10}
jobs=${4:-6}
[[ -x $bin ]] || { echo "career-rates: no program at $bin (build it first)" >&2; exit 2; }
command -v jq >/dev/null || { echo "career-rates: jq is missing (scripts/setup.sh installs it)" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export bin out
run() {
    local level=$1 seed=$2
    local file="$out/$level-$seed"
    if ! "$bin" sim --career "$level" --seed "$seed" --save "$file.db" --json >"$file.json" \
        2>"$file.err"; then
        echo "career-rates: level $level seed $seed failed: $(tail -n 1 "$file.err")" >&2
    fi
}
export -f run
for level in $(seq 1 10); do
    for seed in $(seq "$first" "$last"); do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'run "$0" "$1"'

runs=$((last - first + 1))
printf '%-6s %-10s %-8s %-9s %-12s %-8s %-8s\n' level completed enemies destroyed checkpoints shots hits
for level in $(seq 1 10); do
    cat "$out/$level"-*.json | jq -s --arg level "$level" --argjson runs "$runs" -r '
        def mean(f): (map(f) | add) / length | . * 10 | round / 10;
        [$level,
         "\(map(select(.outcome == "LevelComplete")) | length)/\($runs)",
         (.[0].career.enemies | tostring),
         (mean(.destroyed) | tostring),
         (mean(.checkPoints) | tostring),
         (mean(.shots) | tostring),
         (mean(.hits) | tostring)] | @tsv' |
        awk -F'\t' '{printf "%-6s %-10s %-8s %-9s %-12s %-8s %-8s\n", $1, $2, $3, $4, $5, $6, $7}'
done

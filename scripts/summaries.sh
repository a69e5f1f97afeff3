#!/usr/bin/env bash
# Writes the headless summaries of 3 modes x seeds 1-4 (timing left out) into OUTDIR, one file a
# run, so that a change meant to keep behaviour can be checked with `diff -r BEFORE AFTER`.
# Usage: scripts/summaries.sh BINARY OUTDIR [extra sim options...]
set -euo pipefail
bin=$1 out=$2
shift 2
mkdir -p "$out"
for mode in DeathMatch CaptureTheFlag FreeForAll; do
  for seed in 1 2 3 4; do
    save=$(mktemp -u /tmp/wf-summary-XXXXXX.db)
    "$bin" sim --mode "$mode" --cars 8 --time 100 --seed "$seed" --save "$save" --json "$@" 2>/dev/null |
      python3 -c 'import json,sys; d=json.load(sys.stdin); d.pop("timing",None); print(json.dumps(d,indent=1,sort_keys=True))' \
      >"$out/$mode-$seed.json"
    rm -f "$save" "$save"-*
  done
done

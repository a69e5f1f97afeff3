#!/usr/bin/env bash
# Builds the scene and template loader fuzz target (clang, libFuzzer, address and undefined-
# behaviour sanitizers) and runs it for SECONDS, seeded with a fresh copy of every shipped scene
# and template. Inputs that crash are kept in build/fuzz/crashes/ and the script fails.
# Usage: scripts/fuzz.sh SECONDS [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [libFuzzer options...]}
shift

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

seeds=$(mktemp -d /tmp/wreckfield-fuzz-seeds-XXXXXX)
trap 'rm -rf "$seeds"' EXIT
while IFS= read -r file; do
  cp "$file" "$seeds/$(echo "$file" | tr / _)"
done < <(find assets -name '*.json')

# New inputs the fuzzer finds go to a corpus of its own that later runs start from.
corpus=build/fuzz/corpus
mkdir -p "$corpus" build/fuzz/crashes
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build/fuzz/fuzz/scene_fuzz -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
  -dict=fuzz/scene.dict -artifact_prefix=build/fuzz/crashes/ "$@" "$corpus" "$seeds"

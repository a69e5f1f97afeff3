#!/usr/bin/env bash
# Kills N headless matches with SIGKILL at random moments, each on the same save, and checks
# after each that the save opens clean and holds every reward the run logged as written.
# Usage: scripts/kill-test.sh N [BUILD_DIR]   (WF_KILL_SEED=S repeats a run's kill moments)
set -euo pipefail
trials=${1:?usage: scripts/kill-test.sh N [BUILD_DIR]}
build=${2:-build/ci}
WF_KILL_TRIALS=$trials exec "$build/tests/wf_tests_store" --gtest_filter='KillTest.*'

#!/usr/bin/env bash
# tools/fuzz-replay.sh FUZZER SEED_DIR DICT [SECONDS]: runs a libFuzzer target
# over its seed corpus and mutates it for a few seconds (default 3) with a
# fixed seed, writing new inputs to a temporary folder so that the seed
# corpus stays as it is. Fails on any crash, sanitizer report or time-out.
set -euo pipefail
fuzzer=$(realpath "$1") seeds=$(realpath "$2") dict=$(realpath "$3") seconds=${4:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # crash files land here, not in the tree
"$fuzzer" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict="$dict" \
  -print_final_stats=1 "$work" "$seeds"

#!/usr/bin/env bash
# tools/build.sh DIR [CMAKE OPTIONS...]: configures (once) and builds the tree in DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
# One job more than cores keeps both busy while the other links or waits.
cmake --build "$root/$dir" -j "$(( $(nproc) + 1 ))"

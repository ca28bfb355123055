#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, builds, and runs the main job:
# psdriver registers the demo printer, hands its settings record to psdlg
# over the driver link and prints the fields that changed when the sheet
# closes. With a display the sheet opens in a window; without one a short
# demo script drives it headless (see tools/run-demo.sh).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh build -DPSDLG_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release
exec tools/run-demo.sh build

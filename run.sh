#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, builds, and runs the main job:
# psdriver hands a demo settings record to psdlg over the driver link and
# prints the record that comes back.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh build -DPSDLG_SANITIZE=OFF
exec build/psdriver/psdriver properties --set modelName="Demo" --set paperSize=9 --dump

#!/bin/sh
# Registers the demo printers in a registry:
#   DEMO      colour laser printer (KVXCL24.ppd) on a KVX port with an address,
#             plus the data of DEMO.reg (default font substitution table,
#             printer-resident fonts, the command that opens HTML files)
#   DEMOMONO  monochrome laser printer (KVXML16.ppd) on LPT1:
# Running it again brings both up to date and keeps what psdlg stored.
#
# usage: demo-setup.sh PSDRIVER [REGISTRY-FILE] [PRINTER-ADDRESS]
#   REGISTRY-FILE defaults to $PSDLG_REGISTRY, else psdriver's own default;
#   PRINTER-ADDRESS defaults to 127.0.0.1.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ]; then
  echo "usage: $0 PSDRIVER [REGISTRY-FILE] [PRINTER-ADDRESS]" >&2
  exit 2
fi
psdriver=$1
if [ $# -ge 2 ] && [ -n "$2" ]; then
  PSDLG_REGISTRY=$2
  export PSDLG_REGISTRY
fi
address=${3:-127.0.0.1}

"$psdriver" printer add DEMO --ppd "$here/KVXCL24.ppd" --address "$address"
"$psdriver" printer add DEMOMONO --ppd "$here/KVXML16.ppd"
"$psdriver" reg import "$here/DEMO.reg"

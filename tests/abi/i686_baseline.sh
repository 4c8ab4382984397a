#!/usr/bin/env bash
# The 32-bit library on the i686 baseline: libgridfont.so holds no MMX or SSE
# instruction, and a program that loads fonts, draws and measures through it
# runs on an emulated Pentium II, which has neither (an SSE instruction
# there stops the program with SIGILL).
#
#   i686_baseline.sh OBJDUMP LIBRARY QEMU_I386 PROGRAM
set -uo pipefail

objdump=$1 library=$2 qemu=$3 program=$4

if ! command -v "$qemu" >/dev/null; then
  echo "i686_baseline: $qemu not found; scripts/setup.sh installs it (Debian package qemu-user)" >&2
  exit 1
fi

vector=$("$objdump" -d --no-show-raw-insn "$library" |
  awk '/^[0-9a-f]+ <.*>:$/ { fn = $2 } /%[xyz]?mm[0-9]/ { print fn, $0 }')
if [ -n "$vector" ]; then
  echo "i686_baseline: MMX/SSE instructions in $library:" >&2
  echo "$vector" | head -20 >&2
  exit 1
fi

"$qemu" -cpu pentium2 -L / "$program"
status=$?
if [ "$status" -ne 0 ]; then
  echo "i686_baseline: $program on a Pentium II exited with status $status" >&2
  exit 1
fi

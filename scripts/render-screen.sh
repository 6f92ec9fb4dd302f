#!/usr/bin/env bash
# Runs the example (scripts/run-example.sh) and renders the first screen of
# its CNFN file as a caller sees it: docs/first-screen.png. ansilove (Debian
# package ansilove) understands the @X colour codes and "@CLS@"; it would
# print "@POFF@" and "@MORE@" as words and keep only the last screen, so one
# screen is cut out without those lines.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ansilove >/dev/null || {
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q ansilove
}
bash scripts/run-example.sh >/dev/null
screen="run/example/first-screen.pcb"
# The lines after the first "@POFF@" up to the next "@MORE@" or "@POFF@".
awk 'NR == 1 { next } /^@(MORE|POFF)@\r?$/ { exit } { print }' run/example/PCB/GEN/CNFN >"$screen"
mkdir -p docs
ansilove -q -t pcb -o docs/first-screen.png "$screen"
echo "docs/first-screen.png"

#!/usr/bin/env bash
# Regenerates report/pictures/yerli-uretim.png, the badge of the labels printed after an Excel import.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC -o "$work/badge" "$root/tools/make-label-badge.cpp" $(pkg-config --cflags --libs Qt6Gui)
"$work/badge" "$root/report/pictures/yerli-uretim.png"

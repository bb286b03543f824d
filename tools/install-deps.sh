#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and test, and any more named as arguments
# (the CI's checks ask for clang and clang-format); only what is missing. The till's focus test runs the program
# on an X server of its own (xvfb) with a window manager (openbox) and types as a scanner does (xdotool). The tests
# run the writers in a Turkish session too, whose locale they make from the sources in locales (localedef). Printing
# goes through the print service's client library (libcups2-dev); the printing tests start a print service of their
# own (cupsd from cups-daemon, queues made with lpadmin and cupsreject/cupsdisable from cups-client).
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev qt6-multimedia-dev
    libsqlite3-dev libsodium-dev libminizip-dev libxlsxwriter-dev libzint-dev
    libgtest-dev libbenchmark-dev
    fonts-liberation2 poppler-utils zbar-tools qt6-translations-l10n sqlite3
    xvfb openbox xdotool libxcb1-dev
    libcups2-dev cups cups-daemon cups-client cups-bsd
    locales
    "$@"
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Eksik paketler kuruluyor: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

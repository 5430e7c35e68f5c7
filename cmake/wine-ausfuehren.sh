#!/usr/bin/env bash
# Runs a Windows program under Wine, headless and quiet, in the Wine prefix WINEPREFIX_ORDNER
# (created on first use). One wineserver serves every program of a test run: a server per program
# costs seconds each. It ends by itself a minute after the last program.
#
# Usage: wine-ausfuehren.sh WINEPREFIX_ORDNER PROGRAMM [ARGUMENTE...]
set -euo pipefail

if (($# < 2)); then
    echo "Aufruf: $0 WINEPREFIX_ORDNER PROGRAMM [ARGUMENTE...]" >&2
    exit 2
fi
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# Without Mono and Gecko: a new prefix would otherwise offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Console programs only: no window may open on the user's display.
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$WINEPREFIX"
# Programs started side by side (ctest -j) create the prefix and start the server once.
exec 9>"$WINEPREFIX/.kapsolin-sperre"
flock 9
if wineserver -p60 </dev/null >/dev/null 2>&1; then
    # A new server gets Wine's services (and a new prefix its set-up) from here, not from the
    # program: they live as long as the server, and ctest waits until no process holds the
    # program's output.
    if ! wineboot --init </dev/null >"$WINEPREFIX/.wineboot.log" 2>&1; then
        cat "$WINEPREFIX/.wineboot.log" >&2
        exit 1
    fi
else
    status=$?
    # 2: a server for this prefix is running already.
    ((status == 2)) || { echo "wineserver startet nicht (Status $status)" >&2; exit 1; }
fi
flock -u 9
exec 9>&-

# Now and then, on a loaded machine, Wine fails to start a program at all: the test then fails
# within a fraction of a second without a line of output. Such a start is made again, twice at
# most. A program that wrote anything has started, and its status stands.
ausgabe=$(mktemp)
trap 'rm -f "$ausgabe"' EXIT
for versuch in 1 2 3; do
    set +e
    wine "$@" | tee "$ausgabe"
    status=${PIPESTATUS[0]}
    set -e
    if ((status == 0)) || [[ -s $ausgabe ]] || ((versuch == 3)); then
        exit "$status"
    fi
    echo "wine-ausfuehren.sh: $1 startete nicht (Status $status), neuer Versuch" >&2
    sleep "$versuch"
done

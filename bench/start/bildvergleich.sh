#!/usr/bin/env bash
# Screenshots of the window in four states, to check that a change leaves its look untouched:
# view mode, a focused (yellow) row, edit mode, and the "Fehler" box of a start without data file.
# Each state is shot until two shots in a row agree, so nothing half-drawn is kept.
#
# Usage: bildvergleich.sh PROGRAMM ZIELORDNER [REFERENZORDNER]
# With REFERENZORDNER, every shot is compared with the one of the same name there (ImageMagick
# `compare -metric AE`: the number of differing pixels); the exit status is 1 when any differs.
set -Eeuo pipefail

if (($# < 2 || $# > 3)); then
    echo "Aufruf: $0 PROGRAMM ZIELORDNER [REFERENZORDNER]" >&2
    exit 2
fi
PROGRAMM=$(realpath "$1")
ZIEL=$2
REFERENZ=${3:-}
for werkzeug in Xvfb openbox xdotool import compare; do
    command -v "$werkzeug" >/dev/null || { echo "Werkzeug fehlt: $werkzeug" >&2; exit 2; }
done
mkdir -p "$ZIEL"

X_ARBEIT=$(mktemp -d "${TMPDIR:-/tmp}/kapsolin-bild.XXXXXX")
PROG_PID=""
# shellcheck source=x_umgebung.sh
source "$(dirname "$(realpath "$0")")/x_umgebung.sh"
aufraeumen() {
    beenden "$PROG_PID"
    x_beenden
    rm -rf "$X_ARBEIT"
}
trap aufraeumen EXIT
x_starten

TITEL='^Wie lange komme ich mit meinen Kapsolin aus \?$'

starten() { # FOLDER: a copy of the program there, started there
    cp "$PROGRAMM" "$1/kapsolin"
    (cd "$1" && exec "${programm_umgebung[@]}" ./kapsolin) >"$1/programm.log" 2>&1 &
    PROG_PID=$!
}

fenster_suchen() { # NAME_REGEX: the first visible window of that name
    FENSTER=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [[ -n $FENSTER ]]
}

aktiv_ist() { [[ $(xdotool getactivewindow 2>/dev/null || true) == "$1" ]]; }

aktivieren() {
    xdotool windowactivate "$1" >/dev/null 2>&1 || true
    warte_bis 20 aktiv_ist "$1"
}

klick() { # X Y in client coordinates of the main window; the pointer then leaves the window
    xdotool mousemove --window "$HAUPTFENSTER" "$1" "$2" click 1
    sleep 0.2
    xdotool mousemove 2 2
}

aufnehmen() { # NAME: shoots the screen until two shots agree
    local i unterschied
    sleep 0.3
    import -window root "$X_ARBEIT/vorher.png"
    for ((i = 0; i < 20; i++)); do
        sleep 0.3
        import -window root "$ZIEL/$1.png"
        unterschied=$(compare -metric AE "$X_ARBEIT/vorher.png" "$ZIEL/$1.png" null: 2>&1 || true)
        [[ $unterschied == 0 ]] && { echo "$1.png"; return 0; }
        mv "$ZIEL/$1.png" "$X_ARBEIT/vorher.png"
    done
    echo "$1: das Bild kommt nicht zur Ruhe" >&2
    return 1
}

xdotool mousemove 2 2

mkdir "$X_ARBEIT/daten"
datei_schreiben "$X_ARBEIT/daten"
starten "$X_ARBEIT/daten"
warte_bis 30 fenster_suchen "$TITEL"
HAUPTFENSTER=$FENSTER
aktivieren "$HAUPTFENSTER"
aufnehmen ansicht
klick 148 157 # name field of row 3: the row turns yellow, still in view mode
aufnehmen zeile
klick 81 481 # "Bearbeiten"
aufnehmen bearbeiten
beenden "$PROG_PID"

mkdir "$X_ARBEIT/leer"
starten "$X_ARBEIT/leer"
warte_bis 30 fenster_suchen '^Fehler$'
aktivieren "$FENSTER"
aufnehmen fehler
beenden "$PROG_PID"
PROG_PID=""

[[ -n $REFERENZ ]] || exit 0
status=0
for bild in ansicht zeile bearbeiten fehler; do
    unterschied=$(compare -metric AE "$REFERENZ/$bild.png" "$ZIEL/$bild.png" \
        "$ZIEL/$bild-unterschied.png" 2>&1 || true)
    echo "$bild: $unterschied Pixel verschieden"
    [[ $unterschied == 0 ]] || status=1
done
exit "$status"

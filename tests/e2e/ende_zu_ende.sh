#!/usr/bin/env bash
# Starts the built program as a user would: a copy of it in a fresh folder with its data file and
# a fixed date, on a private X server with a window manager, driven by mouse and keyboard. The
# data file it leaves behind is compared byte for byte.
#
# Usage: ende_zu_ende.sh PROGRAMM [ORDNER_FUER_BEFUNDE]
# On a failure, the scenario's folder (data file, expected bytes, program output, screenshot) is
# copied into ORDNER_FUER_BEFUNDE; everything the script starts or creates is removed in any case.
set -Eeuo pipefail

if (($# < 1 || $# > 2)); then
    echo "Aufruf: $0 PROGRAMM [ORDNER_FUER_BEFUNDE]" >&2
    exit 2
fi
PROGRAMM=$(realpath "$1")
BEFUNDE=${2:-}
[[ -x $PROGRAMM ]] || { echo "Programm nicht ausführbar: $PROGRAMM" >&2; exit 2; }
for werkzeug in Xvfb openbox xdotool timeout cmp od python3; do
    command -v "$werkzeug" >/dev/null || { echo "Werkzeug fehlt: $werkzeug" >&2; exit 2; }
done
# The library itself, not the faketime wrapper: the wrapper forks, so its process id would be
# neither the program's exit status nor the process to stop. $LIB is expanded by the loader.
FAKETIME_BIBLIOTHEK='/usr/$LIB/faketime/libfaketime.so.1'
compgen -G "/usr/lib/*/faketime/libfaketime.so.1" >/dev/null ||
    { echo "libfaketime fehlt (Paket faketime)" >&2; exit 2; }

LSAN_UNTERDRUECKUNG="$(dirname "$(realpath "$0")")/lsan.supp"

# Upper bound of every single wait; a healthy run needs a fraction of it even on a loaded machine.
FRIST=60
TITEL='^Wie lange komme ich mit meinen Kapsolin aus \?$'

ARBEIT=$(mktemp -d "${TMPDIR:-/tmp}/kapsolin-e2e.XXXXXX")
XVFB_PID=""
WM_PID=""
PROG_PID=""
SZENARIO=""
ORDNER=""
FENSTER=""
GEMELDET=""
# Where a command failed last: set -e may end the script inside any function, and the report at
# the exit names the place.
ABBRUCHSTELLE="unbekannt"
trap 'ABBRUCHSTELLE="Zeile $LINENO: $BASH_COMMAND"' ERR

# shellcheck source=../support/prozesse.sh
source "$(dirname "$(realpath "$0")")/../support/prozesse.sh"

aufraeumen() {
    local status=$?
    if ((status != 0)) && [[ -z $GEMELDET ]]; then
        melden "unerwarteter Abbruch mit Status $status, zuletzt gescheitert: $ABBRUCHSTELLE" || true
    fi
    beenden "$PROG_PID"
    beenden "$WM_PID"
    beenden "$XVFB_PID"
    rm -rf "$ARBEIT"
}
trap aufraeumen EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bildschirmfoto() {
    [[ -n ${DISPLAY:-} && -n $ORDNER ]] || return 0
    if command -v xwd >/dev/null; then
        xwd -root -silent >"$ORDNER/bildschirm.xwd" 2>/dev/null || true
    elif command -v import >/dev/null; then
        timeout 20 import -window root "$ORDNER/bildschirm.png" 2>/dev/null || true
    fi
}

hexbild() { # FILE: offsets, bytes and characters, so CR LF and UTF-8 are visible
    if [[ -e $1 ]]; then od -An -tx1 -c -w16 "$1"; else echo "(keine Datei)"; fi
}

melden() {
    GEMELDET=1
    echo "FEHLER in Szenario '$SZENARIO': $*" >&2
    if [[ -n $ORDNER ]]; then
        bildschirmfoto
        echo "--- Ordnerinhalt:" >&2
        ls -la "$ORDNER" >&2 || true
        if [[ -s $ORDNER/programm.log ]]; then
            echo "--- Ausgabe des Programms:" >&2
            cat "$ORDNER/programm.log" >&2
        fi
        if [[ -n $BEFUNDE ]]; then
            local ziel
            ziel="$BEFUNDE/$SZENARIO"
            rm -rf "$ziel"
            mkdir -p "$BEFUNDE"
            cp -r "$ORDNER" "$ziel" && echo "--- Befunde (mit Bildschirmfoto): $ziel" >&2
        fi
    fi
}

fehler() {
    melden "$@" || true
    exit 1
}

# --- X server and window manager ---------------------------------------------------------------

# -displayfd lets the server pick a free display and report it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$ARBEIT/display" >"$ARBEIT/xvfb.log" 2>&1 &
XVFB_PID=$!
display_bekannt() {
    laeuft "$XVFB_PID" || { cat "$ARBEIT/xvfb.log" >&2; fehler "Xvfb endete beim Start"; }
    [[ $(wc -l <"$ARBEIT/display") -ge 1 ]]
}
warte_bis "$FRIST" display_bekannt || { cat "$ARBEIT/xvfb.log" >&2; fehler "Xvfb meldet kein Display"; }
export DISPLAY=":$(head -n1 "$ARBEIT/display")"

# Ready means its event loop runs: a window mapped while openbox still starts up (after it has
# claimed the screen, before the loop) can stay unmanaged and never appear. The startup command
# runs only then. An empty configuration folder keeps a user's own openbox settings out.
mkdir "$ARBEIT/wm_konfiguration"
XDG_CONFIG_HOME="$ARBEIT/wm_konfiguration" \
    openbox --sm-disable --startup "touch '$ARBEIT/wm_bereit'" >"$ARBEIT/openbox.log" 2>&1 &
WM_PID=$!
wm_bereit() {
    laeuft "$WM_PID" || { cat "$ARBEIT/openbox.log" >&2; fehler "openbox endete beim Start"; }
    [[ -e $ARBEIT/wm_bereit ]]
}
warte_bis "$FRIST" wm_bereit || { cat "$ARBEIT/openbox.log" >&2; fehler "openbox startet nicht"; }

# --- Driving the program -------------------------------------------------------------------------

# Client coordinates of each control's centre, from the window description itself, so a scenario
# names the control it clicks and a change of the layout cannot send a click elsewhere.
FENSTERBESCHREIBUNG="$(dirname "$(realpath "$0")")/../../src/ui/TForm_Kapsolin.ui"
declare -A MITTE
while read -r name x y; do
    MITTE[$name]="$x $y"
done < <(python3 "$(dirname "$(realpath "$0")")/mitten.py" "$FENSTERBESCHREIBUNG")
((${#MITTE[@]} > 60)) || fehler "keine Lage der Steuerelemente aus $FENSTERBESCHREIBUNG"
mitte() { # CONTROL: "X Y" of its centre
    [[ -n ${MITTE[$1]:-} ]] || fehler "kein Steuerelement $1 in der Fensterbeschreibung"
    echo "${MITTE[$1]}"
}

# SZENARIO_NAME: a fresh folder with a copy of the program; the data file is the scenario's to write.
szenario() {
    SZENARIO=$1
    ORDNER="$ARBEIT/$1"
    mkdir "$ORDNER"
    # Findings of an earlier failed run must not outlive a pass.
    [[ -z $BEFUNDE ]] || rm -rf "${BEFUNDE:?}/$1"
    cp "$PROGRAMM" "$ORDNER/kapsolin"
    SZENARIO_BEGINN=$SECONDS
    echo "== $SZENARIO"
}

bestanden() {
    echo "   bestanden nach $((SECONDS - SZENARIO_BEGINN)) s"
}

# DATUM (yyyy-mm-dd) LOG: starts the copy in the background with that day as today; its process
# id is then in $!.
los() {
    # Only the wall clock is fixed: a frozen or jumping monotonic clock would upset Qt's timers.
    # File times stay real: with faked ones fontconfig would take its caches for stale and
    # rewrite the machine's font cache, which slows every later start of any program.
    # A sanitizer build must tolerate the preloaded library ahead of its runtime, and leaks of
    # system libraries are not the program's.
    (cd "$ORDNER" && exec env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
        QT_QPA_PLATFORM=xcb \
        LD_PRELOAD="$FAKETIME_BIBLIOTHEK" FAKETIME="@$1 09:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        NO_FAKE_STAT=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$LSAN_UNTERDRUECKUNG" \
        ./kapsolin) >"$2" 2>&1 &
}

# DATUM (yyyy-mm-dd): starts the copy with that day as today and waits for its window.
starten() {
    los "$1" "$ORDNER/programm.log"
    PROG_PID=$!
    warte_bis "$FRIST" fenster_da || fehler "das Fenster erscheint nicht"
}

fenster_da() {
    laeuft "$PROG_PID" || fehler "das Programm endete beim Start"
    FENSTER=$(xdotool search --onlyvisible --name "$TITEL" 2>/dev/null | head -n1 || true)
    [[ -n $FENSTER ]]
}

aktiv_ist() { [[ $(xdotool getactivewindow 2>/dev/null || true) == "$1" ]]; }

aktivieren() { # WINDOW: gives it the keyboard focus, which typed keys need
    timeout 10 xdotool windowactivate "$1" >/dev/null 2>&1 || true
    warte_bis "$FRIST" aktiv_ist "$1" || fehler "Fenster $1 wird nicht aktiv"
}

# A valid file gives no message at the start; the window takes the keyboard.
bereit_ohne_fehler() {
    aktivieren "$FENSTER"
    kein_fehlerfenster || fehler "Fehler-Fenster beim Start mit gültiger Datei"
}

fehlerfenster() { xdotool search --onlyvisible --name '^Fehler$' 2>/dev/null | head -n1 || true; }
fehlerfenster_da() { [[ -n $(fehlerfenster) ]]; }
kein_fehlerfenster() { [[ -z $(fehlerfenster) ]]; }

# The message box must appear; it is closed with Return as a user would.
fehlerfenster_schliessen() { # WHY: what the box is expected for, for the failure message
    warte_bis "$FRIST" fehlerfenster_da || fehler "kein Fehler-Fenster: $1"
    local box
    box=$(fehlerfenster)
    aktivieren "$box"
    xdotool key Return
    warte_bis "$FRIST" kein_fehlerfenster || fehler "das Fehler-Fenster schließt nicht: $1"
    aktivieren "$FENSTER"
}

klick() { # X Y in client coordinates of the main window
    laeuft "$PROG_PID" || fehler "das Programm lief nicht mehr vor dem Klick auf $1 $2"
    xdotool mousemove --window "$FENSTER" "$1" "$2" click 1
}

# X Y TEXT: clicks the field, selects its whole text and types over it.
eintippen() {
    klick "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 40 "$3"
}

taste() { xdotool key --delay 40 "$@"; }

dateistand() { stat -c '%i %s %y' "$ORDNER/Kapsolin.ini" 2>/dev/null || echo fehlt; }
datei_neu() { [[ $(dateistand) != "$1" ]]; }

# Clicks "Speichern" and waits until the data file is written anew (a new file, inode, size or
# time), so a refused save shows here and not as a hang at the end.
speichern() {
    local vorher
    vorher=$(dateistand)
    klick $(mitte Button_Bearbeiten)
    warte_bis "$FRIST" datei_neu "$vorher" || fehler "Speichern schreibt Kapsolin.ini nicht"
}

programm_beendet() { ! laeuft "$PROG_PID"; }

# Ends with the OK button, which must end the program at once and with status 0.
beenden_mit_ok() {
    kein_fehlerfenster || fehler "unerwartetes Fehler-Fenster vor dem Beenden"
    klick $(mitte Button_Ende)
    warte_bis "$FRIST" programm_beendet || fehler "das Programm endet nach OK nicht"
    local status=0
    wait "$PROG_PID" || status=$?
    PROG_PID=""
    ((status == 0)) || fehler "das Programm endete mit Status $status"
}

# FILE: the data file must hold exactly these bytes, and no temporary file of the save is left.
datei_pruefen() {
    if ! cmp -s "$1" "$ORDNER/Kapsolin.ini"; then
        echo "--- erwartet:" >&2
        hexbild "$1" >&2
        echo "--- tatsächlich:" >&2
        hexbild "$ORDNER/Kapsolin.ini" >&2
        diff <(hexbild "$1") <(hexbild "$ORDNER/Kapsolin.ini") >&2 || true
        fehler "Kapsolin.ini weicht ab"
    fi
    nur_dateien Kapsolin.ini kapsolin
}

nur_dateien() { # NAMES...: exactly these files are in the scenario folder (besides the test's own)
    local ist soll
    ist=$(cd "$ORDNER" && ls -A | { grep -v -x -e programm.log -e erwartet.ini || true; } | sort | tr '\n' ' ')
    soll=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    [[ $ist == "$soll" ]] || fehler "im Ordner liegt [$ist], erwartet [$soll]"
}

# NAME LINE...: writes a file into the scenario folder, every line closed by CR LF.
zeilen() {
    local name=$1
    shift
    printf '%s\r\n' "$@" >"$ORDNER/$name"
}

# Texts beyond ASCII byte by byte in UTF-8: the doses with U+00BD and U+00BC, and a name with
# umlauts that must pass through reading, moving and saving unchanged.
HALB=$'\xc2\xbd tgl.'
VIERTEL=$'\xc2\xbc tgl.'
BAERLAUCH=$'B\xc3\xa4rlauch-\xc3\x96l'

# --- Scenarios -----------------------------------------------------------------------------------

# Saved five days ago: the start deducts what was taken meanwhile, the user changes one stock, and
# the save writes today's date, the new stock and the deducted one.
szenario bearbeiten_und_speichern
zeilen Kapsolin.ini 'LetztesDatum=05.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=20' \
    'Medikament3=Vitamin D3' "Einnahme3=$HALB" 'Vorrat3=17'
zeilen erwartet.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=50' \
    'Medikament3=Vitamin D3' "Einnahme3=$HALB" 'Vorrat3=15'
starten 2026-03-10
bereit_ohne_fehler
klick $(mitte Button_Bearbeiten)
eintippen $(mitte Edit_Vorrat1) 50
speichern
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# First use: no file. Saving is refused while a named row has no dose, and again with "wählen";
# nothing may be written then (the lock of the open window lies beside it). With a real dose the save writes the row.
szenario erste_benutzung
zeilen erwartet.ini 'LetztesDatum=31.12.2026' \
    'Medikament1=Metformin' 'Einnahme1=2 tgl.' 'Vorrat1=30'
starten 2026-12-31
fehlerfenster_schliessen "Kapsolin.ini fehlt beim Start"
eintippen $(mitte Edit_M1) Metformin
eintippen $(mitte Edit_Vorrat1) 30
klick $(mitte Button_Bearbeiten)
fehlerfenster_schliessen "Speichern ohne gewählte Einnahme"
nur_dateien kapsolin Kapsolin.ini.lock
# Home selects the first entry whatever the list showed before: "wählen".
klick $(mitte ListBox_M1)
taste Home
klick $(mitte Button_Bearbeiten)
fehlerfenster_schliessen "Speichern mit 'wählen'"
nur_dateien kapsolin Kapsolin.ini.lock
# From "wählen" four steps down: ¼, ½, 1, 2 tgl.
klick $(mitte ListBox_M1)
taste Home Down Down Down Down
speichern
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# Rows move with everything in them: the row of the focused name or stock field is exchanged with
# its neighbour, and the focus follows the moved row.
szenario zeilen_verschieben
zeilen Kapsolin.ini 'LetztesDatum=20.06.2026' \
    'Medikament1=A' 'Einnahme1=1 tgl.' 'Vorrat1=10' \
    "Medikament2=$BAERLAUCH" "Einnahme2=$VIERTEL" 'Vorrat2=20' \
    'Medikament3=C' 'Einnahme3=3 tgl.' 'Vorrat3=30'
zeilen erwartet.ini 'LetztesDatum=20.06.2026' \
    'Medikament1=C' 'Einnahme1=3 tgl.' 'Vorrat1=30' \
    "Medikament2=$BAERLAUCH" "Einnahme2=$VIERTEL" 'Vorrat2=20' \
    'Medikament3=A' 'Einnahme3=1 tgl.' 'Vorrat3=10'
starten 2026-06-20
bereit_ohne_fehler
# In view mode: the first arrow click also enters edit mode. C moves up twice: C A Bärlauch.
klick $(mitte Edit_M3)
klick $(mitte Button_hoch)
klick $(mitte Button_hoch)
# A stock field makes its row current as well: A moves down once: C Bärlauch A.
klick $(mitte Edit_Vorrat2)
klick $(mitte Button_runter)
speichern
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# OK ends without saving: neither the typed changes nor the deducted stocks reach the file.
szenario ende_ohne_speichern
zeilen Kapsolin.ini 'LetztesDatum=01.02.2026' \
    'Medikament2=Bisoprolol' "Einnahme2=$HALB" 'Vorrat2=40'
cp "$ORDNER/Kapsolin.ini" "$ORDNER/erwartet.ini"
starten 2026-03-10
bereit_ohne_fehler
klick $(mitte Button_Bearbeiten)
eintippen $(mitte Edit_M2) Neu
eintippen $(mitte Edit_Vorrat2) 99
eintippen $(mitte Edit_M4) Aspirin
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# One window per data file. A second start on the same file shows a box instead of a second
# window and ends when it is closed; the first window still saves. Measured before: the window
# that saved last silently undid the other's saved change.
szenario zweiter_start
zeilen Kapsolin.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=20'
zeilen erwartet.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=111'
starten 2026-03-10
bereit_ohne_fehler
los 2026-03-10 "$ARBEIT/zweiter_start.log"
ZWEITER_PID=$!
box_des_zweiten() { [[ -n $(xdotool search --all --onlyvisible --pid "$ZWEITER_PID" --name '^Fehler$' 2>/dev/null) ]]; }
warte_bis "$FRIST" box_des_zweiten || fehler "der zweite Start zeigt keinen Hinweis"
fenster_zahl=$(xdotool search --onlyvisible --name "$TITEL" 2>/dev/null | wc -l)
((fenster_zahl == 1)) || fehler "$fenster_zahl Programmfenster nach dem zweiten Start"
fehlerfenster_schliessen "Kapsolin ist bereits geöffnet"
zweiter_beendet() { ! laeuft "$ZWEITER_PID"; }
warte_bis "$FRIST" zweiter_beendet || fehler "der zweite Start endet nach dem Hinweis nicht"
zweiter_status=0
wait "$ZWEITER_PID" || zweiter_status=$?
((zweiter_status == 0)) || fehler "der zweite Start endete mit Status $zweiter_status"
klick $(mitte Button_Bearbeiten)
eintippen $(mitte Edit_Vorrat1) 111
speichern
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# A lock left behind by a killed window does not stop the next start.
szenario nach_absturz
zeilen Kapsolin.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=20'
cp "$ORDNER/Kapsolin.ini" "$ORDNER/erwartet.ini"
starten 2026-03-10
bereit_ohne_fehler
kill -KILL "$PROG_PID"
wait "$PROG_PID" 2>/dev/null || true
PROG_PID=""
starten 2026-03-10
bereit_ohne_fehler
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# Another program changes the file while the window is open. The save writes nothing and asks;
# "Abbrechen" (Return: the default) keeps edit mode with what was typed, so the next press asks
# again; "Trotzdem speichern" writes. Measured before: the save replaced the change without a word.
szenario fremde_aenderung
zeilen Kapsolin.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=20'
zeilen erwartet.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=50'
starten 2026-03-10
bereit_ohne_fehler
klick $(mitte Button_Bearbeiten)
eintippen $(mitte Edit_Vorrat1) 50
zeilen Kapsolin.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=111'
cp "$ORDNER/Kapsolin.ini" "$ARBEIT/fremd.ini"
klick $(mitte Button_Bearbeiten)
fehlerfenster_schliessen "Speichern nach der Änderung durch ein anderes Programm"
cmp -s "$ARBEIT/fremd.ini" "$ORDNER/Kapsolin.ini" || fehler "Abbrechen hat Kapsolin.ini verändert"
klick $(mitte Button_Bearbeiten)
warte_bis "$FRIST" fehlerfenster_da || fehler "nach Abbrechen fragt Speichern nicht erneut"
aktivieren "$(fehlerfenster)"
vorher=$(dateistand)
# From the default button "Abbrechen" to "Trotzdem speichern".
taste Tab space
warte_bis "$FRIST" datei_neu "$vorher" || fehler "Trotzdem speichern schreibt Kapsolin.ini nicht"
warte_bis "$FRIST" kein_fehlerfenster || fehler "die Frage schließt nicht"
aktivieren "$FENSTER"
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

echo "alle Szenarien bestanden"

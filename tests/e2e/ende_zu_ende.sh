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

PROGRAMMDATEIEN=(kapsolin)

# shellcheck source=sitzung.sh
source "$(dirname "$(realpath "$0")")/sitzung.sh"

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

# DATUM (yyyy-mm-dd) LOG: starts the copy in the background with that day as today; its process
# id is then in $!.
los() {
    # Only the wall clock is fixed: a frozen or jumping monotonic clock would upset Qt's timers.
    # File times stay real: with faked ones fontconfig would take its caches for stale and
    # rewrite the machine's font cache, which slows every later start of any program.
    # A sanitizer build must tolerate the preloaded library ahead of its runtime, and leaks of
    # system libraries are not the program's. Qt scales by the scenario's factor alone.
    local skalierung
    skalierung=$(printf 'QT_SCALE_FACTOR=%d.%02d' $((MASSSTAB / 100)) $((MASSSTAB % 100)))
    (cd "$ORDNER" && exec env -u QT_SCREEN_SCALE_FACTORS "$skalierung" \
        QT_QPA_PLATFORM=xcb \
        LD_PRELOAD="$FAKETIME_BIBLIOTHEK" FAKETIME="@$1 09:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        NO_FAKE_STAT=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$LSAN_UNTERDRUECKUNG" \
        ./kapsolin) >"$2" 2>&1 &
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
nur_dateien Kapsolin.ini.lock
# Home selects the first entry whatever the list showed before: "wählen".
klick $(mitte ListBox_M1)
taste Home
klick $(mitte Button_Bearbeiten)
fehlerfenster_schliessen "Speichern mit 'wählen'"
nur_dateien Kapsolin.ini.lock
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
zweiter_start_abgewiesen 2026-03-10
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
abstuerzen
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

# At 150 % the window is taller than a full-HD screen has room below its designed place. All of
# it must be on the screen, and the buttons at its bottom must work. Without the fit its frame
# reached down to line 1157 of 1080, and OK and Bearbeiten lay below the screen's edge.
szenario skaliert_150
bildschirm 1920x1080
MASSSTAB=150
zeilen Kapsolin.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=20'
zeilen erwartet.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=50'
starten 2026-03-10
bereit_ohne_fehler
ganz_sichtbar
klick $(mitte Button_Bearbeiten)
eintippen $(mitte Edit_Vorrat1) 50
speichern
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# A screen reader reads the name field's name and its value, the medication, and then its
# description: that is a description of its own, not the tooltip, which repeats the medication.
# Read over AT-SPI from a session bus of the scenario's own, as Orca reads it. Measured before: the
# description of "Medikament 1" was "Ramipril", the name a second time.
szenario vorlesen
zeilen Kapsolin.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=20'
cp "$ORDNER/Kapsolin.ini" "$ORDNER/erwartet.ini"
SITZUNGSBUS=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
    fehler "kein Sitzungsbus"
BUS_PID=$(sed -n 2p <<<"$SITZUNGSBUS")
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 <<<"$SITZUNGSBUS") QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
starten 2026-03-10
bereit_ohne_fehler
# Debian's own Python, which has the D-Bus module (python3-dbus).
vorgelesen() {
    /usr/bin/python3 "$(dirname "$(realpath "$0")")/atspi.py" 'Medikament 1' 'Medikament 2' \
        >"$ARBEIT/vorgelesen.txt" 2>"$ARBEIT/vorgelesen.err" &&
        [[ $(wc -l <"$ARBEIT/vorgelesen.txt") -eq 2 ]]
}
warte_bis "$FRIST" vorgelesen ||
    fehler "AT-SPI nennt die Namensfelder nicht: $(cat "$ARBEIT/vorgelesen.txt" "$ARBEIT/vorgelesen.err")"
printf 'Medikament %s\tName des Medikaments\n' 1 2 >"$ARBEIT/vorgelesen.erwartet"
sort "$ARBEIT/vorgelesen.txt" | diff "$ARBEIT/vorgelesen.erwartet" - >&2 ||
    fehler "AT-SPI liest die Namensfelder anders vor"
beenden_mit_ok
unset DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
beenden "$BUS_PID"
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# At 150 % on a 1280x720 screen the window is taller and the screen has no room to move it into:
# the window takes the screen's height and its content scrolls. Bearbeiten, the stock, Speichern and
# OK are each clicked where the scrolled window shows them. Measured before: Bearbeiten, Speichern,
# the down arrow and OK lay below the screen's edge, reachable only by Return on the focused button.
szenario skaliert_150_720
bildschirm 1280x720
MASSSTAB=150
zeilen Kapsolin.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=20'
zeilen erwartet.ini 'LetztesDatum=10.03.2026' \
    'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=50'
starten 2026-03-10
bereit_ohne_fehler
eingepasst
vorrat1_gerollt_speichern 50
if [[ -n $BEFUNDE ]] && command -v import >/dev/null; then
    mkdir -p "$BEFUNDE"
    import -window root "$BEFUNDE/fenster-150-1280x720.png" || fehler "kein Bildschirmfoto"
fi
beenden_mit_ok $(mitte_unten Button_Ende)
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

echo "alle Szenarien bestanden"

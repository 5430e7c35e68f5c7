#!/usr/bin/env bash
# The portable Windows program as its users get it: the zip unpacked into a folder whose name has
# an umlaut, Kapsolin.exe started under Wine on a private X server with a window manager and a
# fixed date, driven by mouse and keyboard. The data file beside the program is compared byte for
# byte, and so is what kapsolin-pruefen.exe prints.
#
# Usage: ende_zu_ende_wine.sh ZIP ORDNER_FUER_BEFUNDE
# The window's screenshot with its list is left in ORDNER_FUER_BEFUNDE/fenster-wine.png; a failed
# scenario's folder (data file, expected bytes, program output, screenshot) is copied there too.
# Everything the script starts or creates elsewhere is removed in any case.
set -Eeuo pipefail

if (($# != 2)); then
    echo "Aufruf: $0 ZIP ORDNER_FUER_BEFUNDE" >&2
    exit 2
fi
ZIP=$(realpath "$1")
BEFUNDE=$(realpath -m "$2")
[[ -f $ZIP ]] || { echo "keine Zip-Datei: $ZIP" >&2; exit 2; }
for werkzeug in Xvfb openbox xdotool wine wineserver wineboot unzip import convert timeout cmp od \
    python3; do
    command -v "$werkzeug" >/dev/null || { echo "Werkzeug fehlt: $werkzeug" >&2; exit 2; }
done
# The library itself, not the faketime wrapper, so that the process id is the program's.
FAKETIME_BIBLIOTHEK='/usr/$LIB/faketime/libfaketime.so.1'
compgen -G "/usr/lib/*/faketime/libfaketime.so.1" >/dev/null ||
    { echo "libfaketime fehlt (Paket faketime)" >&2; exit 2; }

# shellcheck source=sitzung.sh
source "$(dirname "$(realpath "$0")")/sitzung.sh"
# shellcheck source=wine_praefix.sh
source "$(dirname "$(realpath "$0")")/wine_praefix.sh"
mkdir -p "$BEFUNDE"

# --- Wine ----------------------------------------------------------------------------------------

programm_aufraeumen() { wine_beenden; }
wine_praefix_anlegen

# --- The unpacked program ------------------------------------------------------------------------

ORDNER=$ARBEIT/Übergabe/Kapsolin
mkdir -p "$ARBEIT/Übergabe"
unzip -q "$ZIP" -d "$ARBEIT/Übergabe"
[[ -f $ORDNER/Kapsolin.exe ]] || fehler "Kapsolin/Kapsolin.exe fehlt in $ZIP"
mapfile -t PROGRAMMDATEIEN < <(ls -A "$ORDNER")
# The guide opens in any Windows editor: UTF-8 marked as such, every line closed by CR LF.
LIESMICH=$ORDNER/LIESMICH.txt
[[ $(head -c 3 "$LIESMICH") == $'\xef\xbb\xbf' ]] ||
    fehler "LIESMICH.txt beginnt nicht mit der UTF-8-Marke"
grep -q Sichern "$LIESMICH" || fehler "LIESMICH.txt sagt nicht, wie man sichert"
grep -q -F 'Kapsolin.ini aus dem Ordner der Zip-Fassung' "$LIESMICH" ||
    fehler "LIESMICH.txt sagt nicht, wie die Liste in die installierte Form kommt"
if grep -q -v $'\r$' "$LIESMICH"; then
    fehler "LIESMICH.txt hat Zeilen ohne CR LF: $(grep -c -v $'\r$' "$LIESMICH")"
fi

# SZENARIO_NAME: the scenarios follow each other in the one unpacked folder, as a user's days do.
szenario() {
    SZENARIO=$1
    [[ -z $BEFUNDE ]] || rm -rf "${BEFUNDE:?}/$1"
    rm -f "$ORDNER/programm.log" "$ORDNER/erwartet.ini"
    SZENARIO_BEGINN=$SECONDS
    echo "== $SZENARIO"
}

# DATUM (yyyy-mm-dd) LOG: starts Kapsolin.exe in the background; its process id is then in $!.
# It starts from another folder, as a shortcut may: the list is the one beside the program.
los() {
    [[ -n $PROG_PID ]] || wine_beenden
    (cd "$ARBEIT" && mit_datum "$1" wine "$ORDNER/Kapsolin.exe") >"$2" 2>&1 &
}

# --- Scenarios -----------------------------------------------------------------------------------

# First use: no file; the user types a medication, picks a dose and types a stock, saves and ends.
# The file beside Kapsolin.exe gets Windows line ends; the lock goes with the window.
szenario erste_benutzung
zeilen erwartet.ini 'LetztesDatum=31.12.2026' \
    'Medikament1=Metformin' 'Einnahme1=2 tgl.' 'Vorrat1=30'
starten 2026-12-31
fehlerfenster_schliessen "Kapsolin.ini fehlt beim Start"
eintippen $(mitte Edit_M1) Metformin
eintippen $(mitte Edit_Vorrat1) 30
# From "wählen" four steps down: ¼, ½, 1, 2 tgl.
klick $(mitte ListBox_M1)
taste Home Down Down Down Down
speichern
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# Explorer runs a program opened inside a zip from a copy in the user's temporary folder, which
# Windows clears. Started there, the first-use box says so, and the first save asks: "Abbrechen",
# the default, writes nothing and keeps what was typed; "Trotzdem hier speichern" saves there.
# The boxes' screenshots are left in BEFUNDE/temp-erste-benutzung.png and temp-speichern.png.
szenario aus_dem_temporaeren_ordner
ENTPACKT=$ORDNER
ORDNER="$(unix_pfad "$(umgebung TEMP)")/Temp1_$(basename "$ZIP")/Kapsolin"
[[ $ORDNER == "$WINEPREFIX"/* ]] || fehler "der temporäre Ordner liegt nicht im Präfix: $ORDNER"
mkdir -p "$ORDNER"
for datei in "${PROGRAMMDATEIEN[@]}"; do
    cp -r "$ENTPACKT/$datei" "$ORDNER/"
done
zeilen erwartet.ini 'LetztesDatum=31.12.2026' \
    'Medikament1=Metformin' 'Einnahme1=2 tgl.' 'Vorrat1=30'
starten 2026-12-31
warte_bis "$FRIST" fehlerfenster_da || fehler "kein Hinweis beim ersten Start"
import -window root "$BEFUNDE/temp-erste-benutzung.png" || fehler "kein Bildschirmfoto"
fehlerfenster_schliessen "Kapsolin.ini fehlt beim Start im temporären Ordner"
eintippen $(mitte Edit_M1) Metformin
eintippen $(mitte Edit_Vorrat1) 30
klick $(mitte ListBox_M1)
taste Home Down Down Down Down
klick $(mitte Button_Bearbeiten)
warte_bis "$FRIST" fehlerfenster_da || fehler "das Speichern im temporären Ordner fragt nicht"
import -window root "$BEFUNDE/temp-speichern.png" || fehler "kein Bildschirmfoto"
[[ ! -e $ORDNER/Kapsolin.ini ]] || fehler "gespeichert, bevor die Frage beantwortet ist"
fehlerfenster_schliessen "Speichern im temporären Ordner: Abbrechen"
klick $(mitte Button_Bearbeiten)
warte_bis "$FRIST" fehlerfenster_da || fehler "nach „Abbrechen“ fragt das Speichern nicht wieder"
[[ ! -e $ORDNER/Kapsolin.ini ]] || fehler "„Abbrechen“ hat gespeichert"
aktivieren "$(fehlerfenster)"
taste shift+Tab space
datei_da() { [[ -e $ORDNER/Kapsolin.ini ]]; }
warte_bis "$FRIST" datei_da || fehler "„Trotzdem hier speichern“ speichert nicht"
warte_bis "$FRIST" kein_fehlerfenster || fehler "die Frage schließt nicht"
aktivieren "$FENSTER"
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
ORDNER=$ENTPACKT
bestanden

# Five days later the start deducts 2 × 5 tablets, a pack of 100 is added through the stock
# field's menu, and the save writes the day and the stock. A second start meanwhile finds the
# window's lock and ends after its box.
szenario abzug_nach_fuenf_tagen
zeilen erwartet.ini 'LetztesDatum=05.01.2027' \
    'Medikament1=Metformin' 'Einnahme1=2 tgl.' 'Vorrat1=120'
starten 2027-01-05
bereit_ohne_fehler
zweiter_start_abgewiesen 2027-01-05
klick $(mitte Button_Bearbeiten)
read -r x y <<<"$(mitte Edit_Vorrat1)"
xdotool mousemove --window "$FENSTER" "$x" "$y" click 3
# The menu's first entry: "Packung hinzufügen…". The keys wait in the program's queue behind the
# click until the menu has opened.
taste Down Return
packungsdialog() { xdotool search --onlyvisible --name '^Packung hinzufügen$' 2>/dev/null | head -n1 || true; }
packungsdialog_da() { [[ -n $(packungsdialog) ]]; }
kein_packungsdialog() { [[ -z $(packungsdialog) ]]; }
warte_bis "$FRIST" packungsdialog_da || fehler "der Packungsdialog erscheint nicht"
aktivieren "$(packungsdialog)"
xdotool type --delay 40 100
taste Return
warte_bis "$FRIST" kein_packungsdialog || fehler "der Packungsdialog schließt nicht"
aktivieren "$FENSTER"
speichern
inhalt_pruefen "$ORDNER/erwartet.ini"
# The screenshot of the window with its list, as the user sees it.
import -window "$FENSTER" "$BEFUNDE/fenster-wine.png" || fehler "kein Bildschirmfoto"
# The dose lists show their pick in Fusion's selection colour, as on Linux; Windows' own style
# and colours grey it in the window's view mode.
read -r x y <<<"$(mitte ListBox_M2)"
farbe=$(convert "$BEFUNDE/fenster-wine.png" -format "%[pixel:p{$((x + 32)),$y}]" info:)
[[ $farbe == "srgb(48,140,198)" ]] || fehler "die Auswahl der Einnahme ist $farbe statt blau"
# Wine has no printer here. Windows' print dialog then does not open and Qt reports a cancel; the
# window says why instead of doing nothing.
taste ctrl+p
fehlerfenster_schliessen "Drucken ohne Drucker"

# Another program changes the file meanwhile: the save asks, and "Abbrechen" keeps the change.
zeilen Kapsolin.ini 'LetztesDatum=05.01.2027' \
    'Medikament1=Metformin' 'Einnahme1=2 tgl.' 'Vorrat1=111'
cp "$ORDNER/Kapsolin.ini" "$ORDNER/erwartet.ini"
klick $(mitte Button_Bearbeiten)
klick $(mitte Button_Bearbeiten)
warte_bis "$FRIST" fehlerfenster_da || fehler "Speichern fragt nach der fremden Änderung nicht"
aktivieren "$(fehlerfenster)"
taste Escape
warte_bis "$FRIST" kein_fehlerfenster || fehler "die Frage schließt nicht"
aktivieren "$FENSTER"
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# A window killed (a crash, a power cut) leaves its lock file behind; the next start, with Wine
# started afresh as after a reboot, takes the lock all the same.
szenario nach_absturz
cp "$ORDNER/Kapsolin.ini" "$ORDNER/erwartet.ini"
starten 2027-01-05
bereit_ohne_fehler
abstuerzen
[[ -e $ORDNER/Kapsolin.ini.lock ]] || fehler "die Sperre des beendeten Fensters fehlt"
starten 2027-01-05
bereit_ohne_fehler
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# The companion reads the file beside it: 46 days later 19 of the 111 tablets are left, 10 days'
# worth, so the light is yellow and the status 1. Its lines, the headings first, are UTF-8 (with
# the console's CR LF), the help's umlauts included.
szenario kapsolin_pruefen
wine_beenden
pruefen_status=0
(cd "$ORDNER" && mit_datum 2027-02-20 wine kapsolin-pruefen.exe) >"$ARBEIT/bericht.txt" \
    2>"$ARBEIT/bericht.err" || pruefen_status=$?
printf '%s\r\n' 'Medikament  Einnahme  Vorrat  Tage  aufgebraucht am  Ampel' \
    'Metformin   2 tgl.        19    10  02.03.2027       gelb' \
    'Speicherdatum 05.01.2027, 46 Tage vergangen' >"$ARBEIT/bericht.erwartet"
if ! cmp -s "$ARBEIT/bericht.erwartet" "$ARBEIT/bericht.txt"; then
    diff <(hexbild "$ARBEIT/bericht.erwartet") <(hexbild "$ARBEIT/bericht.txt") >&2 || true
    cat "$ARBEIT/bericht.err" >&2
    fehler "kapsolin-pruefen.exe berichtet anders"
fi
((pruefen_status == 1)) || fehler "kapsolin-pruefen.exe endete mit $pruefen_status statt 1 (gelb)"
(cd "$ORDNER" && wine kapsolin-pruefen.exe --help) >"$ARBEIT/hilfe.txt" 2>&1 ||
    fehler "kapsolin-pruefen.exe --help scheitert"
grep -q $'Zeigt f\xc3\xbcr jedes Medikament' "$ARBEIT/hilfe.txt" ||
    fehler "die Hilfe kommt nicht in UTF-8: $(head -c 300 "$ARBEIT/hilfe.txt")"
# At login it notifies in the tray instead (Wine shows its tray as a window of its own), and ends
# by itself with the same status.
(cd "$ORDNER" && mit_datum 2027-02-20 wine kapsolin-pruefen.exe --benachrichtigen) \
    >"$ARBEIT/melden.log" 2>&1 &
MELDER_PID=$!
tray_da() { [[ -n $(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null) ]]; }
warte_bis "$FRIST" tray_da || fehler "kapsolin-pruefen.exe --benachrichtigen zeigt kein Symbol"
melder_beendet() { ! laeuft "$MELDER_PID"; }
warte_bis "$FRIST" melder_beendet || fehler "kapsolin-pruefen.exe --benachrichtigen endet nicht"
melder_status=0
wait "$MELDER_PID" || melder_status=$?
((melder_status == 1)) ||
    fehler "--benachrichtigen endete mit $melder_status statt 1: $(cat "$ARBEIT/melden.log")"
# The starter for the Startup folder does the same without a console, from the file beside it.
wine_beenden
(cd "$ARBEIT" && mit_datum 2027-02-20 wine "$ORDNER/kapsolin-pruefen-anmeldung.exe") \
    >"$ARBEIT/melden.log" 2>&1 &
MELDER_PID=$!
warte_bis "$FRIST" tray_da || fehler "kapsolin-pruefen-anmeldung.exe zeigt kein Symbol"
warte_bis "$FRIST" melder_beendet || fehler "kapsolin-pruefen-anmeldung.exe endet nicht"
melder_status=0
wait "$MELDER_PID" || melder_status=$?
((melder_status == 1)) || fehler "kapsolin-pruefen-anmeldung.exe endete mit $melder_status statt 1"
nur_dateien Kapsolin.ini
bestanden

# Qt's own texts speak German whatever language the session speaks (English from here on). The
# name field's menu is Qt's own, where the file and print dialogs on Windows are the system's. It
# offers "Ausschneiden" under A, and A empties the field for the new name; the English menu has
# nothing under A, so the typed name would follow the old one.
szenario deutsch_in_englischer_sitzung
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE
zeilen Kapsolin.ini 'LetztesDatum=05.01.2027' \
    'Medikament1=Metformin' 'Einnahme1=2 tgl.' 'Vorrat1=111'
zeilen erwartet.ini 'LetztesDatum=05.01.2027' \
    'Medikament1=Metformin 1000' 'Einnahme1=2 tgl.' 'Vorrat1=111'
starten 2027-01-05
bereit_ohne_fehler
klick $(mitte Button_Bearbeiten)
klick $(mitte Edit_M1)
taste ctrl+a
read -r x y <<<"$(mitte Edit_M1)"
xdotool mousemove --window "$FENSTER" "$x" "$y" click 3
# As with the stock field's menu, the keys wait behind the click until the menu is open. Escape
# closes a menu that did not take the A, and does nothing in the window.
taste a Escape End
xdotool type --delay 40 'Metformin 1000'
speichern
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# SIZE [STRIP]: a new screen of that size, with STRIP lines at its bottom reserved as a task bar
# reserves them (Wine takes its work area from the window manager), and Qt scaled to MASSSTAB by
# the dpi Wine reports (144 for 150 %). Wine draws the frames and places the windows itself here, as
# Windows does: openbox would move a window that places itself onto the screen and shrink one larger
# than the screen, whatever the program does. The window's content then lies inside its X window,
# framed alike on the left, the right and at the bottom; a window of the design's size tells how
# wide the frame is, and a smaller one keeps what the scenario before measured at the same scale.
skaliert_starten() {
    wine_beenden
    bildschirm "$1" "${2:-0}"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d $((96 * MASSSTAB / 100)) /f >/dev/null 2>&1 || fehler "Wine: LogPixels nicht eingetragen"
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
        fehler "Wine: eigene Rahmen nicht eingetragen"
    wine_beenden
    starten 2027-01-05
    kein_fehlerfenster || fehler "Fehler-Fenster beim Start mit gültiger Datei"
    local breite hoehe
    read -r _ _ breite hoehe _ _ < <(rahmen) || fehler "das Fenster hat keine Lage"
    if (($# == 1)); then
        INNEN_X=$(((breite - (ENTWURF_BREITE * MASSSTAB + 50) / 100) / 2))
        INNEN_Y=$((hoehe - (ENTWURF_HOEHE * MASSSTAB + 50) / 100 - INNEN_X))
    fi
}

# At 150 % the window is taller than a full-HD screen has room below its designed place. All of
# it, frame included, must be on the screen, and the buttons at its bottom must work. Measured
# without the fit: the frame reached down to line 1174 of 1080.
szenario skaliert_150
MASSSTAB=150
zeilen Kapsolin.ini 'LetztesDatum=05.01.2027' \
    'Medikament1=Metformin 1000' 'Einnahme1=2 tgl.' 'Vorrat1=111'
cp "$ORDNER/Kapsolin.ini" "$ORDNER/erwartet.ini"
skaliert_starten 1920x1080
ganz_sichtbar
# Bearbeiten, then Speichern in its place, then OK. The screenshot shows the window once it has
# drawn itself.
klick $(mitte Button_Bearbeiten)
speichern
import -window root "$BEFUNDE/fenster-wine-150.png" || fehler "kein Bildschirmfoto"
beenden_mit_ok
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

# At 150 % on a 1366x768 screen with 40 lines reserved at the bottom, as a task bar takes them, the
# framed window (799 lines) is taller than the available area (728 lines): it takes that area and
# its content scrolls. Bearbeiten, the stock, Speichern and OK are each clicked where the scrolled
# window shows them. Measured before: the window was only moved, and the task bar covered its
# buttons.
szenario skaliert_150_kleiner_bildschirm
MASSSTAB=150
zeilen Kapsolin.ini 'LetztesDatum=05.01.2027' \
    'Medikament1=Metformin 1000' 'Einnahme1=2 tgl.' 'Vorrat1=111'
zeilen erwartet.ini 'LetztesDatum=05.01.2027' \
    'Medikament1=Metformin 1000' 'Einnahme1=2 tgl.' 'Vorrat1=50'
skaliert_starten 1366x768 40
eingepasst
vorrat1_gerollt_speichern 50
import -window root "$BEFUNDE/fenster-wine-150-1366x768.png" || fehler "kein Bildschirmfoto"
beenden_mit_ok $(mitte_unten Button_Ende)
datei_pruefen "$ORDNER/erwartet.ini"
bestanden

echo "alle Szenarien bestanden"

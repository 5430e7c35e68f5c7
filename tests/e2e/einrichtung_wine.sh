#!/usr/bin/env bash
# The installed Windows program as its users get it: the setup run silently in a fresh Wine
# prefix, the Start-menu entry's target started on a private X server with a window manager and a
# fixed date and driven by mouse and keyboard, the list compared byte for byte in the profile, the
# entries in the registry read back, updates over a running, a crashed and a closed window, and
# the silent uninstall, which must leave the list.
#
# Usage: einrichtung_wine.sh SETUP ORDNER_FUER_BEFUNDE
# The window's screenshot is left in ORDNER_FUER_BEFUNDE/fenster-setup.png; a failed scenario's
# data folder and the program's output are copied there too. Everything else it makes goes.
set -Eeuo pipefail

if (($# != 2)); then
    echo "Aufruf: $0 SETUP ORDNER_FUER_BEFUNDE" >&2
    exit 2
fi
SETUP=$(realpath "$1")
BEFUNDE=$(realpath -m "$2")
[[ -f $SETUP ]] || { echo "kein Setup: $SETUP" >&2; exit 2; }
for werkzeug in Xvfb openbox xdotool wine wineserver wineboot winepath import timeout cmp od \
    python3 x86_64-w64-mingw32-objdump; do
    command -v "$werkzeug" >/dev/null || { echo "Werkzeug fehlt: $werkzeug" >&2; exit 2; }
done
FAKETIME_BIBLIOTHEK='/usr/$LIB/faketime/libfaketime.so.1'
compgen -G "/usr/lib/*/faketime/libfaketime.so.1" >/dev/null ||
    { echo "libfaketime fehlt (Paket faketime)" >&2; exit 2; }
HIER=$(dirname "$(realpath "$0")")

# shellcheck source=sitzung.sh
source "$HIER/sitzung.sh"
# shellcheck source=wine_praefix.sh
source "$HIER/wine_praefix.sh"
mkdir -p "$BEFUNDE"
# The data folder holds only what the program writes; the program's output and the expected
# bytes stay in the work folder.
PROGRAMMDATEIEN=()
PROTOKOLL=$ARBEIT/programm.log
ERWARTET=$ARBEIT/erwartet.ini

# --- Wine ----------------------------------------------------------------------------------------

programm_aufraeumen() {
    wine_beenden
    if [[ -n $GEMELDET && -s $PROTOKOLL ]]; then
        echo "--- Ausgabe des Programms:" >&2
        cat "$PROTOKOLL" >&2
        cp "$PROTOKOLL" "$BEFUNDE/" 2>/dev/null || true
    fi
}

wine_praefix_anlegen

PROGRAMME_WIN="$(umgebung LOCALAPPDATA)\\Programs\\Kapsolin"
DATEN_WIN="$(umgebung APPDATA)\\Kapsolin"
STARTMENUE="$(unix_pfad "$(umgebung APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/Kapsolin.lnk"
PROGRAMME=$(unix_pfad "$PROGRAMME_WIN")
ORDNER=$(unix_pfad "$DATEN_WIN")
[[ $PROGRAMME == "$WINEPREFIX"/* && $ORDNER == "$WINEPREFIX"/* ]] ||
    fehler "die Ordner des Profils liegen nicht im Präfix: $PROGRAMME, $ORDNER"
DEINSTALLATION='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kapsolin'
ANMELDUNG='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

reg_wert() { # KEY NAME: the value's data as "TYPE DATA", nothing where it is missing
    { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
        sed -n "s/^    $2    \\(REG_[A-Z_]*\\)    /\\1 /p"
}

# OPTION...: runs the setup silently and gives its status.
einrichten() {
    local status=0
    wine "$SETUP" /S "$@" >>"$ARBEIT/setup.log" 2>&1 || status=$?
    wineserver -w
    return "$status"
}

szenario() {
    SZENARIO=$1
    rm -rf "${BEFUNDE:?}/$1" "$PROTOKOLL" "$ERWARTET"
    SZENARIO_BEGINN=$SECONDS
    echo "== $SZENARIO"
}

# The Start-menu entry as Windows would start it: its target, in its working folder.
declare -A VERKNUEPFUNG
verknuepfung_lesen() {
    [[ -f $STARTMENUE ]] || fehler "kein Eintrag im Startmenü: $STARTMENUE"
    VERKNUEPFUNG=()
    local schluessel wert
    while IFS='=' read -r schluessel wert; do
        VERKNUEPFUNG[$schluessel]=$wert
    done < <(python3 "$HIER/verknuepfung.py" "$STARTMENUE")
}

# DATUM LOG: starts the Start-menu entry's target; the data folder may not exist yet, so the
# program's output goes to the work folder whatever sitzung.sh names.
# A setup or uninstaller this script drives (WINE_BEHALTEN set) keeps the Wine server of its date.
WINE_BEHALTEN=""
los() {
    [[ -n $PROG_PID || -n $WINE_BEHALTEN ]] || wine_beenden
    (cd "$(unix_pfad "${VERKNUEPFUNG[arbeitsordner]}")" &&
        mit_datum "$1" wine "${VERKNUEPFUNG[ziel]}") >"$PROTOKOLL" 2>&1 &
}

erwartet() { printf '%s\r\n' "$@" >"$ERWARTET"; }

# The folder of the installed program: the programs and the uninstaller, and never a list.
programm_pruefen() {
    local datei
    for datei in Kapsolin.exe kapsolin-pruefen.exe kapsolin-pruefen-anmeldung.exe \
        Deinstallieren.exe LIESMICH.txt platforms/qwindows.dll; do
        [[ -f $PROGRAMME/$datei ]] || fehler "$datei fehlt im Programmordner $PROGRAMME"
    done
    [[ ! -e $PROGRAMME/Kapsolin.ini ]] || fehler "Kapsolin.ini liegt im Programmordner"
}

# ja|nein: whether the check at login is registered, and then that it starts the starter without
# a console.
anmeldung_pruefen() {
    local wert
    wert=$(reg_wert "$ANMELDUNG" Kapsolin)
    if [[ $1 == nein ]]; then
        [[ -z $wert ]] || fehler "die Vorratsprüfung bei der Anmeldung ist noch eingetragen: $wert"
        return 0
    fi
    [[ $wert == "REG_SZ \"$PROGRAMME_WIN\\kapsolin-pruefen-anmeldung.exe\"" ]] ||
        fehler "die Vorratsprüfung bei der Anmeldung ist nicht eingetragen: [$wert]"
    [[ $(x86_64-w64-mingw32-objdump -p "$PROGRAMME/kapsolin-pruefen-anmeldung.exe") == \
        *$'\nSubsystem\t\t00000002\t(Windows GUI)\n'* ]] ||
        fehler "kapsolin-pruefen-anmeldung.exe öffnet eine Konsole (kein GUI-Subsystem)"
}

# The setup's and the uninstaller's windows share their title with their message boxes: a page of
# the wizard is 333 lines high, a box at most 150.
EINRICHTUNG_TITEL='^Installation von Kapsolin ?$'
DEINSTALLATION_TITEL='^Deinstallation von Kapsolin ?$'
setupfenster() { # TITLE seite|kasten: the visible windows of that title that are pages or boxes
    local fenster hoehe
    for fenster in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
        hoehe=$(xwininfo -id "$fenster" 2>/dev/null | awk -F: '/^ *Height/ { print $2 + 0 }')
        [[ -n $hoehe ]] || continue
        if [[ $2 == seite ]]; then
            ((hoehe >= 250)) && echo "$fenster"
        else
            ((hoehe < 250)) && echo "$fenster"
        fi
    done
    return 0
}
# The program's window, whoever started it.
fenster_sichtbar() {
    FENSTER=$(xdotool search --onlyvisible --name "$TITEL" 2>/dev/null | head -n1 || true)
    [[ -n $FENSTER ]]
}

setupfenster_da() { [[ -n $(setupfenster "$@") ]]; }
kein_setupfenster() { [[ -z $(setupfenster "$@") ]]; }

# PID: waits until the setup or uninstaller of that process id ends and gives its status.
setup_ende() {
    local pid=$1 status=0
    beendet() { ! laeuft "$pid"; }
    warte_bis "$FRIST" beendet || fehler "Setup oder Deinstallation (Prozess $pid) endet nicht"
    wait "$pid" || status=$?
    return "$status"
}

# PID TITLE: presses the wizard's default button (Weiter, Installieren, Fertigstellen, or Abbrechen
# on the page of an aborted run) until that process ends; a page still working ignores it.
durchklicken() {
    local pid=$1 seite ende=$((SECONDS + FRIST))
    while laeuft "$pid"; do
        ((SECONDS < ende)) || fehler "der Assistent (Prozess $pid) endet nicht"
        kein_setupfenster "$2" kasten || fehler "unerwarteter Hinweis des Assistenten"
        seite=$(setupfenster "$2" seite | head -n1)
        if [[ -n $seite ]] && aktiv_ist "$seite"; then
            taste Return
        elif [[ -n $seite ]]; then
            timeout 10 xdotool windowactivate "$seite" >/dev/null 2>&1 || true
        fi
        sleep 1
    done
}

# TITLE PID KEY STATUS WHAT: answers the box of the wizard of that process with the key, clicks
# the wizard through to its end and checks its status.
beantworten() {
    aktivieren "$(setupfenster "$1" kasten)"
    taste "$3"
    durchklicken "$2" "$1"
    local status=0
    setup_ende "$2" || status=$?
    ((status == $4)) || fehler "$5 endete mit Status $status statt $4"
}

# What a setup or uninstall changes: the program folder's files, the Start-menu entry, the "Apps"
# entry and the check at login.
einrichtungsstand() {
    find "$PROGRAMME" -printf '%P %s %T@\n' 2>/dev/null | LC_ALL=C sort
    stat -c '%n %s %Y' "$STARTMENUE" 2>/dev/null || echo "kein Eintrag im Startmenü"
    { wine reg query "$DEINSTALLATION" 2>/dev/null || echo "kein Apps-Eintrag"; } | tr -d '\r'
    echo "Anmeldung: $(reg_wert "$ANMELDUNG" Kapsolin)"
}
unveraendert() { # STAND WHAT: the state must still be STAND after WHAT
    local jetzt
    jetzt=$(einrichtungsstand)
    [[ $jetzt == "$1" ]] || fehler "$2 hat etwas geändert:" \
        "$(diff <(echo "$1") <(echo "$jetzt") || true)"
}

# --- Scenarios -----------------------------------------------------------------------------------

# A fresh install: program folder, Start-menu entry with the program's icon, "Apps" entry, and the
# check at login, which is on by default.
szenario installieren
einrichten || fehler "das Setup endete mit Status $?: $(cat "$ARBEIT/setup.log")"
programm_pruefen
verknuepfung_lesen
ziel="${VERKNUEPFUNG[ziel]:-} ${VERKNUEPFUNG[argumente]:-}"
[[ $ziel == "$PROGRAMME_WIN\\Kapsolin.exe " ]] || fehler "der Eintrag im Startmenü startet [$ziel]"
symbol="${VERKNUEPFUNG[symbol]:-},${VERKNUEPFUNG[symbolnummer]}"
[[ $symbol == "$PROGRAMME_WIN\\Kapsolin.exe,0" ]] ||
    fehler "der Eintrag im Startmenü zeigt nicht das Symbol des Programms: $symbol"
# The icon and version resource the entry shows are the program's own.
[[ $(x86_64-w64-mingw32-objdump -h "$PROGRAMME/Kapsolin.exe") == *' .rsrc '* ]] ||
    fehler "Kapsolin.exe hat keine Ressourcen"
zeichenketten=$(strings -el "$PROGRAMME/Kapsolin.exe")
[[ $zeichenketten == *$'\nProgramm zum Beobachten des Medikamentenvorrats\n'* ]] ||
    fehler "Kapsolin.exe hat keine Versionsangaben"
version=$(grep -A1 -x FileVersion <<<"$zeichenketten" | tail -n1)
declare -A APPS=(
    [DisplayName]="REG_SZ Kapsolin"
    [DisplayVersion]="REG_SZ $version"
    [Publisher]="REG_SZ Kapsolin"
    [DisplayIcon]="REG_SZ $PROGRAMME_WIN\\Kapsolin.exe,0"
    [UninstallString]="REG_SZ \"$PROGRAMME_WIN\\Deinstallieren.exe\""
    [QuietUninstallString]="REG_SZ \"$PROGRAMME_WIN\\Deinstallieren.exe\" /S"
    [NoModify]="REG_DWORD 0x1"
    [NoRepair]="REG_DWORD 0x1"
)
for name in "${!APPS[@]}"; do
    wert=$(reg_wert "$DEINSTALLATION" "$name")
    [[ $wert == "${APPS[$name]}" ]] ||
        fehler "Apps-Eintrag $name ist [$wert], erwartet [${APPS[$name]}]"
done
groesse=$(reg_wert "$DEINSTALLATION" EstimatedSize)
groesse_kb=$(($(cut -d' ' -f2 <<<"$groesse")))
((groesse_kb > 10000)) || fehler "Apps-Eintrag EstimatedSize ist [$groesse]"
anmeldung_pruefen ja
[[ ! -e $ORDNER ]] || fehler "das Setup legt den Datenordner an"
bestanden

# First use, from the Start menu: no list yet; the first save creates the folder in the profile.
szenario erste_benutzung
erwartet 'LetztesDatum=31.12.2026' 'Medikament1=Metformin' 'Einnahme1=2 tgl.' 'Vorrat1=30'
starten 2026-12-31
fehlerfenster_schliessen "Kapsolin.ini fehlt beim Start"
eintippen $(mitte Edit_M1) Metformin
eintippen $(mitte Edit_Vorrat1) 30
klick $(mitte ListBox_M1)
taste Home Down Down Down Down
speichern
import -window "$FENSTER" "$BEFUNDE/fenster-setup.png" || fehler "kein Bildschirmfoto"
beenden_mit_ok
datei_pruefen "$ERWARTET"
programm_pruefen
bestanden

# The check at login, started as Windows does from the Run entry: five days later 20 tablets are
# left for 10 days, yellow. It reads the list in the profile, shows it in the tray and ends.
szenario anmeldung
wine_beenden
(cd "$ARBEIT" && mit_datum 2027-01-05 wine "$PROGRAMME/kapsolin-pruefen-anmeldung.exe") \
    >"$PROTOKOLL" 2>&1 &
MELDER_PID=$!
tray_da() { [[ -n $(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null) ]]; }
warte_bis "$FRIST" tray_da || fehler "die Vorratsprüfung bei der Anmeldung zeigt kein Symbol"
melder_beendet() { ! laeuft "$MELDER_PID"; }
warte_bis "$FRIST" melder_beendet || fehler "die Vorratsprüfung bei der Anmeldung endet nicht"
melder_status=0
wait "$MELDER_PID" || melder_status=$?
((melder_status == 1)) || fehler "die Vorratsprüfung endete mit $melder_status statt 1 (gelb)"
bestanden

# An update while the window is open is refused, and so is the uninstall; nothing changes.
szenario update_bei_offenem_fenster
cp "$ORDNER/Kapsolin.ini" "$ERWARTET"
starten 2026-12-31
bereit_ohne_fehler
[[ -e $ORDNER/Kapsolin.ini.lock ]] || fehler "das offene Fenster hat keine Sperre"
stand_vorher=$(stat -c '%Y %s' "$PROGRAMME/Kapsolin.exe")
status=0
wine "$SETUP" /S >>"$ARBEIT/setup.log" 2>&1 || status=$?
((status != 0)) || fehler "das Setup installiert über ein offenes Kapsolin"
[[ $(stat -c '%Y %s' "$PROGRAMME/Kapsolin.exe") == "$stand_vorher" ]] ||
    fehler "das verweigerte Setup hat Kapsolin.exe ersetzt"
# In place (_?=), so that its status is the uninstaller's own and not that of its copy.
status=0
wine "$PROGRAMME_WIN\\Deinstallieren.exe" /S "_?=$PROGRAMME_WIN" >>"$ARBEIT/setup.log" 2>&1 ||
    status=$?
((status != 0)) || fehler "die Deinstallation entfernt ein offenes Kapsolin"
programm_pruefen
[[ -n $(reg_wert "$DEINSTALLATION" DisplayName) ]] || fehler "der Apps-Eintrag ist fort"
beenden_mit_ok
datei_pruefen "$ERWARTET"
bestanden

# A window killed leaves its lock behind; the update installs all the same over the older
# install, keeps the list and the check at login, and the program starts with the list.
szenario update_nach_absturz
cp "$ORDNER/Kapsolin.ini" "$ERWARTET"
starten 2026-12-31
bereit_ohne_fehler
abstuerzen
[[ -e $ORDNER/Kapsolin.ini.lock ]] || fehler "die Sperre des beendeten Fensters fehlt"
wine_beenden
einrichten || fehler "das Setup endete nach einem Absturz mit Status $?"
programm_pruefen
anmeldung_pruefen ja
starten 2026-12-31
bereit_ohne_fehler
beenden_mit_ok
datei_pruefen "$ERWARTET"
bestanden

# Unticked in a repeated install, the check at login goes, and a later update keeps it off;
# ticked again, it comes back.
szenario anmeldung_abwaehlen
einrichten /ANMELDUNG=nein || fehler "das Setup mit /ANMELDUNG=nein endete mit Status $?"
anmeldung_pruefen nein
einrichten || fehler "das Setup endete mit Status $?"
anmeldung_pruefen nein
einrichten /ANMELDUNG=ja || fehler "das Setup mit /ANMELDUNG=ja endete mit Status $?"
anmeldung_pruefen ja
bestanden

# Two setups started together (a double click too many): one shows its pages, the other says that
# one runs and ends with status 2 once its box is closed, changing nothing; so do a silent setup
# and the uninstall meanwhile. A window started while the first shows its pages stops it before
# it copies a file ("Wiederholen" goes on once the window is closed); its finish page then starts
# the program, once.
szenario zwei_setups
cp "$ORDNER/Kapsolin.ini" "$ERWARTET"
stand_vorher=$(einrichtungsstand)
wine_beenden
WINE_BEHALTEN=1
(mit_datum 2026-12-31 wine "$SETUP") >>"$ARBEIT/setup.log" 2>&1 &
setup_eins=$!
(mit_datum 2026-12-31 wine "$SETUP") >>"$ARBEIT/setup.log" 2>&1 &
setup_zwei=$!
warte_bis "$FRIST" setupfenster_da "$EINRICHTUNG_TITEL" kasten ||
    fehler "kein Hinweis, dass schon ein Setup läuft"
warte_bis "$FRIST" setupfenster_da "$EINRICHTUNG_TITEL" seite ||
    fehler "kein Setup zeigt seine Seiten"
(($(setupfenster "$EINRICHTUNG_TITEL" seite | wc -l) == 1)) ||
    fehler "beide Setups zeigen ihre Seiten"
aktivieren "$(setupfenster "$EINRICHTUNG_TITEL" kasten)"
taste Return
einer_beendet() { ! laeuft "$setup_eins" || ! laeuft "$setup_zwei"; }
warte_bis "$FRIST" einer_beendet || fehler "das zweite Setup endet nach seinem Hinweis nicht"
if laeuft "$setup_eins"; then
    abgewiesen=$setup_zwei
    laufend=$setup_eins
else
    abgewiesen=$setup_eins
    laufend=$setup_zwei
fi
status=0
setup_ende "$abgewiesen" || status=$?
((status == 2)) || fehler "das zweite Setup endete mit Status $status statt 2"
laeuft "$laufend" || fehler "das erste Setup endete mit dem zweiten"
unveraendert "$stand_vorher" "das abgewiesene Setup"
status=0
wine "$SETUP" /S >>"$ARBEIT/setup.log" 2>&1 || status=$?
((status == 2)) || fehler "ein leises Setup neben dem laufenden endete mit Status $status statt 2"
status=0
wine "$PROGRAMME_WIN\\Deinstallieren.exe" /S "_?=$PROGRAMME_WIN" >>"$ARBEIT/setup.log" 2>&1 ||
    status=$?
((status == 2)) || fehler "die Deinstallation neben dem Setup endete mit Status $status statt 2"
unveraendert "$stand_vorher" "ein Setup oder eine Deinstallation neben dem laufenden Setup"
# The first goes on: Weiter, Installieren; the window started meanwhile stops it with a box.
starten 2026-12-31
bereit_ohne_fehler
aktivieren "$(setupfenster "$EINRICHTUNG_TITEL" seite)"
xdotool key --delay 500 Return Return
warte_bis "$FRIST" setupfenster_da "$EINRICHTUNG_TITEL" kasten ||
    fehler "das Setup installiert, ohne nach dem offenen Fenster zu fragen"
unveraendert "$stand_vorher" "das Setup bei offenem Fenster"
beenden_mit_ok
beantworten "$EINRICHTUNG_TITEL" "$laufend" Return 0 "das Setup nach „Wiederholen“"
programm_pruefen
# Its finish page started the program, once, with the list.
warte_bis "$FRIST" fenster_sichtbar || fehler "die letzte Seite des Setups startet Kapsolin nicht"
sleep 2
fenster_zahl=$(xdotool search --onlyvisible --name "$TITEL" 2>/dev/null | wc -l)
((fenster_zahl == 1)) || fehler "$fenster_zahl Programmfenster nach dem Setup"
PROG_PID=$(pgrep -n -f 'Kapsolin\.exe') || fehler "kein Prozess des gestarteten Kapsolin"
bereit_ohne_fehler
klick $(mitte Button_Ende)
warte_bis "$FRIST" programm_beendet ||
    fehler "das vom Setup gestartete Kapsolin endet nach OK nicht"
PROG_PID=""
WINE_BEHALTEN=""
datei_pruefen "$ERWARTET"
bestanden

# A window started after the uninstaller's confirm page: the uninstall checks again before it
# removes anything, stops with its box and, answered "Abbrechen", ends with status 2 and changes
# nothing; answered "Wiederholen" once the window is closed, it removes everything but the list.
# A program still running where no lock says so (the second start's box, its window killed)
# cannot be deleted: the uninstall then stops before it deletes anything else, keeps the entries
# to run it again and ends with status 2.
szenario deinstallation_bei_offenem_fenster
cp "$ORDNER/Kapsolin.ini" "$ERWARTET"
stand_vorher=$(einrichtungsstand)
# DATUM: the uninstaller on its confirm page, in place (_?=) so that its status is its own, with a
# window started meanwhile; Deinstallieren then shows the box.
deinstallation_bei_offenem_fenster() {
    wine_beenden
    WINE_BEHALTEN=1
    (mit_datum "$1" wine "$PROGRAMME_WIN\\Deinstallieren.exe" "_?=$PROGRAMME_WIN") \
        >>"$ARBEIT/setup.log" 2>&1 &
    DEINSTALLATION_PID=$!
    warte_bis "$FRIST" setupfenster_da "$DEINSTALLATION_TITEL" seite ||
        fehler "die Deinstallation zeigt keine Seite"
    starten "$1"
    bereit_ohne_fehler
    aktivieren "$(setupfenster "$DEINSTALLATION_TITEL" seite)"
    taste Return
    warte_bis "$FRIST" setupfenster_da "$DEINSTALLATION_TITEL" kasten ||
        fehler "die Deinstallation fragt nicht nach dem offenen Fenster"
}
deinstallation_bei_offenem_fenster 2026-12-31
beantworten "$DEINSTALLATION_TITEL" "$DEINSTALLATION_PID" Escape 2 "die abgebrochene Deinstallation"
unveraendert "$stand_vorher" "die abgebrochene Deinstallation"
beenden_mit_ok
datei_pruefen "$ERWARTET"

deinstallation_bei_offenem_fenster 2026-12-31
beenden_mit_ok
beantworten "$DEINSTALLATION_TITEL" "$DEINSTALLATION_PID" Return 0 \
    "die Deinstallation nach „Wiederholen“"
WINE_BEHALTEN=""
# In place it cannot delete itself; the rest is gone.
[[ $(ls -A "$PROGRAMME") == Deinstallieren.exe ]] ||
    fehler "im Programmordner bleibt: $(ls -A "$PROGRAMME" | tr '\n' ' ')"
[[ ! -e $STARTMENUE ]] || fehler "der Eintrag im Startmenü bleibt"
anmeldung_pruefen nein
[[ -z $(reg_wert "$DEINSTALLATION" DisplayName) ]] || fehler "der Apps-Eintrag bleibt"
datei_pruefen "$ERWARTET"

rm "$PROGRAMME/Deinstallieren.exe"
einrichten || fehler "das Setup endete mit Status $?"
stand_vorher=$(einrichtungsstand)
starten 2026-12-31
bereit_ohne_fehler
los 2026-12-31
zweiter=$!
warte_bis "$FRIST" fehlerfenster_da || fehler "der zweite Start zeigt keinen Hinweis"
abstuerzen
status=0
wine "$PROGRAMME_WIN\\Deinstallieren.exe" /S "_?=$PROGRAMME_WIN" >>"$ARBEIT/setup.log" 2>&1 ||
    status=$?
((status == 2)) ||
    fehler "die Deinstallation neben einem laufenden Kapsolin endete mit Status $status"
unveraendert "$stand_vorher" "die Deinstallation neben einem laufenden Kapsolin"
aktivieren "$(fehlerfenster)"
taste Return
status=0
setup_ende "$zweiter" || status=$?
((status == 0)) || fehler "der zweite Start endete mit Status $status"
datei_pruefen "$ERWARTET"
bestanden

# An older setup over a newer version ("Apps" names the version installed): silent, it refuses
# with status 2; interactive, it asks first, and "Nein", the default, ends it with status 2; both
# change nothing. "Ja", or /AELTER=ja in silent mode, installs; over an older version, or the
# same, it installs without asking.
szenario aelter_ueber_neuer
version_eintragen() {
    wine reg add "$DEINSTALLATION" /v DisplayVersion /t REG_SZ /d "$1" /f >/dev/null 2>&1 ||
        fehler "Wine: Version $1 nicht eingetragen"
}
IFS=. read -r v1 v2 v3 v4 <<<"$version"
for neuer in "$v1.$((v2 + 1)).0.0" "$v1.$v2.$v3.$((v4 + 1))"; do
    version_eintragen "$neuer"
    stand_vorher=$(einrichtungsstand)
    status=0
    einrichten || status=$?
    ((status == 2)) ||
        fehler "das leise Setup $version über $neuer endete mit Status $status statt 2"
    unveraendert "$stand_vorher" "das leise Setup $version über $neuer"
done
# The question comes before any page.
wine "$SETUP" >>"$ARBEIT/setup.log" 2>&1 &
setup_pid=$!
warte_bis "$FRIST" setupfenster_da "$EINRICHTUNG_TITEL" kasten ||
    fehler "das Setup fragt nicht, bevor es eine neuere Version ersetzt"
kein_setupfenster "$EINRICHTUNG_TITEL" seite || fehler "das Setup zeigt seine Seiten vor der Frage"
beantworten "$EINRICHTUNG_TITEL" "$setup_pid" Return 2 "das Setup nach „Nein“"
unveraendert "$stand_vorher" "das Setup nach „Nein“"
# "Ja" leads to its pages; cancelled there, it too changes nothing.
wine "$SETUP" >>"$ARBEIT/setup.log" 2>&1 &
setup_pid=$!
warte_bis "$FRIST" setupfenster_da "$EINRICHTUNG_TITEL" kasten || fehler "das Setup fragt nicht"
aktivieren "$(setupfenster "$EINRICHTUNG_TITEL" kasten)"
taste shift+Tab space
warte_bis "$FRIST" setupfenster_da "$EINRICHTUNG_TITEL" seite ||
    fehler "das Setup zeigt nach „Ja“ keine Seite"
aktivieren "$(setupfenster "$EINRICHTUNG_TITEL" seite)"
taste Escape
warte_bis "$FRIST" setupfenster_da "$EINRICHTUNG_TITEL" kasten || fehler "Abbrechen fragt nicht"
aktivieren "$(setupfenster "$EINRICHTUNG_TITEL" kasten)"
taste Return
setup_ende "$setup_pid" || true
unveraendert "$stand_vorher" "das abgebrochene Setup"
einrichten /AELTER=ja || fehler "das Setup mit /AELTER=ja endete mit Status $?"
[[ $(reg_wert "$DEINSTALLATION" DisplayVersion) == "REG_SZ $version" ]] ||
    fehler "nach /AELTER=ja nennt Apps [$(reg_wert "$DEINSTALLATION" DisplayVersion)]"
version_eintragen 0.9.0.0
einrichten || fehler "das Setup über eine ältere Version endete mit Status $?"
[[ $(reg_wert "$DEINSTALLATION" DisplayVersion) == "REG_SZ $version" ]] ||
    fehler "nach dem Update nennt Apps [$(reg_wert "$DEINSTALLATION" DisplayVersion)]"
status=0
einrichten /AELTER=vielleicht || status=$?
((status == 2)) || fehler "das Setup mit /AELTER=vielleicht endete mit Status $status statt 2"
programm_pruefen
bestanden

# The silent uninstall, as "Apps" calls it: the program, its Start-menu entry, the check at login
# and the "Apps" entry go; the list stays, byte for byte.
szenario deinstallieren
cp "$ORDNER/Kapsolin.ini" "$ERWARTET"
leise=$(reg_wert "$DEINSTALLATION" QuietUninstallString)
[[ $leise == "REG_SZ \"$PROGRAMME_WIN\\Deinstallieren.exe\" /S" ]] ||
    fehler "kein leiser Aufruf der Deinstallation: $leise"
status=0
wine "$PROGRAMME_WIN\\Deinstallieren.exe" /S >>"$ARBEIT/setup.log" 2>&1 || status=$?
# The uninstaller runs from a copy of itself, so that it can delete itself; wait for the copy.
wineserver -w
((status == 0)) || fehler "die Deinstallation endete mit Status $status"
[[ ! -e $PROGRAMME ]] || fehler "der Programmordner bleibt: $(ls -A "$PROGRAMME" | tr '\n' ' ')"
[[ ! -e $STARTMENUE ]] || fehler "der Eintrag im Startmenü bleibt"
anmeldung_pruefen nein
[[ -z $(reg_wert "$DEINSTALLATION" DisplayName) ]] || fehler "der Apps-Eintrag bleibt"
datei_pruefen "$ERWARTET"
bestanden

echo "alle Szenarien bestanden"

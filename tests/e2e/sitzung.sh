# Sourced by the end-to-end scripts: a private X server with a window manager, and the steps a
# user takes in the program's window. The script defines, before it calls them:
#   BEFUNDE          folder for the findings of a failed scenario, or empty
#   PROGRAMMDATEIEN  the names the program itself puts into a scenario's folder
#   szenario NAME    sets SZENARIO and ORDNER (the folder with the program and its data file)
#   los DATUM LOG    starts the program in the background with that day as today
#   programm_aufraeumen   (optional) ends what the program leaves running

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
source "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../support/prozesse.sh"

aufraeumen() {
    local status=$?
    if ((status != 0)) && [[ -z $GEMELDET ]]; then
        melden "unerwarteter Abbruch mit Status $status, zuletzt gescheitert: $ABBRUCHSTELLE" || true
    fi
    beenden "$PROG_PID"
    # What the script's own programs leave behind (a Wine server, say).
    if declare -F programm_aufraeumen >/dev/null; then programm_aufraeumen || true; fi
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

# SIZE (WIDTHxHEIGHT) [STRIP]: a fresh X server of that size with its window manager, in place of
# those before; what ran on the old one must have ended. With STRIP, the window manager reserves
# that many lines at the bottom, as a task bar does: the available area (_NET_WORKAREA) ends above.
UNTEN_FREI=0
bildschirm() {
    beenden "$WM_PID"
    WM_PID=""
    beenden "$XVFB_PID"
    XVFB_PID=""
    rm -f "$ARBEIT/display" "$ARBEIT/wm_bereit"
    # -displayfd lets the server pick a free display and report it once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset \
        3>"$ARBEIT/display" >"$ARBEIT/xvfb.log" 2>&1 &
    XVFB_PID=$!
    warte_bis "$FRIST" display_bekannt ||
        { cat "$ARBEIT/xvfb.log" >&2; fehler "Xvfb meldet kein Display"; }
    export DISPLAY=":$(head -n1 "$ARBEIT/display")"

    # Ready means its event loop runs: a window mapped while openbox still starts up (after it has
    # claimed the screen, before the loop) can stay unmanaged and never appear. The startup command
    # runs only then. An empty configuration folder keeps a user's own openbox settings out.
    rm -rf "$ARBEIT/wm_konfiguration"
    mkdir -p "$ARBEIT/wm_konfiguration"
    UNTEN_FREI=${2:-0}
    if ((UNTEN_FREI > 0)); then
        mkdir -p "$ARBEIT/wm_konfiguration/openbox"
        python3 - "$UNTEN_FREI" /etc/xdg/openbox/rc.xml \
            >"$ARBEIT/wm_konfiguration/openbox/rc.xml" <<'PY'
import re, sys
text = open(sys.argv[2]).read()
print(re.sub(r"(<margins>.*?<bottom>)\d+(</bottom>)", r"\g<1>" + sys.argv[1] + r"\g<2>", text,
             count=1, flags=re.S), end="")
PY
    fi
    XDG_CONFIG_HOME="$ARBEIT/wm_konfiguration" \
        openbox --sm-disable --startup "touch '$ARBEIT/wm_bereit'" >"$ARBEIT/openbox.log" 2>&1 &
    WM_PID=$!
    warte_bis "$FRIST" wm_bereit ||
        { cat "$ARBEIT/openbox.log" >&2; fehler "openbox startet nicht"; }
}
display_bekannt() {
    laeuft "$XVFB_PID" || { cat "$ARBEIT/xvfb.log" >&2; fehler "Xvfb endete beim Start"; }
    [[ -e $ARBEIT/display && $(wc -l <"$ARBEIT/display") -ge 1 ]]
}
wm_bereit() {
    laeuft "$WM_PID" || { cat "$ARBEIT/openbox.log" >&2; fehler "openbox endete beim Start"; }
    [[ -e $ARBEIT/wm_bereit ]]
}

bildschirm 1280x1024

# --- Driving the program -------------------------------------------------------------------------

# Client coordinates of each control's centre, from the window description itself, so a scenario
# names the control it clicks and a change of the layout cannot send a click elsewhere.
FENSTERBESCHREIBUNG="$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../../src/ui/TForm_Kapsolin.ui"
declare -A MITTE
while read -r name x y; do
    MITTE[$name]="$x $y"
done < <(python3 "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/mitten.py" "$FENSTERBESCHREIBUNG")
((${#MITTE[@]} > 60)) || fehler "keine Lage der Steuerelemente aus $FENSTERBESCHREIBUNG"
# The scale at which the program draws, in percent: a scenario that sets it starts the program so
# scaled, and the window's coordinates grow with it.
MASSSTAB=100
mitte() { # CONTROL: "X Y" of its centre
    [[ -n ${MITTE[$1]:-} ]] || fehler "kein Steuerelement $1 in der Fensterbeschreibung"
    local x y
    read -r x y <<<"${MITTE[$1]}"
    echo "$((x * MASSSTAB / 100)) $((y * MASSSTAB / 100))"
}

# The window's size in the description, before any scaling.
read -r ENTWURF_BREITE ENTWURF_HOEHE < <(python3 -c '
import sys, xml.etree.ElementTree as ET
rect = ET.parse(sys.argv[1]).find("./widget/property[@name=\"geometry\"]/rect")
print(rect.find("width").text, rect.find("height").text)' "$FENSTERBESCHREIBUNG")

# "X Y WIDTH HEIGHT" of the window with the frame its window manager puts around it, then "WIDTH
# HEIGHT" of what the window manager left of the window inside the frame. A window the window
# manager does not manage (override-redirect) draws its frame itself and is all of it.
rahmen() {
    local x y breite hoehe selbst links=0 rechts=0 oben=0 unten=0
    read -r x y breite hoehe selbst < <(xwininfo -id "$FENSTER" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { b = $2 } /^ *Height/ { h = $2 } /Override Redirect State/ { o = $2 }
        END { print x, y, b, h, o }')
    [[ -n $selbst ]] || return 1
    if [[ $selbst != yes ]]; then
        # Missing until the window manager has framed the window.
        IFS=', ' read -r links rechts oben unten < <(xprop -id "$FENSTER" _NET_FRAME_EXTENTS |
            sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p') || return 1
    fi
    echo "$((x - links)) $((y - oben)) $((breite + links + rechts)) $((hoehe + oben + unten))" \
        "$breite $hoehe"
}

# The lines of the window's content, without the frame Wine draws inside its X window.
innenhoehe() {
    local innen_hoehe
    read -r _ _ _ _ _ innen_hoehe < <(rahmen) || return 1
    echo $((innen_hoehe - INNEN_Y - INNEN_X))
}

bildschirmgroesse() { # "WIDTH HEIGHT" of the screen
    xwininfo -root |
        awk -F: '/^ *Width/ { b = $2 + 0 } /^ *Height/ { h = $2 + 0 } END { print b, h }'
}

# A window manager may shrink a window larger than the screen to fit (openbox does, where the
# window's size hints let it), and its part below the shrunk edge is lost: the window must keep
# its whole scaled size.
im_bild() {
    local x y breite hoehe innen_breite innen_hoehe bild_breite bild_hoehe
    read -r x y breite hoehe innen_breite innen_hoehe < <(rahmen) || return 1
    read -r bild_breite bild_hoehe < <(bildschirmgroesse)
    ((innen_breite >= ENTWURF_BREITE * MASSSTAB / 100 &&
        innen_hoehe >= ENTWURF_HOEHE * MASSSTAB / 100)) &&
        ((x >= 0 && y >= 0 && x + breite <= bild_breite && y + hoehe <= bild_hoehe))
}

# A window taller than the screen: its top left corner, title bar included, is on the screen, as
# far up as it goes, and it is within the screen's width.
oben_im_bild() {
    local x y breite bild_breite
    read -r x y breite _ < <(rahmen) || return 1
    read -r bild_breite _ < <(bildschirmgroesse)
    ((x >= 0 && y == 0 && x + breite <= bild_breite))
}

oben_sichtbar() {
    warte_bis "$FRIST" oben_im_bild || fehler "das Fenster liegt nicht oben im Bildschirm: Rahmen" \
        "(x y Breite Höhe, Fenster darin) $(rahmen || true), Bildschirm $(bildschirmgroesse)"
}

# All of the window, its frame and the buttons at its bottom included, is on the screen. The
# program moves it there once it knows the frame, after the window has appeared.
ganz_sichtbar() {
    warte_bis "$FRIST" im_bild || fehler "das Fenster ragt aus dem Bildschirm: Rahmen (x y Breite" \
        "Höhe, Fenster darin) $(rahmen || true), Bildschirm $(bildschirmgroesse)"
}

# A window lower than the design on a screen too small for it: it lies with its frame within the
# available area (the screen less a reserved strip at the bottom), and its content scrolls. Where
# Wine draws the frame, its border below the content may lie over the strip: Windows counts the
# borders beside and below a window as invisible, and Qt leaves them out as Windows does.
im_verfuegbaren_bereich() {
    local x y breite hoehe unten bild_breite bild_hoehe
    read -r x y breite hoehe _ _ < <(rahmen) || return 1
    read -r bild_breite bild_hoehe < <(bildschirmgroesse)
    unten=$((y + hoehe))
    ((INNEN_Y == 0)) || unten=$((unten - INNEN_X))
    (($(innenhoehe) < ENTWURF_HOEHE * MASSSTAB / 100)) &&
        ((x >= 0 && y >= 0 && x + breite <= bild_breite && unten <= bild_hoehe - UNTEN_FREI))
}

eingepasst() {
    warte_bis "$FRIST" im_verfuegbaren_bereich || fehler "das Fenster liegt nicht im verfügbaren" \
        "Bereich: Rahmen (x y Breite Höhe, Fenster darin) $(rahmen || true), Bildschirm" \
        "$(bildschirmgroesse), unten frei $UNTEN_FREI"
}

# ab|auf: the window's content scrolled to its end or its start with the mouse wheel, over a
# column that holds no list (a list would take the wheel for itself).
rollen() {
    local knopf=5 hoehe
    [[ $1 == auf ]] && knopf=4
    hoehe=$(innenhoehe) || fehler "das Fenster hat keine Lage"
    laeuft "$PROG_PID" || fehler "das Programm lief nicht mehr vor dem Rollen"
    xdotool mousemove --window "$FENSTER" "$((560 * MASSSTAB / 100 + INNEN_X))" \
        "$((hoehe / 2 + INNEN_Y))" click --repeat 25 --delay 20 "$knopf"
    sleep 0.5
}

# CONTROL: "X Y" of its centre once the content is scrolled to its end, where the bottom of the
# design meets the bottom of the window.
mitte_unten() {
    local x y hoehe
    read -r x y < <(mitte "$1")
    hoehe=$(innenhoehe) || fehler "das Fenster hat keine Lage"
    echo "$x $((hoehe - ENTWURF_HOEHE * MASSSTAB / 100 + y))"
}

# STOCK: in a window whose content scrolls, Bearbeiten clicked at the end of the content, the first
# row's stock typed at its start, and Speichern clicked at the end again.
vorrat1_gerollt_speichern() {
    rollen ab
    klick $(mitte_unten Button_Bearbeiten)
    rollen auf
    eintippen $(mitte Edit_Vorrat1) "$1"
    rollen ab
    speichern $(mitte_unten Button_Bearbeiten)
}

bestanden() {
    echo "   bestanden nach $((SECONDS - SZENARIO_BEGINN)) s"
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

# Where the window's content begins in its X window: at its corner where the window manager draws
# the frame; a scenario in which Wine draws the frame itself sets it.
INNEN_X=0
INNEN_Y=0
klick() { # X Y in client coordinates of the main window
    laeuft "$PROG_PID" || fehler "das Programm lief nicht mehr vor dem Klick auf $1 $2"
    xdotool mousemove --window "$FENSTER" "$(($1 + INNEN_X))" "$(($2 + INNEN_Y))" click 1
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
speichern() { # [X Y]: where the button is, its place in the design if not given
    local vorher
    vorher=$(dateistand)
    if (($# == 2)); then klick "$1" "$2"; else klick $(mitte Button_Bearbeiten); fi
    warte_bis "$FRIST" datei_neu "$vorher" || fehler "Speichern schreibt Kapsolin.ini nicht"
}

programm_beendet() { ! laeuft "$PROG_PID"; }

# Ends the program as a crash or a power cut would: it has no chance to clean up.
# A second start on the open window's file (DATE as for `los`): its box and no second window, then
# it ends with status 0 once the box is closed.
zweiter_start_abgewiesen() {
    local zweiter status=0
    los "$1" "$ARBEIT/zweiter_start.log"
    zweiter=$!
    # The open window shows no box: a box now is the second start's (under Wine its window does
    # not name the process).
    warte_bis "$FRIST" fehlerfenster_da || fehler "der zweite Start zeigt keinen Hinweis"
    local fenster_zahl
    fenster_zahl=$(xdotool search --onlyvisible --name "$TITEL" 2>/dev/null | wc -l)
    ((fenster_zahl == 1)) || fehler "$fenster_zahl Programmfenster nach dem zweiten Start"
    fehlerfenster_schliessen "Kapsolin ist bereits geöffnet"
    zweiter_beendet() { ! laeuft "$zweiter"; }
    warte_bis "$FRIST" zweiter_beendet || fehler "der zweite Start endet nach dem Hinweis nicht"
    wait "$zweiter" || status=$?
    ((status == 0)) || fehler "der zweite Start endete mit Status $status"
}

abstuerzen() {
    kill -KILL "$PROG_PID"
    wait "$PROG_PID" 2>/dev/null || true
    PROG_PID=""
}

# Ends with the OK button, which must end the program at once and with status 0. [X Y]: where the
# button is, its place in the design if not given.
beenden_mit_ok() {
    kein_fehlerfenster || fehler "unerwartetes Fehler-Fenster vor dem Beenden"
    if (($# == 2)); then klick "$1" "$2"; else klick $(mitte Button_Ende); fi
    warte_bis "$FRIST" programm_beendet || fehler "das Programm endet nach OK nicht"
    local status=0
    wait "$PROG_PID" || status=$?
    PROG_PID=""
    ((status == 0)) || fehler "das Programm endete mit Status $status"
}

# FILE: the data file must hold exactly these bytes, and no temporary file of the save is left.
datei_pruefen() {
    inhalt_pruefen "$1"
    nur_dateien Kapsolin.ini
}

inhalt_pruefen() { # FILE: the data file must hold exactly these bytes
    if ! cmp -s "$1" "$ORDNER/Kapsolin.ini"; then
        echo "--- erwartet:" >&2
        hexbild "$1" >&2
        echo "--- tatsächlich:" >&2
        hexbild "$ORDNER/Kapsolin.ini" >&2
        diff <(hexbild "$1") <(hexbild "$ORDNER/Kapsolin.ini") >&2 || true
        fehler "Kapsolin.ini weicht ab"
    fi
}

# NAMES...: exactly these files are in the scenario folder besides the program's own
# (PROGRAMMDATEIEN) and the test's.
nur_dateien() {
    local ist soll
    ist=$(cd "$ORDNER" && ls -A | { grep -v -x -e programm.log -e erwartet.ini || true; } | sort | tr '\n' ' ')
    soll=$(printf '%s\n' "$@" "${PROGRAMMDATEIEN[@]}" | sort | tr '\n' ' ')
    [[ $ist == "$soll" ]] || fehler "im Ordner liegt [$ist], erwartet [$soll]"
}

# NAME LINE...: writes a file into the scenario folder, every line closed by CR LF.
zeilen() {
    local name=$1
    shift
    printf '%s\r\n' "$@" >"$ORDNER/$name"
}

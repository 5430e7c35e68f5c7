# Sourced by the scripts beside it: a private X server with openbox, and the means to stop it.
# Sets DISPLAY, XVFB_PID and WM_PID; X_ARBEIT must name an existing scratch folder.

# shellcheck source=../../tests/support/prozesse.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/prozesse.sh"

x_starten() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$X_ARBEIT/display" >"$X_ARBEIT/xvfb.log" 2>&1 &
    XVFB_PID=$!
    display_bekannt() { [[ $(wc -l <"$X_ARBEIT/display") -ge 1 ]]; }
    warte_bis 30 display_bekannt || { cat "$X_ARBEIT/xvfb.log" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$X_ARBEIT/display")"
    # Ready once its event loop runs; an empty configuration keeps a user's settings out.
    mkdir -p "$X_ARBEIT/wm_konfiguration"
    XDG_CONFIG_HOME="$X_ARBEIT/wm_konfiguration" \
        openbox --sm-disable --startup "touch '$X_ARBEIT/wm_bereit'" >"$X_ARBEIT/openbox.log" 2>&1 &
    WM_PID=$!
    wm_bereit() { [[ -e $X_ARBEIT/wm_bereit ]]; }
    warte_bis 30 wm_bereit || { cat "$X_ARBEIT/openbox.log" >&2; return 1; }
}

x_beenden() {
    beenden "${WM_PID:-}"
    beenden "${XVFB_PID:-}"
}

# The environment both programs run in: a fixed day and xcb. NO_FAKE_STAT keeps fontconfig from
# taking its caches for stale under the faked clock and rewriting them.
FAKETIME_BIBLIOTHEK='/usr/$LIB/faketime/libfaketime.so.1'
programm_umgebung=(env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM=xcb TZ=UTC
    LD_PRELOAD="$FAKETIME_BIBLIOTHEK" FAKETIME="@2026-03-10 09:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1
    NO_FAKE_STAT=1)

# FOLDER: a data file with filled rows, saved five days before the fixed day.
datei_schreiben() {
    printf '%s\r\n' 'LetztesDatum=05.03.2026' \
        'Medikament1=Ramipril' 'Einnahme1=1 tgl.' 'Vorrat1=20' \
        'Medikament2=Bisoprolol' $'Einnahme2=\xc2\xbd tgl.' 'Vorrat2=4' \
        'Medikament3=Vitamin D3' $'Einnahme3=\xc2\xbc tgl.' 'Vorrat3=17' \
        $'Medikament5=B\xc3\xa4rlauch-\xc3\x96l' 'Einnahme5=3 tgl.' 'Vorrat5=200' >"$1/Kapsolin.ini"
}

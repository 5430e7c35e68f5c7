# Sourced after sitzung.sh by the scripts that run the Windows program under Wine: a prefix of
# their own, as on a fresh Windows, and the program's start with a fixed date. The script defines
# FAKETIME_BIBLIOTHEK, the path of libfaketime itself.

# Nothing from an earlier run or the user's own Wine.
export WINEPREFIX=$ARBEIT/wine WINEDEBUG=-all
# Without Mono and Gecko, which a new prefix would offer to download, and without the menu builder,
# which would copy Start-menu entries and file types into the desktop of the user running the test.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine's clock is its server's: every start begins with a new server under the scenario's date.
wine_beenden() { wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true; }

wine_praefix_anlegen() {
    wineboot --init >"$ARBEIT/wineboot.log" 2>&1 ||
        { cat "$ARBEIT/wineboot.log" >&2; fehler "wineboot"; }
    # Every Windows has Arial; Wine has none and would fall back to a serif face. Liberation Sans
    # has Arial's metrics, as on Linux.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ \
        /d 'Liberation Sans' /f >/dev/null 2>&1 || fehler "Wine: Ersatz für Arial nicht eingetragen"
    wine_beenden
}

unix_pfad() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
umgebung() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; } # NAME: the variable in Windows

# DATUM COMMAND...: becomes the command (in a subshell) with that day, 9 o'clock, as today. Only
# the wall clock is fixed; file times stay real, as in the Linux script.
mit_datum() {
    local datum=$1
    shift
    exec env LD_PRELOAD="$FAKETIME_BIBLIOTHEK" FAKETIME="@$datum 09:00:00" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 "$@"
}

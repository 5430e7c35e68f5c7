#!/usr/bin/env bash
# Start-up of the program against the floor (a window of its size with one label in Arial 16 px
# that reads the same data file once shown), on a private X server with openbox. The programs
# start in turn, a floor, the program and a second floor in each round, the order rotating from
# round to round. Reported are the medians of the time from exec until Kapsolin.ini is opened
# (inotify on its folder) and of the peak memory (VmHWM, read after a pause just before the
# program is ended), the ratio of program to floor, and that of floor to floor as the noise.
# As the machine's speed drifts from minute to minute, the ratios are also taken within each round,
# where the three starts lie a second apart, and their median is reported.
#
# Usage: messen.sh PROGRAMM BODEN STARTUHR [RUNDEN]
# Usually run through the build: cmake --build BUILD_DIR --target startmessung
# PROGRAMM and BODEN may be the Windows programs (.exe), which then start under Wine: each in a copy
# of the program's folder with its DLLs (the unpacked zip, build/windows-paket/zip/Kapsolin), both
# stripped as the zip's programs are, in a prefix of their own whose server (and with it Wine's
# desktop and services) keeps running between the starts, as Windows' do. The processor time is
# then the program's process alone, without the Wine server's share.
# RUNDEN (at least 9, default 31, as single starts on a shared machine vary by a fifth) may also
# come from the environment; PAUSE_MS (default 500) is the pause between reading the file and
# sampling the memory. NACH_ABSTURZ=1 measures the start after a crash instead (see einmal).
set -Eeuo pipefail

if (($# < 3 || $# > 4)); then
    echo "Aufruf: $0 PROGRAMM BODEN STARTUHR [RUNDEN]" >&2
    exit 2
fi
PROGRAMM=$(realpath "$1")
BODEN=$(realpath "$2")
STARTUHR=$(realpath "$3")
RUNDEN=${4:-${RUNDEN:-31}}
PAUSE_MS=${PAUSE_MS:-500}
NACH_ABSTURZ=${NACH_ABSTURZ:-0}
((RUNDEN >= 9)) || { echo "mindestens 9 Runden" >&2; exit 2; }
WINDOWS=0
werkzeuge=(Xvfb openbox)
if [[ $PROGRAMM == *.exe ]]; then
    WINDOWS=1
    werkzeuge+=(wine wineserver wineboot x86_64-w64-mingw32-strip)
fi
for werkzeug in "${werkzeuge[@]}"; do
    command -v "$werkzeug" >/dev/null || { echo "Werkzeug fehlt: $werkzeug" >&2; exit 2; }
done

X_ARBEIT=$(mktemp -d "${TMPDIR:-/tmp}/kapsolin-start.XXXXXX")
# shellcheck source=x_umgebung.sh
source "$(dirname "$(realpath "$0")")/x_umgebung.sh"
aufraeumen() {
    if ((WINDOWS)); then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
    fi
    x_beenden
    rm -rf "$X_ARBEIT"
}
trap aufraeumen EXIT
x_starten

# Each program in a folder of its own with a copy of the same data file, as it looks for the file
# beside itself.
for art in kapsolin boden1 boden2; do
    mkdir "$X_ARBEIT/$art"
    datei_schreiben "$X_ARBEIT/$art"
done
if ((WINDOWS)); then
    for art in kapsolin boden1 boden2; do
        cp -r "$(dirname "$PROGRAMM")/." "$X_ARBEIT/$art/"
    done
    cp "$PROGRAMM" "$X_ARBEIT/kapsolin/programm.exe"
    cp "$BODEN" "$X_ARBEIT/boden1/programm.exe"
    cp "$BODEN" "$X_ARBEIT/boden2/programm.exe"
    x86_64-w64-mingw32-strip --strip-unneeded "$X_ARBEIT"/*/programm.exe
    # As the end-to-end test's prefix: no Mono, Gecko or menu entries, Arial as Liberation Sans.
    export WINEPREFIX=$X_ARBEIT/wine WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    wineboot --init >"$X_ARBEIT/wineboot.log" 2>&1 || { cat "$X_ARBEIT/wineboot.log" >&2; exit 1; }
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ \
        /d 'Liberation Sans' /f >/dev/null 2>&1
    # The server of the set-up ends first; the one that follows stays.
    wineserver -w
    wineserver -p
    starter=("$(command -v wine)")
    programm=programm.exe
else
    cp "$PROGRAMM" "$X_ARBEIT/kapsolin/programm"
    cp "$BODEN" "$X_ARBEIT/boden1/programm"
    cp "$BODEN" "$X_ARBEIT/boden2/programm"
    starter=()
    programm=programm
fi

mkdir -m 700 "$X_ARBEIT/laufzeit"
einmal() { # ART: one start; appends "MILLISEKUNDEN CPU_MILLISEKUNDEN KILOBYTE" to ART.txt
    local plattform=QT_QPA_PLATFORM=xcb
    ((WINDOWS == 0)) || plattform=QT_QPA_PLATFORM=windows
    env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS "$plattform" \
        XDG_RUNTIME_DIR="$X_ARBEIT/laufzeit" \
        "$STARTUHR" "$X_ARBEIT/$1" "$PAUSE_MS" "${starter[@]}" "$X_ARBEIT/$1/$programm" \
        >>"$X_ARBEIT/$1.txt"
    # The start clock ends the program with a kill, which leaves its lock file behind as a crash
    # would; a program ended by its user removes it. Left there, every start would be one after a
    # crash, which takes the left-behind lock over first.
    if ((NACH_ABSTURZ == 0)); then
        rm -f "$X_ARBEIT/$1/Kapsolin.ini.lock"
    fi
    # Let the window manager finish with the closed window before the next start.
    sleep 0.2
}

# One start of each to warm the caches; not counted.
for art in boden1 kapsolin boden2; do
    einmal "$art"
    rm "$X_ARBEIT/$art.txt"
done
reihenfolgen=("boden1 kapsolin boden2" "kapsolin boden2 boden1" "boden2 boden1 kapsolin")
for ((runde = 0; runde < RUNDEN; runde++)); do
    for art in ${reihenfolgen[runde % 3]}; do
        einmal "$art"
    done
done

mitte() { # the median of the numbers on standard input, one per line
    sort -g |
        awk '{w[NR] = $1} END {print (NR % 2) ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2}'
}

median() { # SPALTE ART...: the median of that column over the starts of these kinds
    local spalte=$1
    shift
    (cd "$X_ARBEIT" && for art in "$@"; do cat "$art.txt"; done) | awk -v s="$spalte" '{print $s}' |
        mitte
}

# The floor is both floors together; their ratio to each other is the noise of the measurement.
awk -v runden="$RUNDEN" \
    -v kz="$(median 1 kapsolin)" -v bz="$(median 1 boden1 boden2)" \
    -v b1z="$(median 1 boden1)" -v b2z="$(median 1 boden2)" \
    -v kc="$(median 2 kapsolin)" -v bc="$(median 2 boden1 boden2)" \
    -v b1c="$(median 2 boden1)" -v b2c="$(median 2 boden2)" \
    -v kk="$(median 3 kapsolin)" -v bk="$(median 3 boden1 boden2)" \
    -v b1k="$(median 3 boden1)" -v b2k="$(median 3 boden2)" 'BEGIN {
    printf "Vom Start bis Kapsolin.ini geöffnet ist, Mediane aus %d Runden:\n", runden
    printf "  %-10s %10s %10s %15s\n", "", "Zeit", "Prozessor", "Spitzenspeicher"
    printf "  %-10s %7.1f ms %7.1f ms %12.2f MB\n", "Boden", bz, bc, bk / 1024
    printf "  %-10s %7.1f ms %7.1f ms %12.2f MB\n", "Kapsolin", kz, kc, kk / 1024
    printf "  %-10s %7.3f x  %7.3f x  %+12.2f MB\n", "Verhältnis", kz / bz, kc / bc, (kk - bk) / 1024
    printf "  %-10s %7.3f x  %7.3f x  %+12.2f MB   (Rauschen: Boden 2 gegen Boden 1)\n",
        "Boden 2", b2z / b1z, b2c / b1c, (b2k - b1k) / 1024
}'

# Within each round: the program against the mean of its two floors, and floor 2 against floor 1.
# Line N of each file is round N.
im_paar() { # SPALTE WELCHES: the median over the rounds of that column's ratio 1 or 2
    (cd "$X_ARBEIT" && paste -d' ' kapsolin.txt boden1.txt boden2.txt) |
        awk -v s="$1" -v w="$2" '{
            k = $(s); b1 = $(s + 3); b2 = $(s + 6)
            print (w == 1) ? k / ((b1 + b2) / 2) : b2 / b1
        }' | mitte
}
awk -v kz="$(im_paar 1 1)" -v rz="$(im_paar 1 2)" \
    -v kc="$(im_paar 2 1)" -v rc="$(im_paar 2 2)" 'BEGIN {
    print "Innerhalb jeder Runde, Mediane der Verhältnisse:"
    printf "  %-10s %7.3f x  %7.3f x\n", "Verhältnis", kz, kc
    printf "  %-10s %7.3f x  %7.3f x                     (Rauschen: Boden 2 gegen Boden 1)\n",
        "Boden 2", rz, rc
}'

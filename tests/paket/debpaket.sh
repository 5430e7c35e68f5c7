#!/usr/bin/env bash
# Builds the Debian package with scripts/package, as a release is built, then checks its name,
# control data, contents and conffiles, that lintian finds no error, and that the packaged
# programs keep their data in the user's configuration folder.
#   debpaket.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
quelle=$1 bau=$2
id=invalid.kapsolin.Kapsolin
version=1.1.0.0

ziel=$(mktemp -d)
trap 'rm -rf "$ziel"' EXIT
"$quelle/scripts/package" "$bau/paket-bau" "$ziel" >"$ziel/package.log" 2>&1 ||
    { cat "$ziel/package.log" >&2; exit 1; }
paket=$ziel/kapsolin_${version}_amd64.deb
[[ -f $paket ]] || { echo "FEHLER: kein $(basename "$paket"):" >&2; ls "$ziel" >&2; exit 1; }

fehler=0
melden() {
    echo "FEHLER: $*" >&2
    fehler=1
}

feld() { dpkg-deb -f "$paket" "$1"; }
[[ $(feld Package) == kapsolin ]] || melden "Package: $(feld Package)"
[[ $(feld Version) == "$version" ]] || melden "Version: $(feld Version)"
[[ $(feld Architecture) == amd64 ]] || melden "Architecture: $(feld Architecture)"
[[ $(feld Section) == utils ]] || melden "Section: $(feld Section)"
[[ $(feld Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || melden "Maintainer: $(feld Maintainer)"
[[ $(feld Description | head -n1) == "Vorrat an Medikamenten im Blick behalten" ]] ||
    melden "Description: $(feld Description | head -n1)"
(($(feld Description | wc -l) > 1)) || melden "Description ohne lange Beschreibung"
# The shared-library scan, not a hand-written list, names what the program links.
abhaengig=$(feld Depends | tr ',' '\n' | awk '{print $1}')
for bibliothek in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    grep -qxF "$bibliothek" <<<"$abhaengig" || melden "Depends ohne $bibliothek: $(feld Depends)"
done
# Qt's own texts in German come from the translations, which no library scan finds.
grep -qxF qt6-translations-l10n <<<"$abhaengig" ||
    melden "Depends ohne qt6-translations-l10n: $(feld Depends)"

inhalt=$(dpkg-deb -c "$paket" | awk '{print $1, $6}')
for datei in usr/bin/kapsolin usr/share/applications/$id.desktop \
    usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/icons/hicolor/48x48/apps/$id.png usr/share/doc/kapsolin/copyright \
    usr/share/doc/kapsolin/changelog.gz usr/share/man/man1/kapsolin.1.gz \
    usr/share/man/man1/kapsolin-pruefen.1.gz; do
    grep -q " \./$datei$" <<<"$inhalt" || melden "fehlt im Paket: $datei"
done
grep -q '^-rwxr-xr-x \./usr/bin/kapsolin$' <<<"$inhalt" || melden "usr/bin/kapsolin nicht 755"
grep -v -E ' \./(usr/)?$| \./(usr/bin|usr/share|etc)/| \./usr/lib/(x86_64-linux-gnu/)?(kapsolin/.*)?$' \
    <<<"$inhalt" | grep . && melden "Dateien ausserhalb von /usr/bin, /usr/share, /usr/lib/…/kapsolin und /etc"
grep -q '^-rw-r--r-- \./usr/lib/x86_64-linux-gnu/kapsolin/libkapsolin_druckdialog\.so$' <<<"$inhalt" ||
    melden "Druckmodul fehlt im Paket oder ist nicht 644"
grep -q ' \./usr/local' <<<"$inhalt" && melden "Dateien unter /usr/local"

# Every file under /etc is a conffile, and only those.
mkdir "$ziel/steuerung"
dpkg-deb -e "$paket" "$ziel/steuerung"
unter_etc=$(awk '$1 !~ /^d/ && $2 ~ /^\.\/etc\// {print substr($2, 2)}' <<<"$inhalt" | sort)
conffiles=$(sort "$ziel/steuerung/conffiles" 2>/dev/null || true)
[[ $unter_etc == "$conffiles" ]] ||
    melden "conffiles ($conffiles) passen nicht zu den Dateien unter /etc ($unter_etc)"

# The packaged companion reads $XDG_CONFIG_HOME/Kapsolin/Kapsolin.ini, not a file beside itself: a
# red row there gives status 2, the green one beside the program would give 0.
dpkg-deb -x "$paket" "$ziel/wurzel"
mkdir -p "$ziel/konfiguration/Kapsolin"
printf 'LetztesDatum=01.01.2026\r\nMedikament1=Leer\r\nEinnahme1=1 tgl.\r\nVorrat1=0\r\n' \
    >"$ziel/konfiguration/Kapsolin/Kapsolin.ini"
printf 'LetztesDatum=01.01.2026\r\nMedikament1=Voll\r\nEinnahme1=1 tgl.\r\nVorrat1=999999\r\n' \
    >"$ziel/wurzel/usr/bin/Kapsolin.ini"
status=0
ausgabe=$(cd / && XDG_CONFIG_HOME=$ziel/konfiguration "$ziel/wurzel/usr/bin/kapsolin-pruefen" 2>&1) ||
    status=$?
[[ $status == 2 && $ausgabe == *$'\nLeer '* ]] ||
    melden "kapsolin-pruefen aus dem Paket liest nicht \$XDG_CONFIG_HOME/Kapsolin/Kapsolin.ini" \
        "(Status $status): $ausgabe"

# Warnings may stay; errors may not, nor anything about the manual pages (a program without
# one, a page groff or man complains about).
bericht=$(lintian --fail-on error --tag-display-limit 0 "$paket") || melden "lintian meldet Fehler"
[[ -z $bericht ]] || echo "$bericht"
grep -qE ': (no-manual-page|manpage-[a-z-]+|groff-message)( |$)' <<<"$bericht" &&
    melden "lintian bemängelt die Handbuchseiten"

exit $fehler

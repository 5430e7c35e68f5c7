#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR and checks what lands where.
#   installation.sh BUILD_DIR PREFIX baum        the installed tree
#   installation.sh BUILD_DIR PREFIX validieren  desktop-file-validate and appstreamcli, offline
set -euo pipefail
bau=$1 prefix=$2 pruefung=$3
id=invalid.kapsolin.Kapsolin

ziel=$(mktemp -d)
trap 'rm -rf "$ziel"' EXIT
DESTDIR=$ziel cmake --install "$bau" >/dev/null
wurzel=$ziel$prefix

fehler=0
melden() {
    echo "FEHLER: $*" >&2
    fehler=1
}

if [[ $pruefung == validieren ]]; then
    desktop-file-validate "$wurzel/share/applications/$id.desktop" || melden "desktop-file-validate"
    appstreamcli validate --no-net --explain "$wurzel/share/metainfo/$id.metainfo.xml" ||
        melden "appstreamcli validate"
    exit $fehler
fi

# Every file with the mode it needs.
erwartet=(
    "bin/kapsolin 755"
    "share/applications/$id.desktop 644"
    "share/metainfo/$id.metainfo.xml 644"
    "share/icons/hicolor/scalable/apps/$id.svg 644"
    "share/doc/kapsolin/copyright 644"
    "share/doc/kapsolin/changelog.gz 644"
    "share/man/man1/kapsolin.1.gz 644"
    "share/man/man1/kapsolin-pruefen.1.gz 644"
)
for groesse in 16 22 24 32 48 64 128 256; do
    erwartet+=("share/icons/hicolor/${groesse}x$groesse/apps/$id.png 644")
done
# The print dialog's module, in the program's own folder under the library folder.
modul=$(cd "$wurzel" && find lib* -path '*/kapsolin/libkapsolin_druckdialog.so' 2>/dev/null | head -n1)
if [[ -z $modul ]]; then
    melden "fehlt: lib…/kapsolin/libkapsolin_druckdialog.so"
else
    erwartet+=("$modul 644")
fi
for eintrag in "${erwartet[@]}"; do
    read -r datei modus <<<"$eintrag"
    if [[ ! -f $wurzel/$datei ]]; then
        melden "fehlt: $datei"
    elif [[ $(stat -c %a "$wurzel/$datei") != "$modus" ]]; then
        melden "$datei hat Modus $(stat -c %a "$wurzel/$datei"), erwartet $modus"
    fi
done

# Each theme size holds a picture of exactly that size.
for groesse in 16 22 24 32 48 64 128 256; do
    bild=$wurzel/share/icons/hicolor/${groesse}x$groesse/apps/$id.png
    [[ -f $bild ]] || continue
    file -b "$bild" | grep -q "^PNG image data, $groesse x $groesse," ||
        melden "$bild: $(file -b "$bild")"
done

# The menu entry starts the installed program and shows the installed icon.
desktop=$wurzel/share/applications/$id.desktop
grep -qx "Exec=kapsolin" "$desktop" || melden "Exec ruft nicht kapsolin"
grep -qx "Icon=$id" "$desktop" || melden "Icon ist nicht $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$wurzel/share/metainfo/$id.metainfo.xml" || melden "launchable nennt nicht $id.desktop"
for gepackt in share/doc/kapsolin/changelog.gz share/man/man1/kapsolin.1.gz \
    share/man/man1/kapsolin-pruefen.1.gz; do
    gzip -t "$wurzel/$gepackt" || melden "$gepackt ist kein gzip"
done

# Nothing outside the folders a desktop program owns, no directory closed to others.
while IFS= read -r -d '' datei; do
    relativ=${datei#"$ziel"}
    case $relativ in
        "$prefix"/bin/* | "$prefix"/share/applications/* | "$prefix"/share/metainfo/* | \
            "$prefix"/share/icons/hicolor/* | "$prefix"/share/doc/kapsolin/* | \
            "$prefix"/share/man/man1/* | "$prefix"/etc/xdg/autostart/* | /etc/xdg/autostart/* | \
            "$prefix"/lib/kapsolin/* | "$prefix"/lib/*/kapsolin/*) ;;
        *) melden "unerwartet installiert: $relativ" ;;
    esac
done < <(find "$ziel" -type f -print0)
while IFS= read -r -d '' ordner; do
    melden "Ordner ${ordner#"$ziel"} hat Modus $(stat -c %a "$ordner")"
done < <(find "$ziel" -mindepth 1 -type d ! -perm 755 -print0)

exit $fehler

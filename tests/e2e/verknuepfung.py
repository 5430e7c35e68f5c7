"""Prints what a Windows shortcut (.lnk, MS-SHLLINK) starts, one "key=value" line each:
ziel (the target's local path), argumente, arbeitsordner, symbol (icon file) and symbolnummer."""
import struct
import sys

HAT_IDLISTE, HAT_ORTSANGABE, UNICODE = 0x01, 0x02, 0x80
# The optional strings after the location, in the order of their flags.
ZEICHENKETTEN = [(0x04, "name"), (0x08, "relativ"), (0x10, "arbeitsordner"),
                 (0x20, "argumente"), (0x40, "symbol")]


def c_zeichenkette(daten, anfang, breit):
    if breit:
        ende = anfang
        while daten[ende:ende + 2] != b"\0\0":
            ende += 2
        return daten[anfang:ende].decode("utf-16-le")
    return daten[anfang:daten.index(b"\0", anfang)].decode("cp1252")


def lesen(daten):
    if struct.unpack_from("<I", daten, 0)[0] != 0x4C:
        raise ValueError("keine Verknüpfung")
    flags = struct.unpack_from("<I", daten, 20)[0]
    werte = {"symbolnummer": str(struct.unpack_from("<i", daten, 56)[0])}
    pos = 76
    if flags & HAT_IDLISTE:
        pos += 2 + struct.unpack_from("<H", daten, pos)[0]
    if flags & HAT_ORTSANGABE:
        groesse, kopf, ortsflags, _, basis = struct.unpack_from("<5I", daten, pos)
        if ortsflags & 1:
            if kopf >= 0x24:
                basis_unicode = struct.unpack_from("<I", daten, pos + 28)[0]
                werte["ziel"] = c_zeichenkette(daten, pos + basis_unicode, True)
            else:
                werte["ziel"] = c_zeichenkette(daten, pos + basis, False)
        pos += groesse
    for flag, name in ZEICHENKETTEN:
        if flags & flag:
            anzahl = struct.unpack_from("<H", daten, pos)[0]
            pos += 2
            breite = 2 if flags & UNICODE else 1
            roh = daten[pos:pos + anzahl * breite]
            # Some writers count the closing NUL.
            werte[name] = roh.decode("utf-16-le" if breite == 2 else "cp1252").rstrip("\0")
            pos += anzahl * breite
    return werte


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as datei:
        for schluessel, wert in sorted(lesen(datei.read()).items()):
            print(f"{schluessel}={wert}")

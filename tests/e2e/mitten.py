#!/usr/bin/env python3
"""Prints "NAME X Y" for every widget of a Qt Designer file: the centre of the widget in the
client coordinates of the top-level window (its geometry plus the offsets of its parents)."""

import sys
import xml.etree.ElementTree as ET


def geometrie(widget):
    rect = widget.find("./property[@name='geometry']/rect")
    if rect is None:
        return None
    return tuple(int(rect.find(teil).text) for teil in ("x", "y", "width", "height"))


def ausgeben(widget, dx, dy):
    for kind in widget.findall("./widget"):
        lage = geometrie(kind)
        if lage is None:
            continue
        x, y, breite, hoehe = lage
        print(kind.get("name"), dx + x + breite // 2, dy + y + hoehe // 2)
        ausgeben(kind, dx + x, dy + y)


def main():
    if len(sys.argv) != 2:
        sys.exit("Aufruf: mitten.py DATEI.ui")
    fenster = ET.parse(sys.argv[1]).getroot().find("./widget")
    ausgeben(fenster, 0, 0)


if __name__ == "__main__":
    main()

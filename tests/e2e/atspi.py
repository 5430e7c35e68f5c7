#!/usr/bin/env python3
"""Prints "NAME<TAB>DESCRIPTION" for every accessible object of every application on the
accessibility bus (AT-SPI) whose name is given, as a screen reader such as Orca reads them. The
session bus is the one in DBUS_SESSION_BUS_ADDRESS; the accessibility bus is asked of it."""

import sys

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"


def eigenschaft(bus, ziel, pfad, name):
    objekt = bus.get_object(ziel, pfad, introspect=False)
    return str(objekt.Get(ACCESSIBLE, name, dbus_interface="org.freedesktop.DBus.Properties"))


def kinder(bus, ziel, pfad):
    objekt = bus.get_object(ziel, pfad, introspect=False)
    return [(str(z), str(p)) for z, p in objekt.GetChildren(dbus_interface=ACCESSIBLE)]


def main():
    gesucht = set(sys.argv[1:])
    sitzung = dbus.SessionBus()
    adresse = sitzung.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
        dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(str(adresse))
    offen = kinder(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    gesehen = set()
    while offen:
        ziel, pfad = offen.pop()
        if (ziel, pfad) in gesehen or pfad == "/org/a11y/atspi/null":
            continue
        gesehen.add((ziel, pfad))
        try:
            name = eigenschaft(bus, ziel, pfad, "Name")
            if name in gesucht:
                print(name + "\t" + eigenschaft(bus, ziel, pfad, "Description"))
            offen.extend(kinder(bus, ziel, pfad))
        except dbus.DBusException:
            continue


if __name__ == "__main__":
    main()

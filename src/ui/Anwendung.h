#pragma once

// Names the application, gives it its version record and the font of its controls; runs before
// the window is created.
void AnwendungEinrichten();

// The program speaks German whatever language the session speaks, Qt's own texts included (the
// fields' context menus, the shortcuts' names, standard buttons, the file and print dialogs).
// They are loaded on first need, as a fifth of a megabyte the window at start-up does not show:
// before any context menu opens, and by the print routes before their dialogs. Loads once.
void QtTexteDeutsch();

#pragma once

class QWidget;

// Gives the window's controls the names a screen reader speaks ("Medikament 3", "nach oben") and
// the status lights their meaning in words. The buttons with a caption are left to speak it.
void BedienelementeBenennen(QWidget* fenster);

#pragma once

#include "Ampelfarbe.h"

#include <QColor>
#include <QPalette>
#include <optional>

class QWidget;

// The colour a status value stands for; nothing for clDefault, which has none of its own.
std::optional<QColor> FarbeVon(kapsolin::Ampelfarbe farbe);

// Gives the widget's colour role the status colour, or back its ordinary colour from the style.
void Einfaerben(QWidget* widget, QPalette::ColorRole rolle, kapsolin::Ampelfarbe farbe);

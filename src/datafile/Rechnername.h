#pragma once

#include <QString>

namespace kapsolin {

// The machine's name as Qt writes it into its lock files, once per platform
// (plattform/Rechnername_posix.cpp, plattform/Rechnername_win.cpp).
QString Rechnername();

} // namespace kapsolin

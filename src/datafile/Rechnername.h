#pragma once

#include <QString>

namespace kapsolin {

// The machine's name and this program's file name as Qt writes them into its lock files, once per
// platform (plattform/Rechnername_posix.cpp, plattform/Rechnername_win.cpp).
QString Rechnername();
QString Programmname();

} // namespace kapsolin

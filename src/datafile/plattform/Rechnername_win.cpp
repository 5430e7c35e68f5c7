#include "Rechnername.h"

#include <windows.h>

namespace kapsolin {

// Qt writes the computer's NetBIOS name (upper case), not the host name QSysInfo gives.
QString Rechnername() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD laenge = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &laenge) ? QString::fromWCharArray(name, laenge) : QString();
}

} // namespace kapsolin

#include "Rechnername.h"

#include <QFileInfo>
#include <string>
#include <windows.h>

namespace kapsolin {

// Qt writes the computer's NetBIOS name (upper case), not the host name QSysInfo gives.
QString Rechnername() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD laenge = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &laenge) ? QString::fromWCharArray(name, laenge) : QString();
}

// Without its extension, as Qt writes it.
QString Programmname() {
    std::wstring pfad(MAX_PATH, L'\0');
    for (;;) {
        const DWORD laenge =
            GetModuleFileNameW(nullptr, pfad.data(), static_cast<DWORD>(pfad.size()));
        if (laenge < pfad.size()) {
            return QFileInfo(QString::fromWCharArray(pfad.data(), laenge)).completeBaseName();
        }
        pfad.resize(pfad.size() * 2);
    }
}

} // namespace kapsolin

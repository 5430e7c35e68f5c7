#include "Rechnername.h"

#include <QSysInfo>

namespace kapsolin {

QString Rechnername() {
    return QSysInfo::machineHostName();
}

} // namespace kapsolin

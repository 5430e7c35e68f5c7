#include "Rechnername.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace kapsolin {

QString Rechnername() {
    return QSysInfo::machineHostName();
}

// The running program's file, which Linux marks when it has been replaced since the start.
QString Programmname() {
    const QString programm = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).fileName();
    const QString ersetzt = " (deleted)";
    return programm.endsWith(ersetzt) ? programm.chopped(ersetzt.size()) : programm;
}

} // namespace kapsolin

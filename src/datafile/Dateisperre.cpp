#include "Dateisperre.h"

#include "Datenpfad.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <set>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kapsolin {

namespace {

// A lock file whose content cannot be read was cut short while it was made, by a power cut for
// example; one that young may still be being written by the process that holds it.
constexpr qint64 UnlesbarVeraltetNachSekunden = 10;

bool UnlesbarUndAlt(const QLockFile& sperre) {
    qint64 prozess = 0;
    QString rechner;
    QString programm;
    if (sperre.getLockInfo(&prozess, &rechner, &programm)) {
        return false;
    }
    const QFileInfo datei(sperre.fileName());
    const qint64 alter = datei.lastModified().secsTo(QDateTime::currentDateTime());
    return datei.exists() && (alter > UnlesbarVeraltetNachSekunden || alter < 0);
}

// The lock files this process holds, through any of its locks.
std::set<std::string>& EigeneSperren() {
    static std::set<std::string> pfade;
    return pfade;
}

// The machine's name as Qt writes it into its lock files: on Windows the computer's NetBIOS name
// (upper case), not the host name QSysInfo gives.
QString Rechnername() {
#ifdef _WIN32
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD laenge = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &laenge) ? QString::fromWCharArray(name, laenge) : QString();
#else
    return QSysInfo::machineHostName();
#endif
}

// A lock file that names this process on this machine, while none of its locks holds it, was
// left by an earlier process with the same id: after a crash and a restart Windows hands out the
// same small process ids again, and Qt takes a lock whose id lives for a held one.
bool VonFruehererGleicherKennung(const QLockFile& sperre, const std::string& sperrPfad) {
    qint64 prozess = 0;
    QString rechner;
    QString programm;
    return sperre.getLockInfo(&prozess, &rechner, &programm) &&
           prozess == QCoreApplication::applicationPid() && rechner == Rechnername() &&
           !EigeneSperren().contains(sperrPfad);
}

} // namespace

std::string SperrPfad(const std::string& iniPfad) {
    return iniPfad + ".lock";
}

Dateisperre::Dateisperre(const std::string& iniPfad) : m_iniPfad(iniPfad) {}

Dateisperre::~Dateisperre() {
    if (Gesperrt()) {
        EigeneSperren().erase(SperrPfad(m_iniPfad));
    }
}

Sperrergebnis Dateisperre::Sperren() {
    if (Gesperrt()) {
        return Sperrergebnis::Gesperrt;
    }
    const std::string ordner = OrdnerAus(m_iniPfad);
    if (!QFileInfo(QString::fromStdString(ordner.empty() ? "." : ordner)).isDir()) {
        return Sperrergebnis::OrdnerFehlt;
    }
    const std::string sperrPfad = SperrPfad(m_iniPfad);
    m_sperre = std::make_unique<QLockFile>(QString::fromStdString(sperrPfad));
    // The window holds the lock for hours: only a dead owner makes it stale, never its age.
    m_sperre->setStaleLockTime(0);
    if (m_sperre->tryLock(0) ||
        (m_sperre->error() == QLockFile::LockFailedError &&
         (UnlesbarUndAlt(*m_sperre) || VonFruehererGleicherKennung(*m_sperre, sperrPfad)) &&
         m_sperre->removeStaleLockFile() && m_sperre->tryLock(0))) {
        EigeneSperren().insert(sperrPfad);
        return Sperrergebnis::Gesperrt;
    }
    const bool belegt = m_sperre->error() == QLockFile::LockFailedError;
    m_sperre.reset();
    return belegt ? Sperrergebnis::BereitsGeoeffnet : Sperrergebnis::NichtMoeglich;
}

bool Dateisperre::Gesperrt() const {
    return m_sperre != nullptr && m_sperre->isLocked();
}

} // namespace kapsolin

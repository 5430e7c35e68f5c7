#include "Dateisperre.h"

#include "Datenpfad.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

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

} // namespace

std::string SperrPfad(const std::string& iniPfad) {
    return iniPfad + ".lock";
}

Dateisperre::Dateisperre(const std::string& iniPfad) : m_iniPfad(iniPfad) {}

Dateisperre::~Dateisperre() = default;

Sperrergebnis Dateisperre::Sperren() {
    if (Gesperrt()) {
        return Sperrergebnis::Gesperrt;
    }
    const std::string ordner = OrdnerAus(m_iniPfad);
    if (!QFileInfo(QString::fromStdString(ordner.empty() ? "." : ordner)).isDir()) {
        return Sperrergebnis::OrdnerFehlt;
    }
    m_sperre = std::make_unique<QLockFile>(QString::fromStdString(SperrPfad(m_iniPfad)));
    // The window holds the lock for hours: only a dead owner makes it stale, never its age.
    m_sperre->setStaleLockTime(0);
    if (m_sperre->tryLock(0)) {
        return Sperrergebnis::Gesperrt;
    }
    if (m_sperre->error() == QLockFile::LockFailedError && UnlesbarUndAlt(*m_sperre) &&
        m_sperre->removeStaleLockFile() && m_sperre->tryLock(0)) {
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

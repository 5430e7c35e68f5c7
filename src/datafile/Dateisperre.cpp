#include "Dateisperre.h"

#include "Dateisystem.h"
#include "Datenpfad.h"
#include "Rechnername.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cstdlib>
#include <set>
#include <utility>

namespace kapsolin {

namespace {

// A lock file whose content cannot be read was cut short while it was made, by a power cut for
// example; one that young may still be being written by the process that holds it. A date further
// ahead than that says nothing about its age (a clock set back since).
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
    return datei.exists() && std::abs(alter) > UnlesbarVeraltetNachSekunden;
}

// The lock files this process holds, through any of its locks.
std::set<std::string>& EigeneSperren() {
    static std::set<std::string> pfade;
    return pfade;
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

bool Zurueckgelassen(const QLockFile& sperre, const std::string& sperrPfad) {
    return UnlesbarUndAlt(sperre) || VonFruehererGleicherKennung(sperre, sperrPfad);
}

// The guard Qt's lock takes while it removes a stale lock file.
std::string WachenPfad(const std::string& sperrPfad) {
    return sperrPfad + ".rmlock";
}

// Takes a lock file that was left behind. Two starting programs may both find it so: only the one
// that holds "<lock>.rmlock", the guard Qt's own removal of stale locks takes, looks again,
// removes it and makes its own; the other cannot then remove the new lock in its place.
bool ZurueckgelassenUebernehmen(QLockFile& sperre, const std::string& sperrPfad) {
    if (!Zurueckgelassen(sperre, sperrPfad)) {
        return false;
    }
    QLockFile wache(QString::fromStdString(WachenPfad(sperrPfad)));
    return wache.tryLock(0) && Zurueckgelassen(sperre, sperrPfad) && sperre.removeStaleLockFile() &&
           sperre.tryLock(0);
}

// What Qt writes into its lock files, so that other starts and Qt judge a lock made here as one of
// its own: the process, the program and the machine, and where the system tells them the machine's
// and the boot's ids.
QByteArray Vermerk() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + Programmname().toUtf8() +
           '\n' + Rechnername().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

// Only a regular file can be a lock. Anything else under its name is looked at, never opened: a
// pipe would block the reading.
bool KeinVermerk(const QString& sperrPfad) {
    const QFileInfo info(sperrPfad);
    return info.isSymLink() || (info.exists() && !info.isFile());
}

} // namespace

std::string SperrPfad(const std::string& iniPfad) {
    std::string ziel = iniPfad;
    // A link the save refuses to follow is never written through: its name keeps the lock.
    if (!LinkZiel(ziel).Erledigt()) {
        ziel = iniPfad;
    }
    return ziel + ".lock";
}

Dateisperre::Dateisperre(const std::string& iniPfad, bool ordnerAnlegen)
    : m_iniPfad(iniPfad), m_ordnerAnlegen(ordnerAnlegen) {}

Dateisperre::~Dateisperre() {
    if (Gesperrt()) {
        EigeneSperren().erase(m_sperrPfad);
    }
    if (m_neu.Offen()) {
        SperrdateiEntfernen(std::move(m_neu), m_sperrPfad);
    }
}

Sperrergebnis Dateisperre::Sperren() {
    if (Gesperrt()) {
        return Sperrergebnis::Gesperrt;
    }
    m_sperrPfad = SperrPfad(m_iniPfad);
    m_hindernis.clear();
    const std::string ordner = OrdnerAus(m_sperrPfad);
    const QFileInfo ordnerInfo(QString::fromStdString(ordner.empty() ? "." : ordner));
    if (!ordnerInfo.isDir()) {
        if (!m_ordnerAnlegen) {
            return Sperrergebnis::OrdnerFehlt;
        }
        OrdnerAnlegen(ordner);
        if (!QFileInfo(ordnerInfo.filePath()).isDir()) {
            return Sperrergebnis::NichtMoeglich;
        }
    }
    const std::string& sperrPfad = m_sperrPfad;
    if (KeinVermerk(QString::fromStdString(sperrPfad))) {
        m_hindernis = sperrPfad;
        return Sperrergebnis::KeinSperrvermerk;
    }
    if (NeuAnlegen()) {
        EigeneSperren().insert(sperrPfad);
        return Sperrergebnis::Gesperrt;
    }
    // There is a lock file: Qt's lock judges whether its owner lives. Where it finds the owner
    // gone, it reads the guard of the removal, as does the take-over below: a pipe there would
    // block them for ever.
    if (const std::string wache = WachenPfad(sperrPfad);
        KeinVermerk(QString::fromStdString(wache))) {
        m_hindernis = wache;
        return Sperrergebnis::KeinSperrvermerk;
    }
    m_sperre = std::make_unique<QLockFile>(QString::fromStdString(sperrPfad));
    // The window holds the lock for hours: only a dead owner makes it stale, never its age.
    m_sperre->setStaleLockTime(0);
    if (m_sperre->tryLock(0) || (m_sperre->error() == QLockFile::LockFailedError &&
                                 ZurueckgelassenUebernehmen(*m_sperre, sperrPfad))) {
        EigeneSperren().insert(sperrPfad);
        return Sperrergebnis::Gesperrt;
    }
    const bool belegt = m_sperre->error() == QLockFile::LockFailedError;
    m_sperre.reset();
    return belegt ? Sperrergebnis::BereitsGeoeffnet : Sperrergebnis::NichtMoeglich;
}

bool Dateisperre::Gesperrt() const {
    return m_neu.Offen() || (m_sperre != nullptr && m_sperre->isLocked());
}

// Where no lock file is there, the start makes its own, without Qt's wait for the disk. One cut
// short by a full disk is taken away again, for Qt's lock to report.
bool Dateisperre::NeuAnlegen() {
    Dateideskriptor datei = SperrdateiAnlegen(m_sperrPfad);
    if (!datei.Offen()) {
        return false;
    }
    if (!AllesSchreiben(datei.Griff(), Vermerk().toStdString())) {
        SperrdateiEntfernen(std::move(datei), m_sperrPfad);
        return false;
    }
    m_neu = std::move(datei);
    return true;
}

} // namespace kapsolin

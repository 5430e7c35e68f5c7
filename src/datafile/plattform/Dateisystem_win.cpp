#include "Dateisystem.h"
#include "Pfad_win.h"
#include "Systemaufrufe.h"

#include <aclapi.h>
#include <windows.h>

namespace kapsolin {

namespace {

// Opens with the path converted to UTF-16; an invalid UTF-8 path is an invalid name.
HANDLE Oeffnen(const std::string& pfad, DWORD zugriff, DWORD teilen, DWORD art, DWORD flags) {
    const auto breit = BreiterPfad(pfad);
    if (!breit) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(breit->c_str(), zugriff, teilen, nullptr, art, flags, nullptr);
}

// Others may go on reading and writing a file this program reads; the replace needs it
// deletable.
constexpr DWORD AllesTeilen = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file's DACL as its security descriptor, or nothing where it cannot be read.
std::vector<unsigned char> SicherheitLesen(HANDLE datei) {
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    if (GetSecurityInfo(datei, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                        nullptr, &beschreibung) != ERROR_SUCCESS) {
        return {};
    }
    const auto* anfang = static_cast<const unsigned char*>(beschreibung);
    std::vector<unsigned char> kopie(anfang, anfang + GetSecurityDescriptorLength(beschreibung));
    LocalFree(beschreibung);
    return kopie;
}

// Gives the new file the old one's DACL, protected from the folder's rights where the old one
// was. A volume without rights (FAT on a USB stick) and a file without a DACL have none to keep.
bool SicherheitUebertragen(HANDLE datei, const std::vector<unsigned char>& sicherheit) {
    // Where the volume cannot be asked, the rights are tried all the same.
    DWORD merkmale = 0;
    if (sicherheit.empty() || (GetVolumeInformationByHandleW(datei, nullptr, 0, nullptr, nullptr,
                                                             &merkmale, nullptr, 0) &&
                               (merkmale & FILE_PERSISTENT_ACLS) == 0)) {
        return true;
    }
    // Only read from: the calls below take it as non-const.
    const PSECURITY_DESCRIPTOR beschreibung = const_cast<unsigned char*>(sicherheit.data());
    BOOL vorhanden = FALSE;
    BOOL vorgegeben = FALSE;
    PACL dacl = nullptr;
    SECURITY_DESCRIPTOR_CONTROL steuerung = 0;
    DWORD version = 0;
    if (!GetSecurityDescriptorDacl(beschreibung, &vorhanden, &dacl, &vorgegeben) ||
        !GetSecurityDescriptorControl(beschreibung, &steuerung, &version)) {
        return false;
    }
    if (!vorhanden || dacl == nullptr) {
        return true;
    }
    // Unprotected, the entries inherited from the folder are derived anew, as the old file's were.
    const SECURITY_INFORMATION art =
        DACL_SECURITY_INFORMATION |
        ((steuerung & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                              : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD fehler = Aufrufe().RechteSetzen(datei, art, dacl);
    SetLastError(fehler);
    return fehler == ERROR_SUCCESS;
}

bool IstTrenner(char zeichen) {
    return zeichen == '/' || zeichen == '\\';
}

} // namespace

bool FehltDatei(int fehlernummer) {
    return fehlernummer == ERROR_FILE_NOT_FOUND || fehlernummer == ERROR_PATH_NOT_FOUND;
}

bool KeinZugriff(int fehlernummer) {
    return fehlernummer == ERROR_ACCESS_DENIED;
}

bool Unterbrochen(int) {
    return false;
}

bool Voruebergehend(int fehlernummer) {
    return fehlernummer == ERROR_SHARING_VIOLATION || fehlernummer == ERROR_LOCK_VIOLATION;
}

bool Schreibschutz(int fehlernummer) {
    return fehlernummer == ERROR_WRITE_PROTECT;
}

bool TauschenUnmoeglich(int fehlernummer) {
    return fehlernummer == ERROR_NOT_SUPPORTED || fehlernummer == ERROR_INVALID_FUNCTION;
}

bool AndersGesperrt(int fehlernummer) {
    return fehlernummer == ERROR_LOCK_VIOLATION;
}

int KeinPlatz() {
    return ERROR_DISK_FULL;
}

Dateideskriptor ZumLesenOeffnen(const std::string& pfad) {
    // A folder opens only with backup semantics; without, it would read as "no access". Opening
    // never waits: a busy pipe is refused at once.
    return Dateideskriptor(Oeffnen(pfad, GENERIC_READ, AllesTeilen, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS));
}

Dateideskriptor ZumSchreibenOeffnen(const std::string& pfad) {
    const auto breit = BreiterPfad(pfad);
    // The read-only attribute is the user's word that the file must not change, whatever the
    // rights would allow.
    const DWORD attribute =
        breit ? GetFileAttributesW(breit->c_str()) : static_cast<DWORD>(INVALID_FILE_ATTRIBUTES);
    if (attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_READONLY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return Dateideskriptor();
    }
    return Dateideskriptor(Oeffnen(pfad, GENERIC_READ | GENERIC_WRITE, AllesTeilen, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL));
}

bool Untersuchen(Dateigriff datei, Dateiinfo& info) {
    BY_HANDLE_FILE_INFORMATION daten{};
    if (!GetFileInformationByHandle(datei, &daten)) {
        // A pipe or a device has no such information.
        if (GetFileType(datei) != FILE_TYPE_UNKNOWN) {
            info.Art = Dateiart::Andere;
            return true;
        }
        return false;
    }
    if ((daten.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        info.Art = Dateiart::Ordner;
    } else {
        info.Art = GetFileType(datei) == FILE_TYPE_DISK ? Dateiart::Regulaer : Dateiart::Andere;
    }
    info.Attribute = daten.dwFileAttributes;
    if (info.Art == Dateiart::Regulaer) {
        info.Sicherheit = SicherheitLesen(datei);
    }
    info.Groesse = (static_cast<std::uint64_t>(daten.nFileSizeHigh) << 32) | daten.nFileSizeLow;
    return true;
}

bool UntersuchenPfad(const std::string& pfad, Dateiinfo& info) {
    const Dateideskriptor datei = ZumLesenOeffnen(pfad);
    if (!datei.Offen()) {
        // A file held open without sharing cannot be opened, but it is there and regular.
        if (GetLastError() == ERROR_SHARING_VIOLATION) {
            const auto breit = BreiterPfad(pfad);
            WIN32_FILE_ATTRIBUTE_DATA daten{};
            if (breit && GetFileAttributesExW(breit->c_str(), GetFileExInfoStandard, &daten)) {
                info.Art = (daten.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                               ? Dateiart::Ordner
                               : Dateiart::Regulaer;
                info.Groesse =
                    (static_cast<std::uint64_t>(daten.nFileSizeHigh) << 32) | daten.nFileSizeLow;
                return true;
            }
            SetLastError(ERROR_SHARING_VIOLATION);
        }
        return false;
    }
    return Untersuchen(datei.Griff(), info);
}

bool NurLesbar(const Dateiinfo& info) {
    return (info.Attribute & FILE_ATTRIBUTE_READONLY) != 0;
}

// Links on Windows are followed by the system itself, and only an administrator may make one.
bool DarfLinkFolgen(const std::string&) {
    return true;
}

DateiErgebnis LinkZiel(std::string&) {
    return {};
}

std::vector<std::string> OrdnerAnlegen(const std::string& ordner) {
    std::vector<std::string> angelegt;
    for (std::size_t pos = 1; pos < ordner.size(); ++pos) {
        if (!IstTrenner(ordner[pos]) || ordner[pos - 1] == ':') {
            continue;
        }
        const std::string teil = ordner.substr(0, pos);
        const auto breit = BreiterPfad(teil);
        // The new folder takes the rights of the one above: under %APPDATA% its owner's only.
        if (breit && CreateDirectoryW(breit->c_str(), nullptr)) {
            angelegt.push_back(teil);
        }
    }
    return angelegt;
}

// The replace writes through to the disk, the folder entry included.
int OrdnerAufDatentraeger(const std::string&) {
    return 0;
}

std::vector<std::string> DateienIm(const std::string& ordner) {
    std::vector<std::string> namen;
    const auto muster = BreiterPfad(ordner + "*");
    if (!muster) {
        return namen;
    }
    WIN32_FIND_DATAW eintrag{};
    const HANDLE suche = FindFirstFileW(muster->c_str(), &eintrag);
    if (suche == INVALID_HANDLE_VALUE) {
        return namen;
    }
    do {
        if ((eintrag.dwFileAttributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
            namen.push_back(Utf8Pfad(eintrag.cFileName));
        }
    } while (FindNextFileW(suche, &eintrag));
    FindClose(suche);
    return namen;
}

void DateiEntfernen(const std::string& pfad) {
    if (const auto breit = BreiterPfad(pfad)) {
        DeleteFileW(breit->c_str());
    }
}

Dateideskriptor TemporaereDateiAnlegen(std::string& name, std::size_t zufallsZeichen,
                                       Neurechte /*rechte: the folder's either way*/) {
    const std::string stamm = name;
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = MitZufallszeichen(stamm, zufallsZeichen);
        // CREATE_NEW never opens a file that is there already. Not shared for writing: nobody
        // else has business in it before the replace. Its owner may always set its rights.
        const HANDLE datei = Oeffnen(name, GENERIC_READ | GENERIC_WRITE | WRITE_DAC,
                                     FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        if (datei != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return Dateideskriptor(datei);
        }
    }
    return Dateideskriptor();
}

Dateideskriptor SperrdateiAnlegen(const std::string& pfad) {
    return Dateideskriptor(Oeffnen(pfad, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL));
}

// Not shared for deleting, the held file cannot be removed even by its holder.
void SperrdateiEntfernen(Dateideskriptor datei, const std::string& pfad) {
    datei.Schliessen();
    DateiEntfernen(pfad);
}

// A new file takes the folder's rights; one that replaces a file takes its attributes (hidden,
// archive, not indexed) and its DACL. The owner stays the saving user: only an administrator may
// give a file to someone else. A DACL that cannot be kept refuses the save, lest the new file be
// open to more people than the old one.
bool EigenschaftenUebernehmen(Dateigriff datei, const Dateiinfo* bisher) {
    if (bisher == nullptr) {
        return true;
    }
    FILE_BASIC_INFO basis{};
    if (!GetFileInformationByHandleEx(datei, FileBasicInfo, &basis, sizeof(basis))) {
        return false;
    }
    constexpr DWORD Uebernommen = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    basis.FileAttributes = (bisher->Attribute & Uebernommen) != 0 ? bisher->Attribute & Uebernommen
                                                                  : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(datei, FileBasicInfo, &basis, sizeof(basis)) != 0 &&
           SicherheitUebertragen(datei, bisher->Sicherheit);
}

} // namespace kapsolin

// The data file on Windows: UTF-16 paths, files other programs hold open, the read-only
// attribute, and Windows' errors through the seam.

#include "Dateisystem.h"
#include "Datendatei.h"
#include "Ersetzen_win.h"
#include "Fehlertabelle.h"
#include "Systemfehler.h"
#include "TestHilfen.h"
#include "Testdaten.h"

#include <aclapi.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sddl.h>
#include <thread>
#include <vector>
#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

using namespace kapsolin;
using namespace kapsolin::test;

namespace {

// Holds a file open the way an editor or a virus scanner may: by default nobody else may read,
// write or delete it while the handle lives; `teilen` lets others do some of it.
class OhneTeilenOffen {
public:
    explicit OhneTeilenOffen(const fs::path& pfad, DWORD teilen = 0)
        : m_griff(CreateFileW(pfad.c_str(), GENERIC_READ, teilen, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(m_griff, INVALID_HANDLE_VALUE) << GetLastError();
    }
    ~OhneTeilenOffen() { Loslassen(); }
    OhneTeilenOffen(const OhneTeilenOffen&) = delete;
    OhneTeilenOffen& operator=(const OhneTeilenOffen&) = delete;

    void Loslassen() {
        if (m_griff != INVALID_HANDLE_VALUE) {
            CloseHandle(m_griff);
            m_griff = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE m_griff;
};

TEST(WindowsDatenpfad, folderWithUmlautsIsWrittenAndRead) {
    const TestOrdner ordner;
    // "Jürgen\Medikamente": a narrow path would not find it.
    const fs::path unterordner = ordner.Pfad() / fs::path(u8"J\u00fcrgen") / "Medikamente";
    fs::create_directories(unterordner);
    const std::string pfad = Utf8(unterordner) + "\\Kapsolin.ini";

    ASSERT_TRUE(DatenSpeichern(pfad, Neu(), "03.02.2026").Erledigt());
    EXPECT_EQ(DateiLesen(unterordner / "Kapsolin.ini"), Dateiinhalt(Neu(), "03.02.2026"));
    GespeicherteWerte werte;
    ASSERT_TRUE(DatenLaden(pfad, werte).Erledigt());
    EXPECT_EQ(werte.Zeilen[1].Medikament, "Neu");
    EXPECT_EQ(werte.LetztesDatum, "03.02.2026");

    // The second save replaces an existing file, which a plain rename refuses on Windows.
    ASSERT_TRUE(DatenSpeichern(pfad, GespeicherteWerte{}, "04.02.2026").Erledigt());
    EXPECT_EQ(DateiLesen(unterordner / "Kapsolin.ini"), "LetztesDatum=04.02.2026\r\n");
    EXPECT_THAT(Bestand(unterordner), testing::ElementsAre(testing::Key("Kapsolin.ini")));
}

TEST(WindowsDatenpfad, programFolderIsTheFolderOfTheRunningProgram) {
    wchar_t programm[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, programm, MAX_PATH), 0u);
    EXPECT_EQ(ProgrammDatenordner() + "datafile_tests.exe", Utf8(fs::path(programm)));
    EXPECT_THAT(KonfigurationsDatenordner(), testing::EndsWith("\\Kapsolin\\"));
    // %APPDATA% itself is there; its Kapsolin folder comes with the first save.
    EXPECT_TRUE(fs::is_directory(AusUtf8(KonfigurationsDatenordner()).parent_path().parent_path()));
    // The roaming folder, whole: a tail alone would pass for the local one too.
    const wchar_t* const appdata = _wgetenv(L"APPDATA");
    ASSERT_NE(appdata, nullptr);
    EXPECT_EQ(IniPfadImOrdner(KonfigurationsDatenordner()),
              Utf8(fs::path(appdata)) + "\\Kapsolin\\Kapsolin.ini");
}

// Sets an environment variable of this process for the scope, then puts the old value back.
class UmgebungGesetzt {
public:
    UmgebungGesetzt(const wchar_t* name, const std::wstring& wert) : m_name(name) {
        const DWORD laenge = GetEnvironmentVariableW(name, nullptr, 0);
        if (laenge > 0) {
            m_alt.emplace(laenge, L'\0');
            m_alt->resize(GetEnvironmentVariableW(name, m_alt->data(), laenge));
        }
        EXPECT_TRUE(SetEnvironmentVariableW(name, wert.c_str())) << GetLastError();
    }
    ~UmgebungGesetzt() { SetEnvironmentVariableW(m_name, m_alt ? m_alt->c_str() : nullptr); }
    UmgebungGesetzt(const UmgebungGesetzt&) = delete;
    UmgebungGesetzt& operator=(const UmgebungGesetzt&) = delete;

private:
    const wchar_t* m_name;
    std::optional<std::wstring> m_alt;
};

fs::path Ohne(const fs::path& pfad) {
    std::wstring ohne = pfad.wstring();
    while (!ohne.empty() && (ohne.back() == L'\\' || ohne.back() == L'/')) {
        ohne.pop_back();
    }
    return ohne;
}

// A link to a folder. Wine makes none through Windows' own calls (CreateSymbolicLinkW reports
// success and makes nothing; reparse points it does not support), but follows a link of the Linux
// file system beneath as Windows follows its own: under Wine the test makes such a link.
void Verknuepfen(const fs::path& link, const fs::path& ziel) {
    using UnixStarten = LONG(__cdecl*)(char* const*, int);
    using UnixName = char*(__cdecl*)(const wchar_t*);
    const auto starten = reinterpret_cast<UnixStarten>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (starten != nullptr && unixName != nullptr) {
        std::string zielName = unixName(ziel.c_str());
        std::string linkName = unixName(link.c_str());
        std::string ln = "ln", s = "-s";
        char* const argumente[] = {ln.data(), s.data(), zielName.data(), linkName.data(), nullptr};
        ASSERT_EQ(starten(argumente, 1), 0);
    } else {
        ASSERT_TRUE(CreateSymbolicLinkW(link.c_str(), ziel.c_str(),
                                        SYMBOLIC_LINK_FLAG_DIRECTORY |
                                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
            << GetLastError();
    }
    ASSERT_TRUE(fs::is_directory(link)) << Utf8(link);
}

// Explorer runs a program opened inside a zip from a copy in the user's temporary folder. Whether
// a folder lies there is asked of the file system: any spelling of the same folder counts, and a
// link counts where it leads.
TEST(WindowsDatenpfad, aFolderInTheTemporaryFolderIsFoundHoweverItIsSpelled) {
    const fs::path temp = Ohne(fs::temp_directory_path());
    const TestOrdner drinnen(temp);
    const fs::path kopie = drinnen.Pfad() / L"Temp1_Kapsolin-1.1.0.0-win64.zip" / L"Kapsolin";
    const fs::path umlaute = drinnen.Pfad() / fs::path(u8"J\u00fcrgen Gro\u00df") / L"Kapsolin";
    fs::create_directories(kopie);
    fs::create_directories(umlaute);
    wchar_t kurz[MAX_PATH];
    ASSERT_GT(GetShortPathNameW(kopie.c_str(), kurz, MAX_PATH), 0u) << GetLastError();
    std::wstring gross = kopie.wstring();
    CharUpperW(gross.data());
    std::wstring schraeg = kopie.wstring();
    std::replace(schraeg.begin(), schraeg.end(), L'\\', L'/');

    const wchar_t* const appdata = _wgetenv(L"APPDATA");
    ASSERT_NE(appdata, nullptr);
    const TestOrdner draussen{fs::path(appdata)};
    // "…\Local\Temp-kapsolin-test": the temporary folder's name is only the start of its own.
    const TestOrdner geschwister(temp.parent_path());
    const fs::path nebenan = temp.wstring() + L"-" + geschwister.Pfad().filename().wstring();
    fs::create_directory(nebenan);
    Verknuepfen(draussen.Pfad() / L"zur Kopie", kopie);
    Verknuepfen(drinnen.Pfad() / L"nach draussen", draussen.Pfad());

    const struct {
        const char* fall;
        std::string ordner;
        bool imTemporaerenOrdner;
    } faelle[] = {
        {"the temporary folder itself", Utf8(temp), true},
        {"Explorer's copy of an opened zip", Utf8(kopie), true},
        {"with a closing separator", Utf8(kopie) + "\\", true},
        {"in capitals", Utf8(fs::path(gross)), true},
        {"with forward slashes", Utf8(fs::path(schraeg)), true},
        {"by its short name", Utf8(fs::path(kurz)), true},
        {"a name with umlauts", Utf8(umlaute), true},
        {"a link elsewhere that leads there", Utf8(draussen.Pfad() / L"zur Kopie"), true},
        {"a link there that leads elsewhere", Utf8(drinnen.Pfad() / L"nach draussen"), false},
        {"a folder whose name begins like it", Utf8(nebenan), false},
        {"the roaming profile", Utf8(draussen.Pfad()), false},
        {"the program's folder", ProgrammDatenordner(), false},
        {"a folder that is not there", Utf8(drinnen.Pfad() / L"fehlt"), false},
        {"no folder", "", false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string(fall.fall) + ": " + fall.ordner);
        EXPECT_EQ(ImTemporaerenOrdner(fall.ordner), fall.imTemporaerenOrdner);
    }
    fs::remove(nebenan);
}

// TMP and TEMP may name another folder; the profile's own temporary folder, where Explorer may
// still put its copies, counts all the same.
TEST(WindowsDatenpfad, theProfilesTemporaryFolderCountsWhereTmpNamesAnother) {
    wchar_t* lokal = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &lokal)));
    const fs::path profil = fs::path(lokal) / L"Temp";
    CoTaskMemFree(lokal);
    fs::create_directories(profil);
    const TestOrdner imProfil(profil);
    const wchar_t* const appdata = _wgetenv(L"APPDATA");
    ASSERT_NE(appdata, nullptr);
    const TestOrdner anderer{fs::path(appdata)};
    const TestOrdner daneben{fs::path(appdata)};
    const UmgebungGesetzt tmp(L"TMP", anderer.Pfad().wstring());
    const UmgebungGesetzt temp(L"TEMP", anderer.Pfad().wstring());
    ASSERT_EQ(Ohne(fs::temp_directory_path()), anderer.Pfad());

    EXPECT_TRUE(ImTemporaerenOrdner(Utf8(anderer.Pfad())));
    EXPECT_TRUE(ImTemporaerenOrdner(Utf8(imProfil.Pfad())));
    EXPECT_FALSE(ImTemporaerenOrdner(Utf8(daneben.Pfad())));
}

// A power cut cannot be made under the emulator: the replace must at least ask for the write
// through to the disk, and over the existing file.
TEST(WindowsErsetzen, replaceWritesThroughToTheDiskOverTheOldFile) {
    EXPECT_EQ(ErsetzenArt, static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

TEST(WindowsFehlergrund, errorsAUserMeetsHaveGermanWords) {
    const struct {
        DWORD fehler;
        const char* grund;
    } faelle[] = {
        {ERROR_ACCESS_DENIED, "Keine Berechtigung"},
        {ERROR_SHARING_VIOLATION, "Die Datei wird von einem anderen Programm benutzt"},
        {ERROR_LOCK_VIOLATION, "Ein anderes Programm hat die Datei gesperrt"},
        {ERROR_DISK_FULL, "Kein Platz mehr auf dem Datentr\xC3\xA4ger"},
        {ERROR_HANDLE_DISK_FULL, "Kein Platz mehr auf dem Datentr\xC3\xA4ger"},
        {ERROR_WRITE_PROTECT, "Der Datentr\xC3\xA4ger ist schreibgesch\xC3\xBCtzt"},
        {ERROR_PATH_NOT_FOUND, "Der Ordner ist nicht vorhanden"},
        {ERROR_FILE_NOT_FOUND, "Datei oder Ordner nicht vorhanden"},
        {ERROR_FILENAME_EXCED_RANGE, "Name zu lang"},
        {ERROR_BAD_NETPATH, "Die Netzwerkverbindung ist nicht mehr vorhanden"},
        {ERROR_NETNAME_DELETED, "Die Netzwerkverbindung ist nicht mehr vorhanden"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fehler);
        EXPECT_EQ(Fehlergrund(static_cast<int>(fall.fehler)), fall.grund);
    }
    // Anything else keeps the system's own words, without its line end.
    const std::string anderer = Fehlergrund(ERROR_INVALID_FUNCTION);
    EXPECT_FALSE(anderer.empty());
    EXPECT_THAT(anderer, testing::Not(testing::EndsWith("\n")));
}

// The file's DACL in the security descriptor language, protection flag included; empty where it
// cannot be read.
std::wstring Dacl(const fs::path& pfad) {
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    if (GetNamedSecurityInfoW(pfad.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &beschreibung) != ERROR_SUCCESS) {
        return {};
    }
    LPWSTR text = nullptr;
    std::wstring ergebnis;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
            beschreibung, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
        ergebnis = text;
        LocalFree(text);
    }
    LocalFree(beschreibung);
    return ergebnis;
}

// The SID of the user running the test, as text.
std::wstring NutzerSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    alignas(TOKEN_USER) unsigned char puffer[256]{};
    DWORD laenge = 0;
    LPWSTR text = nullptr;
    std::wstring ergebnis;
    if (GetTokenInformation(token, TokenUser, puffer, sizeof(puffer), &laenge) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(puffer)->User.Sid, &text)) {
        ergebnis = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return ergebnis;
}

bool DaclSetzen(const fs::path& pfad, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &beschreibung,
                                                              nullptr)) {
        return false;
    }
    BOOL vorhanden = FALSE;
    BOOL vorgegeben = FALSE;
    PACL dacl = nullptr;
    const bool gesetzt =
        GetSecurityDescriptorDacl(beschreibung, &vorhanden, &dacl, &vorgegeben) &&
        SetNamedSecurityInfoW(const_cast<wchar_t*>(pfad.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, dacl, nullptr) == ERROR_SUCCESS;
    LocalFree(beschreibung);
    return gesetzt;
}

class WindowsDatei : public testing::Test {
protected:
    void SetUp() override { DateiSchreiben(m_pfad, Alt); }

    TestOrdner m_ordner;
    fs::path m_pfad = m_ordner.Pfad() / "Kapsolin.ini";
};

TEST_F(WindowsDatei, readingFindsOnlyAMissingFileToBeNoData) {
    GespeicherteWerte werte = Vorbelegt();
    EXPECT_EQ(DatenLaden(m_ordner.Datei("fehlt.ini"), werte).Status, DateiStatus::NichtVorhanden);
    EXPECT_EQ(DatenLaden(m_ordner.Datei("fehlt\\Kapsolin.ini"), werte).Status,
              DateiStatus::NichtVorhanden);
    fs::create_directory(m_ordner.Pfad() / "Ordner.ini");
    const DateiErgebnis ordner = DatenLaden(m_ordner.Datei("Ordner.ini"), werte);
    EXPECT_EQ(ordner.Status, DateiStatus::Fehler);
    EXPECT_EQ(ordner.Grund, "Kapsolin.ini ist ein Ordner");
    EXPECT_EQ(werte, Vorbelegt());
}

TEST_F(WindowsDatei, fileHeldOpenWithoutSharingIsAReasonAndStaysAsItWas) {
    const auto vorher = Bestand(m_ordner.Pfad());
    DateiErgebnis gelesen;
    DateiErgebnis gespeichert;
    GespeicherteWerte werte = Vorbelegt();
    {
        const OhneTeilenOffen editor(m_pfad);
        gelesen = DatenLaden(Utf8(m_pfad), werte);
        gespeichert = DatenSpeichern(Utf8(m_pfad), Neu(), "03.02.2026");
    }
    EXPECT_EQ(gelesen.Status, DateiStatus::Fehler);
    EXPECT_EQ(gelesen.Grund, "Die Datei wird von einem anderen Programm benutzt");
    EXPECT_EQ(werte, Vorbelegt());
    EXPECT_EQ(gespeichert.Status, DateiStatus::Fehler);
    EXPECT_THAT(gespeichert.Grund,
                testing::EndsWith(": Die Datei wird von einem anderen Programm benutzt"));
    EXPECT_EQ(Bestand(m_ordner.Pfad()), vorher);
}

TEST_F(WindowsDatei, saveWaitsBrieflyForAProgramThatLetsGo) {
    OhneTeilenOffen scanner(m_pfad);
    std::thread loslassen([&scanner] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        scanner.Loslassen();
    });
    const DateiErgebnis ergebnis = DatenSpeichern(Utf8(m_pfad), Neu(), "03.02.2026");
    loslassen.join();
    EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
    EXPECT_EQ(DateiLesen(m_pfad), Dateiinhalt(Neu(), "03.02.2026"));
}

TEST_F(WindowsDatei, readOnlyAttributeRefusesTheSave) {
    ASSERT_TRUE(SetFileAttributesW(m_pfad.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto vorher = Bestand(m_ordner.Pfad());
    const DateiErgebnis ergebnis = DatenSpeichern(Utf8(m_pfad), Neu(), "03.02.2026");
    GespeicherteWerte werte;
    const DateiErgebnis gelesen = DatenLaden(Utf8(m_pfad), werte);
    const DWORD attribute = GetFileAttributesW(m_pfad.c_str());
    SetFileAttributesW(m_pfad.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Kapsolin.ini ist schreibgesch\xC3\xBCtzt");
    EXPECT_EQ(Bestand(m_ordner.Pfad()), vorher);
    EXPECT_NE(attribute & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(gelesen.Erledigt()) << gelesen.Grund;
    EXPECT_EQ(werte.Zeilen[0].Vorrat, "42");
}

TEST_F(WindowsDatei, replacedFileKeepsItsAttributes) {
    ASSERT_TRUE(SetFileAttributesW(m_pfad.c_str(), FILE_ATTRIBUTE_HIDDEN));
    const DateiErgebnis ergebnis = DatenSpeichern(Utf8(m_pfad), Neu(), "03.02.2026");
    EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
    EXPECT_NE(GetFileAttributesW(m_pfad.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(DateiLesen(m_pfad), Dateiinhalt(Neu(), "03.02.2026"));
    SetFileAttributesW(m_pfad.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsDatei, replacedFileKeepsItsOwnRights) {
    // Everyone on this computer may keep the stock up to date, whatever the folder grants. Wine
    // keeps no ACL of its own but maps it to the file's mode: what it reads back is that mapping,
    // which still tells these rights from those a new file in the folder gets (and cannot show
    // an owner-only file, which maps to the same mode as a new one).
    ASSERT_TRUE(DaclSetzen(m_pfad, (L"D:P(A;;FA;;;" + NutzerSid() + L")(A;;FA;;;WD)").c_str()));
    const std::wstring vorher = Dacl(m_pfad);
    const fs::path frisch = m_ordner.Pfad() / "frisch.ini";
    DateiSchreiben(frisch, Alt);
    ASSERT_NE(vorher, Dacl(frisch));
    fs::remove(frisch);
    const DateiErgebnis ergebnis = DatenSpeichern(Utf8(m_pfad), Neu(), "03.02.2026");
    EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
    EXPECT_EQ(DateiLesen(m_pfad), Dateiinhalt(Neu(), "03.02.2026"));
    EXPECT_EQ(Dacl(m_pfad), vorher);
}

TEST_F(WindowsDatei, failingStepsLeaveTheOldFileAndNoStrayFile) {
    const Fehlerfall faelle[] = {
        {"disk full", SchreibenBricht(30, ERROR_DISK_FULL),
         "Schreibfehler: Kein Platz mehr auf dem Datentr\xC3\xA4ger"},
        {"flush fails on a write-protected medium", FlushBricht(1, ERROR_WRITE_PROTECT),
         "Die Datei kann nicht auf den Datentr\xC3\xA4ger geschrieben werden: Der "
         "Datentr\xC3\xA4ger ist schreibgesch\xC3\xBCtzt"},
        {"replace refused", UmbenennenBricht(ERROR_ACCESS_DENIED),
         "Die Datei kann nicht ersetzt werden: Keine Berechtigung"},
        {"replace meets a program that does not let go", UmbenennenBricht(ERROR_SHARING_VIOLATION),
         "Die Datei kann nicht ersetzt werden: Die Datei wird von einem anderen Programm benutzt"},
        {"network share gone", SchreibenBricht(0, ERROR_NETNAME_DELETED),
         "Schreibfehler: Die Netzwerkverbindung ist nicht mehr vorhanden"},
    };
    FehlschlaegeLassenAllesWieEsWar(Utf8(m_pfad), faelle, Neu(), "03.02.2026");
}

// A file in use (ERROR_SHARING_VIOLATION) or one with a range locked by a scanner
// (ERROR_LOCK_VIOLATION) is waited out, by the plain rename and by the swap. Wine holds no
// byte-range lock against another handle's reads, writes or renames, so that error comes through
// the seam, as the other one does here.
TEST_F(WindowsDatei, replaceIsTriedAgainWhileAnotherProgramHoldsTheFile) {
    const struct {
        const char* name;
        DWORD fehler;
        bool tauschen; // with the state read before, so that the files are swapped
    } faelle[] = {
        {"in use, renamed", ERROR_SHARING_VIOLATION, false},
        {"a range locked, renamed", ERROR_LOCK_VIOLATION, false},
        {"in use, swapped", ERROR_SHARING_VIOLATION, true},
        {"a range locked, swapped", ERROR_LOCK_VIOLATION, true},
    };
    using Ersetzen = std::function<int(const char*, const char*)>;
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Dateistand stand;
        ASSERT_NO_FATAL_FAILURE(AnlegenUndLaden(Utf8(m_pfad), Alt, stand));
        Systemaufrufe aufrufe = EchteAufrufe();
        auto versuche = std::make_shared<int>(0);
        const auto belegt = [versuche, fehler = fall.fehler](Ersetzen echt) -> Ersetzen {
            return [versuche, fehler, echt](const char* von, const char* nach) {
                if (++*versuche <= 3) {
                    FehlerSetzen(static_cast<int>(fehler));
                    return -1;
                }
                return echt(von, nach);
            };
        };
        aufrufe.Umbenennen = belegt(aufrufe.Umbenennen);
        aufrufe.Tauschen = belegt(aufrufe.Tauschen);
        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt gehalten(aufrufe);
            ergebnis = DatenSpeichern(Utf8(m_pfad), Neu(), "03.02.2026", false,
                                      fall.tauschen ? &stand : nullptr);
        }
        EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
        EXPECT_EQ(*versuche, 4);
        EXPECT_EQ(DateiLesen(m_pfad), Dateiinhalt(Neu(), "03.02.2026"));
        EXPECT_THAT(Bestand(m_ordner.Pfad()), testing::ElementsAre(testing::Key("Kapsolin.ini")));
    }
}

// A volume that cannot swap two files (FAT, where the portable program often lives) answers
// ERROR_NOT_SUPPORTED or ERROR_INVALID_FUNCTION: either way the plain rename follows. Wine's hard
// links fail with neither on any volume it reaches, so the swap fails at the seam.
TEST_F(WindowsDatei, volumeThatCannotSwapGetsThePlainRename) {
    for (const DWORD fehler : {DWORD{ERROR_NOT_SUPPORTED}, DWORD{ERROR_INVALID_FUNCTION}}) {
        SCOPED_TRACE(fehler);
        Dateistand stand;
        ASSERT_NO_FATAL_FAILURE(AnlegenUndLaden(Utf8(m_pfad), Alt, stand));
        DateiErgebnis ergebnis;
        {
            const AufrufeErsetzt ohneTauschen(TauschenBricht(static_cast<int>(fehler)));
            ergebnis = DatenSpeichern(Utf8(m_pfad), Neu(), "03.02.2026", false, &stand);
        }
        EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
        EXPECT_EQ(DateiLesen(m_pfad), Dateiinhalt(Neu(), "03.02.2026"));
        EXPECT_THAT(Bestand(m_ordner.Pfad()), testing::ElementsAre(testing::Key("Kapsolin.ini")));
    }
}

// A program that holds the file without letting it be deleted blocks the swap's replace, and the
// removal of a second name of that file too: the save waits until it lets go, and leaves no
// second name behind.
TEST_F(WindowsDatei, swapWaitsForAProgramThatHoldsTheFileWithoutLettingItBeDeleted) {
    Dateistand stand;
    ASSERT_NO_FATAL_FAILURE(AnlegenUndLaden(Utf8(m_pfad), Alt, stand));
    OhneTeilenOffen scanner(m_pfad, FILE_SHARE_READ | FILE_SHARE_WRITE);
    std::thread loslassen([&scanner] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        scanner.Loslassen();
    });
    const DateiErgebnis ergebnis = DatenSpeichern(Utf8(m_pfad), Neu(), "03.02.2026", false, &stand);
    loslassen.join();
    EXPECT_TRUE(ergebnis.Erledigt()) << ergebnis.Grund;
    EXPECT_EQ(DateiLesen(m_pfad), Dateiinhalt(Neu(), "03.02.2026"));
    EXPECT_THAT(Bestand(m_ordner.Pfad()), testing::ElementsAre(testing::Key("Kapsolin.ini")));
}

TEST_F(WindowsDatei, readFailureOfANetworkShareIsAReason) {
    const AufrufeErsetzt weg(LesenBricht(20, ERROR_NETNAME_DELETED));
    GespeicherteWerte werte = Vorbelegt();
    const DateiErgebnis ergebnis = DatenLaden(Utf8(m_pfad), werte);
    EXPECT_EQ(ergebnis.Status, DateiStatus::Fehler);
    EXPECT_EQ(ergebnis.Grund, "Die Netzwerkverbindung ist nicht mehr vorhanden");
}

// The swap on its own, through the real calls. Its second name of the target is `von`'s with the
// last character changed; one left behind would make every later swap fail.
class WindowsTauschen : public testing::Test {
protected:
    void Anlegen() {
        DateiSchreiben(m_ziel, "alt");
        DateiSchreiben(m_von, "neu");
        fs::remove(m_zwischen);
    }

    int Tauschen() { return EchteAufrufe().Tauschen(Utf8(m_von).c_str(), Utf8(m_ziel).c_str()); }

    void ErwarteGetauscht() {
        EXPECT_EQ(DateiLesen(m_ziel), "neu");
        EXPECT_EQ(DateiLesen(m_von), "alt");
        EXPECT_FALSE(fs::exists(m_zwischen));
    }

    TestOrdner m_ordner;
    fs::path m_ziel = m_ordner.Pfad() / "Kapsolin.ini";
    fs::path m_von = m_ordner.Pfad() / "Kapsolin.ini.wird-gespeichert-AbCdEf";
    fs::path m_zwischen = m_ordner.Pfad() / "Kapsolin.ini.wird-gespeichert-AbCdE0";
};

// Where another program stands in the way, the swap fails with an error the writer waits out,
// and the next try after it let go swaps and leaves no second name.
TEST_F(WindowsTauschen, whatAnotherProgramHoldsIsWaitedOutAndNoSecondNameStays) {
    const struct {
        const char* name;
        bool zwischenDa; // left by a try before
        const fs::path* gehalten;
        DWORD fehler; // ERROR_SUCCESS: swaps at once
    } faelle[] = {
        {"nothing in the way", false, nullptr, ERROR_SUCCESS},
        {"a second name left by a try before", true, nullptr, ERROR_SUCCESS},
        {"that second name held, not to be deleted", true, &m_zwischen, ERROR_SHARING_VIOLATION},
        {"the target held, not to be deleted", false, &m_ziel, ERROR_SHARING_VIOLATION},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Anlegen();
        if (fall.zwischenDa) {
            ASSERT_TRUE(CreateHardLinkW(m_zwischen.c_str(), m_ziel.c_str(), nullptr));
        }
        std::optional<OhneTeilenOffen> anderer;
        if (fall.gehalten != nullptr) {
            anderer.emplace(*fall.gehalten, FILE_SHARE_READ | FILE_SHARE_WRITE);
        }
        const int ergebnis = Tauschen();
        const DWORD fehler = GetLastError();
        anderer.reset();
        if (fall.fehler == ERROR_SUCCESS) {
            EXPECT_EQ(ergebnis, 0) << fehler;
        } else {
            ASSERT_EQ(ergebnis, -1);
            EXPECT_EQ(fehler, fall.fehler);
            EXPECT_TRUE(Voruebergehend(static_cast<int>(fehler)));
            EXPECT_EQ(DateiLesen(m_ziel), "alt");
            EXPECT_EQ(DateiLesen(m_von), "neu");
            EXPECT_EQ(Tauschen(), 0) << GetLastError();
        }
        ErwarteGetauscht();
    }
}

// Wine replaces no file another program holds open, even one it lets be deleted: there the
// replace step fails after the second name was made, and that name goes with the failure.
TEST_F(WindowsTauschen, aFailedReplaceStepRemovesTheSecondName) {
    Anlegen();
    OhneTeilenOffen anderer(m_ziel, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    const int ergebnis = Tauschen();
    anderer.Loslassen();
    EXPECT_FALSE(fs::exists(m_zwischen));
    if (ergebnis != 0) {
        EXPECT_EQ(DateiLesen(m_ziel), "alt");
        EXPECT_EQ(DateiLesen(m_von), "neu");
        ASSERT_EQ(Tauschen(), 0) << GetLastError();
    }
    ErwarteGetauscht();
}

// A device or a pipe in the file's place is no data file: reading and saving name it and touch
// nothing. Wine opens both through the real calls, and GetFileInformationByHandle refuses either
// handle, so the type is taken from GetFileType.
TEST(WindowsKeineDatei, deviceOrPipeInTheFilesPlaceIsNoNormalFile) {
    const fs::path rohr = L"\\\\.\\pipe\\kapsolin-test-" + std::to_wstring(GetCurrentProcessId());
    // An instance for each open: the reader's and the save's.
    std::vector<HANDLE> instanzen;
    for (int i = 0; i < 2; ++i) {
        instanzen.push_back(CreateNamedPipeW(rohr.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                             PIPE_UNLIMITED_INSTANCES, 64, 64, 0, nullptr));
        ASSERT_NE(instanzen.back(), INVALID_HANDLE_VALUE) << GetLastError();
    }
    const struct {
        const char* name;
        std::string pfad;
    } faelle[] = {
        {"the null device", "NUL"},
        {"a named pipe", Utf8(rohr)},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        GespeicherteWerte werte = Vorbelegt();
        const DateiErgebnis gelesen = DatenLaden(fall.pfad, werte);
        EXPECT_EQ(gelesen.Status, DateiStatus::Fehler);
        EXPECT_EQ(gelesen.Grund, "Kapsolin.ini ist keine normale Datei");
        EXPECT_EQ(werte, Vorbelegt());
        const DateiErgebnis gespeichert = DatenSpeichern(fall.pfad, Neu(), "03.02.2026");
        EXPECT_EQ(gespeichert.Status, DateiStatus::Fehler);
        EXPECT_EQ(gespeichert.Grund,
                  "Die Datei kann nicht angelegt werden: Kapsolin.ini ist keine normale Datei");
    }
    for (const HANDLE instanz : instanzen) {
        CloseHandle(instanz);
    }
}

// Wine keeps no DACL flags of its own, so the protection is checked where the save sets it: a DACL
// protected from the folder's rights stays protected, an unprotected one inherits anew.
TEST(WindowsRechte, dacLsProtectionFromTheFolderIsKept) {
    const struct {
        const wchar_t* sddl;
        DWORD art;
    } faelle[] = {
        {L"D:P(A;;FA;;;WD)", PROTECTED_DACL_SECURITY_INFORMATION},
        {L"D:(A;;FA;;;WD)", UNPROTECTED_DACL_SECURITY_INFORMATION},
    };
    const TestOrdner ordner;
    const fs::path pfad = ordner.Pfad() / "neu.ini";
    DateiSchreiben(pfad, Alt);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(Utf8(fs::path(fall.sddl)));
        PSECURITY_DESCRIPTOR beschreibung = nullptr;
        ULONG laenge = 0;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(fall.sddl, SDDL_REVISION_1,
                                                                         &beschreibung, &laenge));
        Dateiinfo bisher;
        bisher.Art = Dateiart::Regulaer;
        const auto* anfang = static_cast<const unsigned char*>(beschreibung);
        bisher.Sicherheit.assign(anfang, anfang + laenge);
        LocalFree(beschreibung);

        Systemaufrufe aufrufe = EchteAufrufe();
        auto gesetzt = std::make_shared<std::vector<unsigned long>>();
        aufrufe.RechteSetzen = [gesetzt, echt = aufrufe.RechteSetzen](
                                   Dateigriff datei, unsigned long art, void* dacl) {
            gesetzt->push_back(art);
            return echt(datei, art, dacl);
        };
        const HANDLE datei = CreateFileW(pfad.c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC, 0,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(datei, INVALID_HANDLE_VALUE);
        bool uebernommen = false;
        {
            const AufrufeErsetzt aufzeichnen(aufrufe);
            uebernommen = EigenschaftenUebernehmen(datei, &bisher);
        }
        CloseHandle(datei);
        EXPECT_TRUE(uebernommen) << GetLastError();
        ASSERT_EQ(gesetzt->size(), 1u);
        EXPECT_EQ(gesetzt->front(), DACL_SECURITY_INFORMATION | fall.art);
    }
}

} // namespace

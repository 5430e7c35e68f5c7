#pragma once

#include "Datendatei.h"
#include "GespeicherteWerte.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kapsolin {

// Readable failure messages: gtest would otherwise dump the raw bytes of the struct.
inline void PrintTo(const GespeicherteWerte& werte, std::ostream* aus) {
    *aus << "{LetztesDatum=" << testing::PrintToString(werte.LetztesDatum);
    for (int i = 0; i < AnzahlZeilen; ++i) {
        const GespeicherteZeile& zeile = werte.Zeilen[i];
        *aus << ", " << i + 1 << ": " << testing::PrintToString(zeile.Medikament) << " "
             << testing::PrintToString(zeile.Einnahme) << " "
             << testing::PrintToString(zeile.Vorrat);
    }
    *aus << "}";
}

} // namespace kapsolin

namespace kapsolin::test {

namespace fs = std::filesystem;

// A UTF-8 path as the system's path: on Windows a path made from a narrow string would be read in
// the ANSI code page.
inline fs::path AusUtf8(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8(const fs::path& pfad) {
    const std::u8string text = pfad.u8string();
    return {text.begin(), text.end()};
}

// A fresh folder per test, removed with everything in it afterwards.
class TestOrdner {
public:
    explicit TestOrdner(const fs::path& basis = fs::temp_directory_path()) {
#ifdef _WIN32
        // No mkdtemp: a random name, made only where nothing is yet.
        std::random_device zufall;
        for (int versuch = 0; versuch < 100 && m_pfad.empty(); ++versuch) {
            const fs::path kandidat = basis / ("kapsolin-test-" + std::to_string(zufall()));
            std::error_code fehler;
            if (fs::create_directory(kandidat, fehler)) {
                m_pfad = kandidat;
            }
        }
        if (m_pfad.empty()) {
            ADD_FAILURE() << "no test folder in " << basis;
        }
#else
        std::string muster = Utf8(basis / "kapsolin-test-XXXXXX");
        if (mkdtemp(muster.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << muster;
        }
        m_pfad = muster;
#endif
    }
    ~TestOrdner() {
        std::error_code ignoriert;
        fs::remove_all(m_pfad, ignoriert);
    }
    TestOrdner(const TestOrdner&) = delete;
    TestOrdner& operator=(const TestOrdner&) = delete;

    const fs::path& Pfad() const {
        return m_pfad;
    }
    std::string Datei(const std::string& name) const {
        return Utf8(m_pfad / name);
    }

private:
    fs::path m_pfad;
};

inline void DateiSchreiben(const fs::path& pfad, const std::string& inhalt) {
    std::ofstream datei(pfad, std::ios::binary | std::ios::trunc);
    datei.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    ASSERT_TRUE(datei.good()) << "could not write " << pfad;
}

inline std::string DateiLesen(const fs::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

inline std::string DateiLesen(const std::string& utf8) {
    return DateiLesen(AusUtf8(utf8));
}

// The bytes of a file; for a file too large to hold (a sparse one of gigabytes), what any write
// or replacement would change: inode, size, blocks, modification and change times.
inline std::string DateiAbdruck(const fs::path& pfad) {
#ifdef _WIN32
    return DateiLesen(pfad);
#else
    constexpr off_t GanzGelesen = 16 * 1024 * 1024;
    struct stat info {};
    if (::stat(pfad.c_str(), &info) != 0 || info.st_size <= GanzGelesen) {
        return DateiLesen(pfad);
    }
    return "<" + std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
           std::to_string(info.st_blocks) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ctim.tv_sec) + "." +
           std::to_string(info.st_ctim.tv_nsec) + ">";
#endif
}

// Everything below a folder: relative path -> file bytes, "<Ordner>" for a folder, the target of a
// link, "<Sonderdatei>" for anything else. Equal snapshots mean no file changed and none was added
// or left behind.
inline std::map<std::string, std::string> Bestand(const fs::path& ordner) {
    std::map<std::string, std::string> bestand;
    for (const fs::directory_entry& eintrag : fs::recursive_directory_iterator(ordner)) {
        // Lexically: fs::relative would resolve a link to its target's name.
        const std::string name = Utf8(eintrag.path().lexically_relative(ordner));
        if (eintrag.is_symlink()) {
            bestand[name] = "<Link " + Utf8(fs::read_symlink(eintrag.path())) + ">";
        } else if (eintrag.is_directory()) {
            bestand[name] = "<Ordner>";
        } else {
            // A pipe would block the reading.
            bestand[name] =
                eintrag.is_regular_file() ? DateiAbdruck(eintrag.path()) : "<Sonderdatei>";
        }
    }
    return bestand;
}

// Writes `inhalt` as the data file at the UTF-8 path and reads it as a window does, keeping in
// `stand` what a later save compares the file with.
inline void AnlegenUndLaden(const std::string& pfad, const std::string& inhalt, Dateistand& stand) {
    DateiSchreiben(AusUtf8(pfad), inhalt);
    GespeicherteWerte werte;
    ASSERT_TRUE(DatenLaden(pfad, werte, &stand).Erledigt());
}

// Every value distinct, so a value that lands in the wrong field shows.
inline GespeicherteWerte Vorbelegt() {
    GespeicherteWerte werte;
    werte.LetztesDatum = "alt-Datum";
    for (int i = 0; i < AnzahlZeilen; ++i) {
        const std::string nummer = std::to_string(i + 1);
        werte.Zeilen[i] = {"alt-Medikament" + nummer, "alt-Einnahme" + nummer,
                           "alt-Vorrat" + nummer};
    }
    return werte;
}

} // namespace kapsolin::test

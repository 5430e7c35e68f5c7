#include "Datenpfad.h"

#include <gtest/gtest.h>

using namespace kapsolin;

TEST(Datenpfad, dataFileLiesInTheProgramFolder) {
    const struct {
        std::string_view programmPfad;
        std::string_view iniPfad;
    } faelle[] = {
        {"/opt/k/kapsolin", "/opt/k/Kapsolin.ini"},
        {"kapsolin", "Kapsolin.ini"},
        {"", "Kapsolin.ini"},
        {"/kapsolin", "/Kapsolin.ini"},
        {"a/b/", "a/b/Kapsolin.ini"},
        {"/opt/k.d/kapsolin", "/opt/k.d/Kapsolin.ini"},
        {"/home/j\xC3\xBCrgen/kapsolin", "/home/j\xC3\xBCrgen/Kapsolin.ini"},
        {"./kapsolin", "./Kapsolin.ini"},
#ifdef _WIN32
        {"C:\\Programme\\Kapsolin\\kapsolin.exe", "C:\\Programme\\Kapsolin\\Kapsolin.ini"},
        {"C:kapsolin.exe", "C:Kapsolin.ini"},
        {"a/b\\kapsolin.exe", "a/b\\Kapsolin.ini"},
        {"a\\b/kapsolin.exe", "a\\b/Kapsolin.ini"},
#else
        // On POSIX a backslash and a colon are ordinary bytes of a name.
        {"a\\b", "Kapsolin.ini"},
        {"/opt/x:y\\kapsolin", "/opt/Kapsolin.ini"},
#endif
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.programmPfad);
        EXPECT_EQ(IniPfadImOrdner(OrdnerAus(fall.programmPfad)), fall.iniPfad);
    }
}

TEST(Datenpfad, folderGetsOneSeparatorBeforeTheName) {
    const struct {
        std::string_view ordner;
        std::string_view iniPfad;
    } faelle[] = {
        {"/tmp/a", "/tmp/a/Kapsolin.ini"},
        {"/tmp/a/", "/tmp/a/Kapsolin.ini"},
        {"", "Kapsolin.ini"},
        {"/", "/Kapsolin.ini"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.ordner);
        EXPECT_EQ(IniPfadImOrdner(fall.ordner), fall.iniPfad);
    }
}

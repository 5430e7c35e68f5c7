#include "Datendatei.h"

#include <gtest/gtest.h>

using namespace kapsolin;

TEST(IniPfadAus, keepsTheProgramFolderAndItsSeparator) {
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
        EXPECT_EQ(IniPfadAus(fall.programmPfad), fall.iniPfad);
    }
}

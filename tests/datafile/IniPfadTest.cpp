/*
 * Checks how the path of Kapsolin.ini is built in two steps: a program path is cut down to its
 * folder, then the file name is joined to that folder. Two tables cover the string handling, with
 * rows that differ by platform. The last test sends a folder taken from environment variables
 * through the same join, so it changes the process environment and must put it back.
 */
#include "Datenpfad.h"

#include <cstdlib>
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

// An empty folder must get no separator, or a relative name would turn into /Kapsolin.ini in the
// root.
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

#ifndef _WIN32
// The installed form, checked in every build: the folder name is the program's, capital K and all.
// Windows' folders are checked in WindowsDateiTest.
TEST(Datenpfad, installedFormLiesInTheUsersConfigurationFolder) {
    const char* const vorherKonfiguration = std::getenv("XDG_CONFIG_HOME");
    const char* const vorherHeim = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned; null becomes an
    // empty string because std::string cannot be built from it.
    const std::string alteKonfiguration = vorherKonfiguration ? vorherKonfiguration : "";
    const std::string altesHeim = vorherHeim ? vorherHeim : "";

    ::setenv("XDG_CONFIG_HOME", "/tmp/k\xC3\xBChl/konfiguration", 1);
    EXPECT_EQ(IniPfadImOrdner(KonfigurationsDatenordner()),
              "/tmp/k\xC3\xBChl/konfiguration/Kapsolin/Kapsolin.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/j\xC3\xBCrgen", 1);
    // Reached only with XDG_CONFIG_HOME unset, which otherwise wins over HOME.
    EXPECT_EQ(IniPfadImOrdner(KonfigurationsDatenordner()),
              "/home/j\xC3\xBCrgen/.config/Kapsolin/Kapsolin.ini");

    // The old pointer is only compared with null here, never read. The checks above are EXPECT,
    // not ASSERT, so a failure still gets this far.
    if (vorherKonfiguration != nullptr) {
        ::setenv("XDG_CONFIG_HOME", alteKonfiguration.c_str(), 1);
    }
    ::setenv("HOME", altesHeim.c_str(), 1);
}
#endif

# Runs inside cpack after the staging install: every file the package puts under /etc becomes a
# conffile, so dpkg keeps a user's changes to it across upgrades and removes it only on purge.
file(GLOB_RECURSE kapsolin_etc LIST_DIRECTORIES false
     RELATIVE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/etc/*")
if(kapsolin_etc)
    list(SORT kapsolin_etc)
    list(TRANSFORM kapsolin_etc PREPEND "/")
    list(JOIN kapsolin_etc "\n" kapsolin_zeilen)
    file(WRITE "${CPACK_KAPSOLIN_CONFFILES}" "${kapsolin_zeilen}\n")
    list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CPACK_KAPSOLIN_CONFFILES}")
endif()

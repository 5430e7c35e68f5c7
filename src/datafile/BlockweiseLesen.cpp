#include "BlockweiseLesen.h"

#include "Dateideskriptor.h"
#include "Systemaufrufe.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kapsolin {

namespace {

DateiErgebnis Fehlschlag(int fehlernummer) {
    return {DateiStatus::Fehler, Fehlergrund(fehlernummer)};
}

} // namespace

DateiErgebnis BlockweiseLesen(const std::string& pfad,
                              const std::function<bool(std::string_view)>& verarbeite) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer for ever.
    const Dateideskriptor datei(::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (datei.Nummer() < 0) {
        // Only a missing file (or a link to one) is no data yet; every other failure hides a
        // file that a save would destroy.
        return errno == ENOENT ? DateiErgebnis{DateiStatus::NichtVorhanden, Fehlergrund(ENOENT)}
                               : Fehlschlag(errno);
    }
    struct stat info {};
    if (::fstat(datei.Nummer(), &info) != 0) {
        return Fehlschlag(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return Fehlschlag(EISDIR);
    }
    // A device such as /dev/zero never ends.
    if (!S_ISREG(info.st_mode)) {
        return {DateiStatus::Fehler, KeineNormaleDatei()};
    }

    if (info.st_size > static_cast<off_t>(GroessteDatei)) {
        return {DateiStatus::Fehler, ZuGrossZumLesen()};
    }

    const auto puffer = std::make_unique_for_overwrite<char[]>(LeseBlockGroesse);
    std::size_t gesamt = 0;
    while (true) {
        const ssize_t gelesen = Aufrufe().Lesen(datei.Nummer(), puffer.get(), LeseBlockGroesse);
        if (gelesen < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fehlschlag(errno);
        }
        gesamt += static_cast<std::size_t>(gelesen);
        if (gesamt > GroessteDatei) {
            return {DateiStatus::Fehler, ZuGrossZumLesen()};
        }
        if (gelesen == 0 ||
            !verarbeite(std::string_view(puffer.get(), static_cast<std::size_t>(gelesen)))) {
            return {};
        }
    }
}

} // namespace kapsolin

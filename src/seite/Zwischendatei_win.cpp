#include "Dateisystem.h"
#include "Zwischendatei.h"

namespace kapsolin {

// A new file on Windows takes the folder's rights, which are the user's default.
Dateideskriptor NeueZwischendatei(std::string& name) {
    return TemporaereDateiAnlegen(name, 6);
}

} // namespace kapsolin

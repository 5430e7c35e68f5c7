#include "Zwischendatei.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string_view>

namespace kapsolin {

Dateideskriptor NeueZwischendatei(std::string& name) {
    static constexpr std::string_view Zeichen =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device quelle;
    std::uniform_int_distribution<std::size_t> wahl(0, Zeichen.size() - 1);
    const std::string stamm = name;
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = stamm;
        for (int i = 0; i < 6; ++i) {
            name += Zeichen[wahl(quelle)];
        }
        // 0666 as for any new file: the umask and a folder's default ACL then give the user's
        // rights, where mkstemp would give 0600.
        const int datei =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (datei >= 0 || errno != EEXIST) {
            return Dateideskriptor(datei);
        }
    }
    return Dateideskriptor();
}

} // namespace kapsolin

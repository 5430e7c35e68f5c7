#pragma once

#include "Dateideskriptor.h"

#include <string>

namespace kapsolin {

// A new file named `name` followed by six random letters and digits, opened for writing, with the
// rights any new file of the user gets where it is made; the whole name in `name`.
Dateideskriptor NeueZwischendatei(std::string& name);

} // namespace kapsolin

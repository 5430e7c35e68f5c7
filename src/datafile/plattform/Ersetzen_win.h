#pragma once

#include <windows.h>

namespace kapsolin {

// How the new file takes the old one's place: over the existing file, and written through to the
// disk, the folder's entry included, before the call returns; otherwise a power cut after a save
// reported as done could bring back the old list.
inline constexpr DWORD ErsetzenArt = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

} // namespace kapsolin

#pragma once
// Whether the mods folder is in step with the server: the one rule the window's run summary and
// packwell-sync's exit status both follow.
#include <filesystem>

#include "core/check/SyncLists.h"

namespace packwell {

// True when the check left no listed mod out (refused, held) and every mod it took from the
// manifest (ListedMods) is a file in versionModsDir now. Decided from the disk, since a run or a
// cleanup may have changed the folder since the check; the check's own lists, not the manifest
// file read again, which may have changed since.
bool EveryListedModInPlace(const SyncLists& lists, const std::filesystem::path& versionModsDir);

}  // namespace packwell

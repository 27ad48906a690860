#pragma once
// Whether the game folder is in step with the server after a run: decided from what lies on
// disk, since a run or a cleanup may have removed a listed mod (a name in both lists).
#include <filesystem>
#include <string>
#include <vector>

namespace packwell::cli {

// True when every mod the check took from the manifest (SyncLists::ListedMods) is a file in
// versionModsDir. The check's own list, not the manifest file read again: that file may have
// changed since, and names the check refused are not in it.
bool EveryListedModInPlace(const std::vector<std::string>& listedMods, const std::filesystem::path& versionModsDir);

}  // namespace packwell::cli

#pragma once
// What a folder holds. Windows' standard library lists the current folder instead when given a
// folder in the extended-length form, which a folder deeper than MAX_PATH needs.
#include <filesystem>
#include <vector>

namespace platform {

// Each entry but "." and ".." as the folder's path (in the form file calls take) joined with its
// name; none when the folder cannot be read.
std::vector<std::filesystem::path> FolderEntries(const std::filesystem::path& folder);

}  // namespace platform

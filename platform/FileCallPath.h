#pragma once
// The path to give a file call. On Windows a path of MAX_PATH characters or more is refused unless
// it is in the extended-length form; a game folder deep in a user's profile reaches that, and the
// standard library passes paths on as they are.
#include <filesystem>

namespace platform {

// On Windows a long path made absolute and extended ("\\?\C:\...", "\\?\UNC\..."); anything else,
// and every path elsewhere, as it is.
std::filesystem::path FileCallPath(const std::filesystem::path& path);

}  // namespace platform

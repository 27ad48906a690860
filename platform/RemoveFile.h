#pragma once
// Removing one file the player asked to have removed, and saying why when it stays.
#include <filesystem>

namespace platform {

enum class RemoveOutcome {
    Removed,
    Missing,  // nothing under that name (any more)
    Held,     // another program has it open (the game, on Windows)
    Denied,   // the system refuses: no right to the file or its folder
    Failed,   // anything else, a folder under the name included
};

// Removes the name (a link itself, never its target). A read-only file is removed all the same:
// the player chose it, and Windows would refuse it for that mark alone. When the removal still
// fails, the mark is put back, so a file that stays is as it was.
RemoveOutcome RemoveFile(const std::filesystem::path& path);

}  // namespace platform

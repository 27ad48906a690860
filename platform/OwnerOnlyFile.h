#pragma once
// A new file or folder only its owner may read: for a private key, which must never be left
// readable by other users of the machine nor take the place of an existing key, and for scratch
// space in the shared temporary folder.
#include <filesystem>
#include <string_view>

namespace platform {

enum class OwnerOnlyWrite {
    Written,
    Exists,  // something already has the name: nothing was touched
    Failed,  // could not be made or written; a part written is removed
};

// Creates `path` (never following a link, never replacing anything), readable and writable by the
// current user alone, writes `content` and flushes it to the disk.
OwnerOnlyWrite WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view content);

// A new folder in the system's temporary folder, named `prefix` and random characters no one can
// guess ahead, made in one step (never an existing folder or a link under that name) and open to
// the current user alone. Throws std::system_error when none can be made.
std::filesystem::path MakeOwnerOnlyTempFolder(std::string_view prefix);

}  // namespace platform

#pragma once
// A new file only its owner may read: for a private key, which must never be left readable by
// other users of the machine nor take the place of an existing key.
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

}  // namespace platform

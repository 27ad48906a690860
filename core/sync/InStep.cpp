#include "core/sync/InStep.h"

#include <system_error>

#include "platform/FileCallPath.h"
#include "platform/Utf8Path.h"

namespace fs = std::filesystem;

namespace packwell {

bool EveryListedModInPlace(const SyncLists& lists, const fs::path& versionModsDir) {
    if (lists.LeftOut()) return false;
    for (const auto& name : lists.ListedMods) {
        std::error_code ec;
        // The empty name gives the folder itself, which is no file: missing, as the check says.
        if (!fs::is_regular_file(platform::FileCallPath(versionModsDir / PathFromUtf8(name)), ec)) return false;
    }
    return true;
}

}  // namespace packwell

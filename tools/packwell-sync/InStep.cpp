#include "tools/packwell-sync/InStep.h"

#include <system_error>

#include "platform/Utf8Path.h"

namespace fs = std::filesystem;

namespace packwell::cli {

bool EveryListedModInPlace(const std::vector<std::string>& listedMods, const fs::path& versionModsDir) {
    for (const auto& name : listedMods) {
        std::error_code ec;
        // The empty name gives the folder itself, which is no file: missing, as the check says.
        if (!fs::is_regular_file(versionModsDir / PathFromUtf8(name), ec)) return false;
    }
    return true;
}

}  // namespace packwell::cli

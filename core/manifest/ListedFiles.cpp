/*
 * Decides whether a name is among the listed files. A match is either its Windows name key or the
 * identity of the file it reaches in the folder, so another spelling of the same file also counts.
 */
#include "core/manifest/ListedFiles.h"

#include "platform/Utf8Path.h"
#include "core/manifest/ModFileName.h"

namespace packwell {

ListedFiles::ListedFiles(const std::filesystem::path& folder, const std::vector<std::string>& listedNames,
                         std::set<platform::FileIdentity> files)
    : folder_(folder), files_(std::move(files)) {
    // Empty names and names that are not bare file names add no key.
    for (const auto& name : listedNames)
        if (!name.empty() && IsBareFileName(name)) keys_.insert(WindowsNameKey(name));
}

ListedFiles::ListedFiles(const std::filesystem::path& folder, const std::vector<std::string>& listedNames)
    : ListedFiles(folder, listedNames, {}) {
    // Identities are taken once, here; a listed name with no file behind it adds none.
    for (const auto& name : listedNames) {
        if (name.empty() || !IsBareFileName(name)) continue;
        if (const auto file = platform::IdentityOf(folder_ / PathFromUtf8(name))) files_.insert(*file);
    }
}

bool ListedFiles::Holds(const std::string& name) const {
    // The key test comes first and touches no file.
    if (keys_.contains(WindowsNameKey(name))) return true;
    if (name.empty() || !IsBareFileName(name)) return false;
    const auto file = platform::IdentityOf(folder_ / PathFromUtf8(name));
    return file && files_.contains(*file);
}

}  // namespace packwell

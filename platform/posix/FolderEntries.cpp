/*
 * Lists a folder's entries without throwing; an error ends the list early, empty when the folder
 * won't open.
 */
#include "platform/FolderEntries.h"

#include <system_error>

namespace platform {

std::vector<std::filesystem::path> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    return entries;
}

}  // namespace platform

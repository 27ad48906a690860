/*
 * On POSIX file calls take the path exactly as given.
 */
#include "platform/FileCallPath.h"

namespace platform {

std::filesystem::path FileCallPath(const std::filesystem::path& path) { return path; }

}  // namespace platform

/*
 * Hands file calls the path as LongPath gives it.
 */
#include "platform/FileCallPath.h"

#include "platform/win32/LongPath.h"

namespace platform {

std::filesystem::path FileCallPath(const std::filesystem::path& path) { return LongPath(path); }

}  // namespace platform

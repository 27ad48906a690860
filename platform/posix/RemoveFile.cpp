#include "platform/RemoveFile.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

RemoveOutcome RemoveFile(const std::filesystem::path& path) {
    // A read-only file's name goes with its folder's write right here: nothing to clear first.
    if (::unlink(path.c_str()) == 0) return RemoveOutcome::Removed;
    switch (errno) {
        case ENOENT:
        case ENOTDIR: return RemoveOutcome::Missing;
        case EACCES:
        case EPERM:
        case EROFS: return RemoveOutcome::Denied;
        case EBUSY:
        case ETXTBSY: return RemoveOutcome::Held;
        default: return RemoveOutcome::Failed;
    }
}

}  // namespace platform

#include "platform/RunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

RunLock::~RunLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool RunLock::Held() const { return fd_ >= 0; }

RunLock::Take RunLock::TryTake(const std::filesystem::path& file) {
    if (fd_ >= 0) return Take::Taken;
    // Not through a link or into a pipe someone planted under the name.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return Take::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Take::Failed;
    }
    // flock, not fcntl locks: those belong to the process and any close of the file would drop them.
    int taken;
    do taken = ::flock(fd, LOCK_EX | LOCK_NB);
    while (taken != 0 && errno == EINTR);
    if (taken != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Take::Busy : Take::Failed;
    }
    fd_ = fd;
    return Take::Taken;
}

}  // namespace platform

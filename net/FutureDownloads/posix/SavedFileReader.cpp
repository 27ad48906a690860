#include "net/FutureDownloads/SavedFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

namespace FutureDownloads::detail {
namespace {

// Microseconds since 1970, clamped: a time set far out of range must not overflow.
std::int64_t Micros(const timespec& time) {
    constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int64_t>::max() / 1'000'000 - 1;
    const std::int64_t seconds = std::clamp<std::int64_t>(time.tv_sec, -kMaxSeconds, kMaxSeconds);
    return seconds * 1'000'000 + time.tv_nsec / 1000;
}

}  // namespace

SavedFileReader::SavedFileReader(const std::filesystem::path& path) : path_(path) {
    // Non-blocking open: a named pipe in the folder must not hang the check; no device found
    // here becomes the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A path that cannot be opened may still hold a regular file (no read permission):
        // only a status query on the path tells, and only this rare case pays for it.
        struct stat st {};
        if (errno != ENOENT && errno != ENOTDIR && ::stat(path.c_str(), &st) == 0)
            kind_ = S_ISREG(st.st_mode) ? Kind::Unreadable : Kind::NotAFile;
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        kind_ = Kind::NotAFile;
        return;
    }
    handle_ = fd;
    stamp_ = {.size = st.st_size, .modified = Micros(st.st_mtim), .changed = Micros(st.st_ctim),
              .file = platform::IdentityFromStatus(st)};
    kind_ = Kind::Regular;
}

SavedFileReader::~SavedFileReader() {
    if (kind_ == Kind::Regular) ::close(static_cast<int>(handle_));
}

std::size_t SavedFileReader::Read(void* buffer, std::size_t want) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(handle_), buffer, want);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "reading " + path_.string());
    }
}

}  // namespace FutureDownloads::detail

#pragma once
// Writes all of `content` to a descriptor, going on after a short write or a signal.
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace platform {

inline bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace platform

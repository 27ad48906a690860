/*
 * Reading checks what the opened descriptor really is before taking any bytes; writing removes the
 * name, then makes a fresh file exclusively.
 */
#include "platform/PlainFile.h"
#include "platform/posix/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

PlainFileText ReadPlainFile(const std::filesystem::path& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // ELOOP is what O_NOFOLLOW gives for a link, so only that error reads as planted.
    if (fd < 0) return {errno == ENOENT ? PlainFileRead::Nothing : errno == ELOOP ? PlainFileRead::Refused : PlainFileRead::Failed, {}};
    PlainFileText out{PlainFileRead::Read, {}};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.result = PlainFileRead::Failed;
    } else if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || static_cast<std::size_t>(st.st_size) > limit) {
        out.result = PlainFileRead::Refused;
    } else {
        out.text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < out.text.size()) {
            const ssize_t n = ::read(fd, out.text.data() + got, out.text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // A file that shrinks while being read ends short and gives Failed, never partial text.
        if (got != out.text.size()) out = {PlainFileRead::Failed, {}};
    }
    ::close(fd);
    return out;
}

bool WriteNewPlainFile(const std::filesystem::path& path, std::string_view text) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    // If anything reappeared after the unlink, O_EXCL with O_NOFOLLOW makes the open fail.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, text);
    return ::close(fd) == 0 && written;
}

}  // namespace platform

#include "platform/OwnerOnlyFile.h"
#include "platform/posix/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {

OwnerOnlyWrite WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view content) {
    // O_EXCL also refuses a link under the name, dangling or not.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? OwnerOnlyWrite::Exists : OwnerOnlyWrite::Failed;
    // The mode is what a umask cannot widen; fchmod makes sure of it all the same.
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    if (::close(fd) == 0 && written) return OwnerOnlyWrite::Written;
    ::unlink(path.c_str());
    return OwnerOnlyWrite::Failed;
}

std::filesystem::path MakeOwnerOnlyTempFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / std::string(prefix)).native() + "XXXXXX";
    // mkdtemp draws the name and makes the folder 0700 in one call, or fails: nothing planted is taken.
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    return pattern;
}

}  // namespace platform

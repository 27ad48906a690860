/*
 * Picks the executable format this build produces (PE on Windows, ELF elsewhere) and checks a file
 * on disk against it through an ImageFile that holds the open stream and its size.
 */
#include "core/update/ExecutableFormat.h"

#include <fstream>
#include <system_error>

#ifdef _WIN32
#include "core/update/PeExecutable.h"
#else
#include "core/update/ElfExecutable.h"
#endif
#include "platform/FileCallPath.h"

namespace packwell {

const ExecutableFormat& ThisBuildsExecutableFormat() {
#ifdef _WIN32
    static const PeExecutable format(PeExecutable::kMachineAmd64);
#else
    static const ElfExecutable format(ElfExecutable::BuildMachine());
#endif
    return format;
}

ImageFault InspectExecutable(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(platform::FileCallPath(path), ec);
    std::ifstream in(platform::FileCallPath(path), std::ios::binary);
    // Both the size and the stream are tried before either is tested; a file lacking either reads
    // as OtherFormat, so callers treat it like any file that is not a program.
    if (ec || !in) return ImageFault::OtherFormat;
    return ThisBuildsExecutableFormat().Inspect(ImageFile(in, size));
}

}  // namespace packwell

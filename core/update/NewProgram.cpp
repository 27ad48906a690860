/*
 * Names and vets the new program an update brings: its server path and file name for each
 * platform, a random temporary name, a test of whether a version may become part of a file name,
 * and a verdict on the downloaded file. CheckNewProgram runs the cheap tests first (is it there,
 * its size, the announced length), and only then reads the executable headers through
 * InspectExecutable.
 */
#include "core/update/NewProgram.h"

#include <system_error>

#include "Addons/Custom/AllInOne/AllInOne.h"
#include "core/update/ExecutableFormat.h"
#include "platform/FileCallPath.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

#ifdef _WIN32
constexpr const char* kProgramSuffix = ".exe";
#else
constexpr const char* kProgramSuffix = "";
#endif

bool IsAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

const char* NewProgramServerPath() {
#ifdef _WIN32
    return "/Update.exe";
#else
    return "/Update-linux";
#endif
}

std::string NewProgramFileName(const std::string& version) { return "Packwell Brenvik v" + version + kProgramSuffix; }

std::string NewProgramTempName() { return AllInOne::RandomDigits(20) + kProgramSuffix; }

bool IsSafeVersionText(std::string_view version) {
    // Only ASCII letters, digits, '.', '-' and '_' pass, so a version can never bring a path
    // separator into the file name; an empty version passes.
    if (version.size() > kMaxVersionLength) return false;
    for (const char c : version)
        if (!IsAsciiAlnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

NewProgramVerdict CheckNewProgram(const fs::path& file, std::int64_t announcedLength) {
    std::error_code ec;
    if (!fs::is_regular_file(platform::FileCallPath(file), ec)) return NewProgramVerdict::Missing;
    const auto size = fs::file_size(platform::FileCallPath(file), ec);
    if (ec) return NewProgramVerdict::Missing;
    if (size == 0) return NewProgramVerdict::Empty;
    // A negative announced length skips this test; announced 1000 with 999 bytes on disk gives
    // WrongLength.
    if (announcedLength >= 0 && static_cast<std::int64_t>(size) != announcedLength) return NewProgramVerdict::WrongLength;
    if (InspectExecutable(file) != ImageFault::None) return NewProgramVerdict::NotExecutable;
    return NewProgramVerdict::Ok;
}

}  // namespace packwell

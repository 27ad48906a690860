#include "core/update/ReplacedProgram.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/FileIdentity.h"
#include "platform/FileCallPath.h"
#include "platform/PlainFile.h"
#include "platform/RemoveFile.h"
#include "platform/Utf8Path.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

constexpr std::size_t kNoteLimit = 64 * 1024;

bool SameFile(const fs::path& a, const fs::path& b) {
    const auto x = platform::IdentityOf(a);
    return x && x == platform::IdentityOf(b);
}

}  // namespace

ReplacedProgram::ReplacedProgram(const fs::path& appDataDir) : note_(appDataDir / "ReplacedProgram.txt") {}

void ReplacedProgram::Remember(const fs::path& oldProgram) const {
    try {
        platform::WriteFileAtomically(note_, Utf8FromPath(oldProgram));
    } catch (const std::system_error&) {
        // Not kept: an old file the script could not remove then stays unsaid, as before.
    }
}

std::optional<UpdateMessage> ReplacedProgram::Tidy(const fs::path& self) const {
    const platform::PlainFileText note = platform::ReadPlainFile(platform::FileCallPath(note_), kNoteLimit);
    if (note.result == platform::PlainFileRead::Nothing) return std::nullopt;
    std::error_code ec;
    fs::remove(platform::FileCallPath(note_), ec);  // said once, whatever follows
    if (note.result != platform::PlainFileRead::Read || note.text.empty()) return std::nullopt;
    const fs::path old = PathFromUtf8(note.text);
    // The same file: the exchange kept the name, or failed and the old program runs again.
    if (SameFile(old, self)) return std::nullopt;
    switch (platform::RemoveFile(old)) {
        case platform::RemoveOutcome::Removed:
        case platform::RemoveOutcome::Missing: return std::nullopt;
        default: return UpdateOldProgramLeft(note.text);
    }
}

}  // namespace packwell

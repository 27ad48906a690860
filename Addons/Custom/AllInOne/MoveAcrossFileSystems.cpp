/*
 * Moves a file by copying Source into a part file that becomes Target only after a complete
 * commit, then deleting Source.
 */
#include "Addons/Custom/AllInOne/MoveAcrossFileSystems.h"

#include <system_error>

#include "Addons/Custom/AllInOne/RegularFileCopy.h"
#include "platform/PartFile.h"
#include "platform/FileCallPath.h"

namespace fs = std::filesystem;

namespace AllInOne {

bool MoveAcrossFileSystems(const fs::path& Source, const fs::path& Target) {
    bool copied = false;
    {
        // The block ends the part file's life before anything below removes either file.
        platform::PartFile part(Target);
        // Each step runs only if the one before succeeded; only a Done commit counts as copied.
        copied = part.IsOpen() && CopyRegularFileInto(Source, part) &&
                 part.Commit() == platform::PartFile::CommitResult::Done;
    }
    if (!copied) return false;
    std::error_code ec;
    if (!fs::remove(platform::FileCallPath(Source), ec) || ec) {  // a source that stays would leave two copies
        fs::remove(platform::FileCallPath(Target), ec);
        return false;
    }
    return true;
}

}  // namespace AllInOne

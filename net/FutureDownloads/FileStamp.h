#pragma once
// What one open saw of a file, enough to tell that it was not written since: size, last write
// time, change time and which file it is. The last write time can be set back by any program
// (touch, an unpacker); the change time moves with every write, rename onto the name and change
// of the other times, and no program sets it. Another file under the name (renamed over it, a
// link to another file) has another identity.
#include <cstdint>

#include "platform/FileIdentity.h"

namespace FutureDownloads {

struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modified = 0;  // microseconds since 1970
    std::int64_t changed = 0;   // microseconds since 1970: status change (ctime), on Windows ChangeTime
    platform::FileIdentity file;
    bool operator==(const FileStamp&) const = default;
};

}  // namespace FutureDownloads

#pragma once
// A fetched file opened once for reading, without ever waiting on a pipe or a device found
// where a file was expected.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "net/FutureDownloads/FileStamp.h"

namespace FutureDownloads::detail {

class SavedFileReader {
public:
    enum class Kind {
        Nothing,     // nothing there
        NotAFile,    // a folder, a pipe or a device
        Unreadable,  // a regular file that could not be opened (no permission, locked)
        Regular,     // open for Read
    };

    explicit SavedFileReader(const std::filesystem::path& path);
    ~SavedFileReader();
    SavedFileReader(const SavedFileReader&) = delete;
    SavedFileReader& operator=(const SavedFileReader&) = delete;

    Kind kind() const { return kind_; }
    // What the open saw: the file's size and times, and which file it reached, whatever name
    // reached it.
    const FileStamp& stamp() const { return stamp_; }
    // Up to `want` bytes; 0 at the end. Throws std::system_error on a read error.
    std::size_t Read(void* buffer, std::size_t want);

private:
    std::filesystem::path path_;
    Kind kind_ = Kind::Nothing;
    FileStamp stamp_;
    std::intptr_t handle_ = -1;  // a descriptor or a HANDLE
};

}  // namespace FutureDownloads::detail

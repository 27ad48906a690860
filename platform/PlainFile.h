#pragma once
// A small file of the program's own (a resume record) read only when it is what the program
// wrote: a regular file under this one name. Anyone who can write the folder may plant something
// else there: a pipe, whose open would wait for ever; a link, through which a write would land
// outside the folder.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class PlainFileRead {
    Read,      // `text` holds the whole file
    Nothing,   // no file by that name
    Refused,   // something else is there: a link, a pipe, a device, a folder, a file of several names, or one too large
    Failed,    // a regular file that could not be read
};

struct PlainFileText {
    PlainFileRead result = PlainFileRead::Nothing;
    std::string text;
};

// Opens without following a link and without waiting, then reads at most `limit` bytes.
PlainFileText ReadPlainFile(const std::filesystem::path& path, std::size_t limit);

// Removes whatever the name holds (the name only: a link's target stays as it is) and writes the
// text to a new file made under it; false when that fails, or something was planted meanwhile.
// Not synced: a reader must tell a file cut short.
bool WriteNewPlainFile(const std::filesystem::path& path, std::string_view text);

}  // namespace platform

#pragma once
// The files of a mods folder that the player's white-list keeps, known by what they are rather
// than by the spelling the white-list holds: Windows opens "kept.jar" for "Kept.jar", "kept.jar."
// and an 8.3 short name, and a hard link or a case-insensitive folder does the same anywhere. A
// kept file is never offered for deletion under another of its names.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/cleanup/WhiteList.h"
#include "platform/FileIdentity.h"

namespace packwell {

class KeptFiles {
public:
    // The white-list's entries and the files they reach in folder now.
    KeptFiles(const std::filesystem::path& folder, const WhiteList& list);

    // Whether the folder's file under name is kept: the white-list holds the name (by its own
    // rule), a name Windows takes for it, or another name of the very file.
    bool Keeps(const std::string& name) const;

private:
    struct Entry {
        std::string key;  // as Windows compares it, trailing dots and blanks dropped as Windows drops them
        std::optional<platform::FileIdentity> file;
    };

    std::filesystem::path folder_;
    WhiteList list_;
    std::vector<Entry> entries_;
};

}  // namespace packwell

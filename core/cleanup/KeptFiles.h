#pragma once
// The files of a mods folder that the player's white-list keeps, known by what they are rather
// than by the spelling the white-list holds: Windows opens "kept.jar" for "Kept.jar", "kept.jar."
// and an 8.3 short name, and a hard link or a case-insensitive folder does the same anywhere. The
// question the cleanup asks of listed mods (ListedFiles), asked of the kept names.
#include <filesystem>
#include <string>

#include "core/cleanup/WhiteList.h"
#include "core/manifest/ListedFiles.h"

namespace packwell {

class KeptFiles {
public:
    // The white-list's entries and the files they reach in folder now.
    KeptFiles(const std::filesystem::path& folder, const WhiteList& list);

    // Whether the folder's file under name is kept: the white-list holds the name (by its own
    // rule), a name Windows takes for it, or another name of the very file.
    bool Keeps(const std::string& name) const;

private:
    WhiteList list_;
    ListedFiles files_;
};

}  // namespace packwell

#pragma once
// Writes a server directory's manifest from the files it publishes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/packwell-pack/PackError.h"
#include "tools/packwell-pack/PackSigning.h"

namespace packwell::pack {

struct RefreshRequest {
    std::filesystem::path dir;
    // A plain list of names to offer clients for deletion, one a line; blank lines and lines
    // starting with "#" are skipped.
    std::optional<std::filesystem::path> dellistFile = std::nullopt;
    // --sign KEYFILE: the new manifest is signed before it is published (PackSigning.h), and
    // signed afresh even when its lists did not change, so a refresh also renews "expires".
    std::optional<std::filesystem::path> signKey = std::nullopt;
    int validDays = kDefaultValidDays;
    // --mirror URL, repeatable: the "mirrors" section becomes exactly these; none given, the
    // section stays as it is written.
    std::vector<std::string> mirrors = {};
};

struct RefreshResult {
    std::vector<std::string> changes;  // "added ...", "removed ...", "resized ...", "changed ...", "dellist: ..."
    std::vector<std::string> notes;    // files left out of the pack, and why
    bool written = false;              // false when the manifest already said all of it
    std::size_t mods = 0;
    std::int64_t totalBytes = 0;
    std::size_t deletions = 0;
    std::size_t filesRead = 0;  // mods read for their digest; the state file vouched for the others
    std::int64_t serial = 0;    // when signed: the manifest's new serial
};

// Reads DIR/mods3 and DIR/Update, writes DIR/Update atomically with every mod's SHA-256. Only
// files changed since the last refresh are read (DIR/.packwell-hashes remembers them, as the
// client's verified cache does). Throws PackError.
RefreshResult RefreshPack(const RefreshRequest& request);

}  // namespace packwell::pack

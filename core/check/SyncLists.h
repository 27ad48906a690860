#pragma once
// What a compatibility check hands to the synchronisation run and the cleanup dialog.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/trust/SignedFields.h"
#include "platform/Sha256.h"

namespace packwell {

// What the manifest says a mod's file is, as far as it says it: a download is held to it.
struct ExpectedFile {
    std::optional<platform::Sha256Digest> sha256 = std::nullopt;
    std::int64_t size = 0;  // 0: not given
    bool operator==(const ExpectedFile&) const = default;
};

// By name; the first entry of a name listed twice.
using ExpectedFiles = std::map<std::string, ExpectedFile>;

inline ExpectedFile ExpectedOf(const ExpectedFiles* expected, const std::string& name) {
    if (!expected) return {};
    const auto it = expected->find(name);
    return it == expected->end() ? ExpectedFile{} : it->second;
}

struct SyncLists {
    std::vector<std::string> MissingList;  // manifest names absent from VersionModsDir, manifest order
    std::vector<std::string> DeleteList;   // "dellist" names present in VersionModsDir, manifest order
    std::vector<std::string> ListedMods;   // the "modlist" names the check took, each file once
    std::vector<std::string> HeldList;     // listed mods damaged but not deletable, unreadable, or no file: out of step, never replaced
    std::vector<std::string> RefusedList;  // listed names refused (unsafe, or no digest in a signed pack): never fetched
    std::int64_t ServerTotal = 0;          // sum of all listed sizes
    std::int64_t MissingTotal = 0;         // sum of the listed sizes of the missing entries
    ExpectedFiles Expected;                // of the missing names the manifest gives a digest or size for
    // The programs a signed manifest vouches for; none when it was not signed (no keys built in).
    std::optional<ProgramDigests> Programs;
    // Copies of the server's layout the manifest lists: a mod with a digest may come from them.
    std::vector<std::string> Mirrors;

    // The run button is enabled exactly when there is something to do.
    bool HasWork() const { return !MissingList.empty() || !DeleteList.empty(); }
    // A held damaged file needs the game closed and another check: the folder is not in step.
    bool Held() const { return !HeldList.empty(); }
    // Listed mods no run brings in: while there is one, no run has the folder in step.
    bool LeftOut() const { return Held() || !RefusedList.empty(); }
};

}  // namespace packwell

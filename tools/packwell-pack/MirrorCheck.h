#pragma once
// The admin's look at every copy of the pack: each listed mod fetched from each mirror the
// manifest names and held to the digest the clients will hold it to.
#include <filesystem>
#include <string>
#include <vector>

namespace packwell::pack {

struct MirrorFault {
    std::string mirror;
    std::string file;
    std::string what;  // "missing (...)" or "differs (...)"
};

// One fault per missing or different copy, mirror by mirror, in manifest order. A mod is held to
// its mod<i>sha256, or to the SHA-256 of its file in DIR/mods3 when the manifest gives none; one
// with neither is skipped (the plain check reports it). Throws PackError without a manifest.
std::vector<MirrorFault> CheckMirrors(const std::filesystem::path& dir);

}  // namespace packwell::pack

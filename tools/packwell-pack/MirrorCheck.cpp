/*
 * Checks that every mirror listed in a pack's manifest serves each mod with the expected SHA-256
 * digest. The digest comes from the manifest entry or, failing that, from hashing the pack's own
 * copy in its mods folder. Mods with neither are left out. Each remaining mod is downloaded from
 * each mirror into one private scratch folder. Every failed download becomes a fault naming the
 * mirror, the mod and a short reason.
 */
#include "tools/packwell-pack/MirrorCheck.h"

#include <optional>
#include <system_error>

#include "platform/Utf8Path.h"
#include "core/manifest/Manifest.h"
#include "core/settings/IniFile.h"
#include "core/settings/SharedValues.h"
#include "net/FutureDownloads/FutureDownloads.h"
#include "platform/FileCallPath.h"
#include "platform/OwnerOnlyFile.h"
#include "tools/packwell-pack/PackError.h"
#include "tools/packwell-pack/PackFiles.h"
#include "tools/packwell-pack/PackLayout.h"

namespace fs = std::filesystem;

namespace packwell::pack {
namespace {

// The manifest's digest wins. Otherwise the saved file is hashed. A system_error or a result other
// than Content yields no digest, so that mod is checked on no mirror.
std::optional<platform::Sha256Digest> Wanted(const fs::path& modsDir, const ManifestEntry& mod) {
    if (mod.sha256) return mod.sha256;
    try {
        const auto file = FutureDownloads::HashSavedFile(modsDir / PathFromUtf8(mod.name));
        if (file.kind == FutureDownloads::SavedFile::Content) return file.sha256;
    } catch (const std::system_error&) {
    }
    return std::nullopt;
}

// A folder of its own for the copies fetched, gone with this object. Its name is drawn at random
// and only this user may enter it: nobody else can plant or read a copy in the shared temporary folder.
class Scratch {
public:
    Scratch() {
        try {
            path_ = platform::MakeOwnerOnlyTempFolder("packwell-mirror-check-");
        } catch (const std::system_error& e) {
            throw PackError(std::string("could not make a temporary folder: ") + e.what());
        }
    }
    ~Scratch() {
        // Errors go into ec, so the destructor never throws while a PackError or download failure
        // unwinds.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string Describe(const FutureDownloads::DownloadResult& result) {
    using FutureDownloads::DownloadError;
    // Hash, size and error-page failures mean the mirror served something else ("differs"). An
    // HTTP status or any other error reads as "missing".
    switch (result.error) {
        case DownloadError::HashMismatch:
        case DownloadError::TooLarge:
        case DownloadError::ErrorPage:
            return "differs (" + result.detail + ")";
        case DownloadError::HttpStatus:
            return "missing (HTTP " + std::to_string(result.httpStatus) + ")";
        default:
            return "missing (" + result.detail + ")";
    }
}

}  // namespace

std::vector<MirrorFault> CheckMirrors(const fs::path& dir) {
    const Manifest manifest = ReadManifest(IniData::Parse(ReadWhole(dir / kManifestFile)));
    const fs::path modsDir = dir / kModsFolder;
    // The pointers into manifest.modList.entries stay valid because manifest is const and lives
    // until the function returns.
    std::vector<std::pair<const ManifestEntry*, platform::Sha256Digest>> wanted;
    for (const ManifestEntry& mod : manifest.modList.entries)
        if (const auto digest = Wanted(modsDir, mod)) wanted.emplace_back(&mod, *digest);

    std::vector<MirrorFault> faults;
    const Scratch scratch;
    for (const std::string& mirror : manifest.mirrors) {
        for (const auto& [mod, digest] : wanted) {
            // Every download reuses this one path. Removing it after each attempt, failed or not,
            // keeps at most one copy on disk.
            const fs::path copy = scratch.Path() / "copy";
            const auto result = FutureDownloads::Download(FutureDownloads::ServerUrl(mirror, kModsUrlPath, mod->name), copy,
                                                          {.maxBytes = mod->size > 0 ? mod->size : -1, .sha256 = digest});
            std::error_code ec;
            fs::remove(copy, ec);
            if (!result) faults.push_back({mirror, mod->name, Describe(result)});
        }
    }
    return faults;
}

}  // namespace packwell::pack

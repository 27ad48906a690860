#pragma once
// The manifest fetched and, when the client has keys, judged: what the caller reads is the very
// bytes that were judged, never the file again, which another program could have swapped since.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/manifest/ManifestFetch.h"
#include "core/trust/ManifestTrust.h"
#include "core/trust/TrustKeys.h"
#include "net/FutureDownloads/FutureDownloads.h"

namespace packwell {

// One line of base64; anything longer is not a signature.
inline constexpr std::int64_t kMaxSignatureBytes = 4096;

struct ManifestFetchRequest {
    std::string baseUrl;                      // no trailing "/"
    std::filesystem::path manifestPath;       // AppDataDir/Update.ini; Trust.ini goes beside it
    const TrustKeys* keys = nullptr;          // none, or none required: the manifest is taken as it comes
    const std::atomic<bool>* cancel = nullptr;
    std::function<std::chrono::sys_seconds()> now = nullptr;  // the system clock unless a test knows better
    ManifestWait wait = {};                   // for each source's manifest
};

struct FetchedManifest {
    FutureDownloads::DownloadResult fetched;  // the manifest's fetch, or the signature's when that failed
    TrustRefusal refusal = TrustRefusal::None;
    std::string bytes;                        // the manifest as received
    IniData ini;                              // those bytes parsed, once
    // Set when a signed manifest was accepted: the programs it vouches for.
    std::optional<ProgramDigests> programs;
    // The mirror it came from, the server being down; empty: the server.
    std::string source;

    bool Usable() const { return fetched && refusal == TrustRefusal::None; }
};

// Fetches the manifest (the caller deleted the old one) and, with required keys, its signature,
// and judges them. A refused manifest does not stay on the disk; an accepted one raises the kept
// serial and keeps its mirrors. With required keys, a server that does not answer or answers 5xx
// is stood in for by the mirrors the last accepted manifest listed, judged the same way.
FetchedManifest FetchTrustedManifest(const ManifestFetchRequest& request);

}  // namespace packwell

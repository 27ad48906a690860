/*
 * Downloads baseUrl + "/Update" into saveTo, cancellable, with a stall timeout and a cap of
 * kMaxManifestBytes.
 */
#include "core/manifest/ManifestFetch.h"

namespace packwell {

FutureDownloads::DownloadResult FetchManifest(const std::string& baseUrl, const std::filesystem::path& saveTo,
                                              const std::atomic<bool>* cancel, const ManifestWait& wait) {
    // A base ending in "/" would request "//Update"; MirrorBase removes that slash from mirror
    // bases.
    return FutureDownloads::Download(baseUrl + "/Update", saveTo,
                                     {.cancel = cancel, .stallTimeout = wait.silence, .onQuiet = wait.waiting,
                                      .maxBytes = kMaxManifestBytes});
}

}  // namespace packwell

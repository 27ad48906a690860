/*
 * Maps a ForgeRequest onto the shared fetch-and-open path. The installer's name is fixed here, not
 * taken from the request.
 */
#include "core/extras/ForgeInstall.h"

#include "net/FutureDownloads/FutureDownloads.h"

namespace packwell {

FetchStart ForgeInstall::Start(const ForgeRequest& request, FetchAndOpen::Ended ended) {
    // The game folder is both where the installer is saved and the folder it runs in.
    return fetch_.Start({.url = FutureDownloads::ServerUrl(request.baseUrl, "/", kForgeInstallerName),
                         .file = InstallerPath(request.gameDir),
                         .workingDir = request.gameDir,
                         .bar = request.bar,
                         .chngSize = request.chngSize,
                         .trust = request.trust},
                        std::move(ended));
}

}  // namespace packwell

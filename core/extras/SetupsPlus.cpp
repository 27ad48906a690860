/*
 * Builds the request that fetches Settingss.exe into the game folder. The caller hands it to a
 * FetchAndOpen, which does the work.
 */
#include "core/extras/SetupsPlus.h"

#include "core/extras/FetchAndOpen.h"

namespace packwell {

FetchAndOpenRequest SetupsPlusRequest(const std::string& baseUrl, const std::filesystem::path& gameDir,
                                      FutureDownloads::ProgressBar* bar, std::function<void(int layout)> chngSize,
                                      ProgramTrust trust) {
    // The URL is joined by plain concatenation, so a baseUrl ending in "/" would give "//" before
    // the file name.
    return {.url = baseUrl + "/" + kSetupsFileName,
            .file = gameDir / kSetupsFileName,
            .workingDir = gameDir,
            .bar = bar,
            .chngSize = std::move(chngSize),
            .trust = std::move(trust)};
}

}  // namespace packwell

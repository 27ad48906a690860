/*
 * Tests ForgeInstall against a local HTTP server. Each test presses, then drains the thread queue
 * on the test thread until the end callback fires. It then checks the result, the files handed to
 * the open callback, the layout sizes reported, the file left in the game folder and how many
 * requests reached the server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/extras/ForgeInstall.h"
#include "tests/support/Digest.h"
#include "tests/support/DrainUntil.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"

namespace packwell::test {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

const std::string kRemotePath = std::string("/") + kForgeInstallerName;

class ForgeTest : public ::testing::Test {
protected:
    ForgeTest() { fs::create_directories(gameDir); }

    // With no end callback the outcome is dropped, and only the start result is returned. trust is
    // read at each call, so a change to the member affects the next press.
    FetchStart PressOnly(FetchAndOpen::Ended ended = {}) {
        return forge.Start({.baseUrl = server.url(""),
                            .gameDir = gameDir,
                            .chngSize = [this](int layout) { layouts.push_back(layout); },
                            .trust = trust},
                           std::move(ended));
    }
    // Presses and plays the window's thread until the end steps are over.
    FetchAndOpenOutcome Press() {
        std::optional<FetchAndOpenOutcome> outcome;
        // EXPECT rather than ASSERT lets the test go on; if the end never comes, the fallback
        // outcome below makes it fail on the result instead.
        EXPECT_EQ(PressOnly([&](const FetchAndOpenOutcome& o) { outcome = o; }), FetchStart::Started);
        EXPECT_TRUE(DrainUntil(queue, [&] { return outcome.has_value(); }));
        return outcome.value_or(FetchAndOpenOutcome{FetchAndOpenResult::DownloadFailed, "did not end"});
    }

    TempDir temp;
    HttpServer server;
    ProgramTrust trust;
    fs::path gameDir = temp.root() / "game";
    std::vector<fs::path> opened;
    std::vector<int> layouts;
    ThreadQueue queue;
    // Declared after queue, so the Poster exists before ForgeInstall is built; each open is
    // recorded and must run in the game folder.
    ForgeInstall forge{queue.Poster(), [this](const fs::path& file, const fs::path& workingDir) {
                           opened.push_back(file);
                           EXPECT_EQ(workingDir, gameDir);
                       }};
};

TEST_F(ForgeTest, InstallerIsFetchedAfreshOverAnOldCopyAndOpened) {
    temp.write("game/" + std::string(kForgeInstallerName), "installer of last year");
    server.serve(kRemotePath, "fresh installer");

    EXPECT_EQ(Press().result, FetchAndOpenResult::Downloaded);

    EXPECT_EQ(readFile(gameDir / kForgeInstallerName), "fresh installer");
    EXPECT_THAT(opened, ElementsAre(gameDir / kForgeInstallerName));
    // The layout goes to 1 when the press starts and back to 0 once it ends.
    EXPECT_THAT(layouts, ElementsAre(1, 0));
}

// With keys built in, only the bytes the signed manifest names are opened; an old copy the fresh
// one could not replace is not opened either.
TEST_F(ForgeTest, WithKeysOnlyTheSignedInstallerIsOpened) {
    struct Case {
        const char* what;
        std::optional<platform::Sha256Digest> signedDigest;
        FetchAndOpenResult result;
    };
    // The first two cases download; the third is refused before any request, so the server sees 2
    // requests.
    const Case cases[] = {
        {"the signed bytes", DigestOf("fresh installer"), FetchAndOpenResult::Downloaded},
        {"other bytes", DigestOf("the installer the admin signed"), FetchAndOpenResult::Refused},
        {"no digest signed", std::nullopt, FetchAndOpenResult::Refused},
    };
    server.serve(kRemotePath, "fresh installer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        trust = {.signedOnly = true, .sha256 = c.signedDigest};

        const FetchAndOpenOutcome outcome = Press();
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(opened.size(), c.result == FetchAndOpenResult::Downloaded ? 1u : 0u);
        if (c.result == FetchAndOpenResult::Refused) {
            EXPECT_NE(outcome.detail.find(kForgeInstallerName), std::string::npos) << outcome.detail;
        }
    }
    EXPECT_EQ(server.requestCount(), 2u) << "no digest, no download";
}

// Nothing is served, so the download fails, and the old copy is expected to be gone, not left in
// place.
TEST_F(ForgeTest, InstallerMissingOnTheServerStartsNothingAndRestoresTheLayout) {
    temp.write("game/" + std::string(kForgeInstallerName), "installer of last year");

    EXPECT_EQ(Press().result, FetchAndOpenResult::DownloadFailed);

    EXPECT_FALSE(fs::exists(gameDir / kForgeInstallerName));
    EXPECT_TRUE(opened.empty());
    EXPECT_THAT(layouts, ElementsAre(1, 0));
}

TEST_F(ForgeTest, SecondPressWhileItsDownloadRunsDoesNothing) {
    server.serve(kRemotePath, std::string(256 * 1024, 'f'));
    std::optional<FetchAndOpenOutcome> first;
    ASSERT_EQ(PressOnly([&](const FetchAndOpenOutcome& o) { first = o; }), FetchStart::Started);
    // The first press has not ended, since its end steps run only when the queue is drained, so
    // the second is turned away.
    EXPECT_EQ(PressOnly(), FetchStart::AlreadyRunning);

    ASSERT_TRUE(DrainUntil(queue, [&] { return first.has_value(); }));
    EXPECT_EQ(first->result, FetchAndOpenResult::Downloaded);
    EXPECT_EQ(opened.size(), 1u);
    // One request shows the turned-away press fetched nothing.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_THAT(layouts, ElementsAre(1, 0));
    // Busy clears once the end steps have run.
    EXPECT_FALSE(forge.Busy());
}

}  // namespace
}  // namespace packwell::test

// Fetching into a file against the in-process server: what counts as success, what is left on
// disk, what the bar sees.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <chrono>
#include <thread>

#include "platform/Utf8Path.h"
#include "net/FutureDownloads/FutureDownloads.h"
#ifdef _WIN32
#include "net/FutureDownloads/wininet/RedirectRule.h"
#include "tests/support/win32/SmallVolume.h"
#else
#include "net/FutureDownloads/curl/CurlTransfer.h"
#endif
#include "platform/Network.h"
#include "tests/net/RecordingBar.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSystem.h"

namespace fs = std::filesystem;
using namespace FutureDownloads;
using packwell::test::HttpServer;
using packwell::test::listDir;
using packwell::test::readFile;
using packwell::test::RecordingBar;
using packwell::test::TempDir;

namespace {

// Builds n bytes that cycle through 'a' to 'z', so byte i is 'a' + i % 26; for example,
// Pattern(28) ends in "zab". The content is fixed, so a download can be compared byte for byte,
// and it holds no digits, spaces or capitals, so it cannot spell either marker string used below.
std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// A port with nothing listening, so connecting is refused.
class RefusingPort {
public:
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // Chosen once, when the object is built, so every url() from one RefusingPort names the same
    // port.
    int port_ = packwell::test::FreeLoopbackPort();
};

// Each test gets a fresh temporary root, its own in-process server and an empty "mods" folder that
// downloads are aimed at.
class DownloadTest : public ::testing::Test {
protected:
    // Must be declared before dir: members are set up in declaration order, and dir's initializer
    // reads tmp.root().
    TempDir tmp;
    HttpServer server;
    fs::path dir = tmp.root() / "mods";

    // Successful downloads need an existing parent folder; the missing-folder test relies on
    // anything below dir not being made here.
    void SetUp() override { fs::create_directories(dir); }

    // Nothing but the expected files: no part files, nothing half-written.
    void ExpectFolderHolds(const std::vector<std::string>& names) const { EXPECT_EQ(listDir(dir), names); }
};

TEST_F(DownloadTest, PlainBodyArrivesByteForByteWithProgramNameAsAgent) {
    const std::string body = Pattern(300000);
    server.serve("/mods3/a.jar", body);
    // Called with no options, so this is the default path: no bar, no hash, no cap.
    const DownloadResult r = Download(server.url("/mods3/a.jar"), dir / "a.jar");
    ASSERT_TRUE(r) << r.detail;
    EXPECT_EQ(r.bytes, 300000);
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(readFile(dir / "a.jar"), body);
    ExpectFolderHolds({"a.jar"});
    // ASSERT, not EXPECT, so requests()[0] below is only read once exactly one request is known to
    // exist.
    ASSERT_EQ(server.requestCount(), 1u);
#ifdef _WIN32
    // The agent is the running test binary's name, with its .exe on Windows.
    EXPECT_EQ(server.requests()[0].userAgent, "packwell_net_tests.exe");
#else
    EXPECT_EQ(server.requests()[0].userAgent, "packwell_net_tests");
#endif
}

// Every way a fetch can fail: false, the reason, and no file (not even a part file).
struct FailureCase {
    // Becomes the test's name suffix after non-alphanumerics are replaced.
    const char* name;
    // Sets up the server's "/f" for the case; a plain function pointer, since every lambda here
    // captures nothing.
    void (*setUp)(HttpServer&);
    DownloadError expected;
};

// A 404 page that also holds the marker expects HttpStatus, not ErrorPage, so the status is what
// gets reported. "404: Not\r\n Found" becomes the marker once line breaks are dropped. "unknown
// do" | "main" only matches if the scan carries state from one block to the next. The cut-off body
// announces 100000 bytes and sends 40000.
const FailureCase kFailures[] = {
    {"status 404 with marker", [](HttpServer& s) { s.serve("/f", "404: Not Found", 404); },
     DownloadError::HttpStatus},
    {"status 200 with marker in binary",
     [](HttpServer& s) { s.serve("/f", Pattern(50000) + "\x01\x02unknown domain\xff" + Pattern(50000)); },
     DownloadError::ErrorPage},
    {"marker split over two lines", [](HttpServer& s) { s.serve("/f", "<p>404: Not\r\n Found</p>"); },
     DownloadError::ErrorPage},
    {"marker split over two transfer blocks",
     [](HttpServer& s) { s.serveChunks("/f", {Pattern(1000) + "unknown do", "main" + Pattern(1000)}); },
     DownloadError::ErrorPage},
    {"status 500 with html", [](HttpServer& s) { s.serve("/f", "<html>Internal error</html>", 500); },
     DownloadError::HttpStatus},
    {"body cut off", [](HttpServer& s) { s.serveCutOff("/f", 100000, Pattern(40000)); }, DownloadError::Truncated},
    {"redirect without target", [](HttpServer& s) { s.serve("/f", "moved", 302); }, DownloadError::HttpStatus},
};

// Joins the fixture's server and folder with one FailureCase per instantiation.
class DownloadFailure : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

// Each case is fetched twice, by Download with a bar and by DownloadFile without one, under
// different names, and both must leave the folder empty.
TEST_P(DownloadFailure, IsFalseAndLeavesNoFile) {
    GetParam().setUp(server);
    RecordingBar bar;
    const DownloadResult r = Download(server.url("/f"), dir / "f.jar", {.bar = &bar});
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, GetParam().expected) << r.detail;
    // The same server path is requested a second time, so setUp must serve it repeatedly.
    EXPECT_FALSE(DownloadFile(server.url("/f"), dir / "g.jar"));
    ExpectFolderHolds({});
}

// gtest allows only letters, digits and '_' in names, so "status 404 with marker" becomes
// "status_404_with_marker". The cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Cases, DownloadFailure, ::testing::ValuesIn(kFailures), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// A body checked against the SHA-256 asked for, block by block as it streams.
TEST_F(DownloadTest, HashAskedForDecidesWhetherTheBodyIsKept) {
    // The right digest is taken over the exact body the server will send.
    const std::string body = Pattern(300000);
    platform::Sha256 hash;
    hash.Update(body.data(), body.size());
    const platform::Sha256Digest right = hash.Final();
    platform::Sha256Digest wrong = right;
    // Flips the lowest bit of the last byte, so the two digests differ in exactly one bit.
    wrong[31] ^= 1;
    // Split into 1000 and 299000 bytes, so the hash has to run across blocks and not over one
    // buffer.
    server.serveChunks("/f", {body.substr(0, 1000), body.substr(1000)});

    const DownloadResult kept = Download(server.url("/f"), dir / "right.jar", {.sha256 = right});
    ASSERT_TRUE(kept) << kept.detail;
    EXPECT_EQ(readFile(dir / "right.jar"), body);

    const DownloadResult refused = Download(server.url("/f"), dir / "wrong.jar", {.sha256 = wrong});
    EXPECT_EQ(refused.error, DownloadError::HashMismatch) << refused.detail;
    // Even a hash refusal must give the user some text.
    EXPECT_FALSE(FailureText(refused).empty());
    ExpectFolderHolds({"right.jar"});  // no file, no part file

    // With publish set, the finished PartFile is handed to the caller instead of being moved into
    // place. On a mismatch the callback must not run, so handed stays null.
    std::unique_ptr<platform::PartFile> handed;
    const DownloadResult unpublished = Download(server.url("/f"), dir / "late.jar",
                                                {.sha256 = wrong, .publish = [&](auto file) { handed = std::move(file); }});
    EXPECT_EQ(unpublished.error, DownloadError::HashMismatch);
    EXPECT_FALSE(handed) << "a wrong body is never handed on to be named";
}

// The wait a busy server asks for reaches the caller, whichever library fetched it.
TEST_F(DownloadTest, RetryAfterOfATooManyRequestsAnswerIsReported) {
    server.serve("/f", "x");
    // Only the first request answers 429; the result still shows 429, so Download itself made no
    // second attempt.
    server.failFirst("/f", 1, HttpServer::Failure::TooMany);
    const DownloadResult r = Download(server.url("/f"), dir / "f.jar");
    EXPECT_EQ(r.httpStatus, 429);
    // The server's wait of one second must reach the caller as a duration.
    EXPECT_EQ(r.retryAfter, std::chrono::seconds(1));
    ExpectFolderHolds({});
}

TEST_F(DownloadTest, ByteTwentySixBeforeMarkerIsSuccess) {
    // The three-byte constructor is needed because the literal starts with NUL, which would end a
    // plain char* copy at once. Byte 26 comes third, so the scan stops before "404: Not Found" and
    // the file counts as real content.
    const std::string body = std::string("\x00\x01\x1a", 3) + "404: Not Found" + Pattern(10);
    server.serve("/f", body);
    EXPECT_TRUE(DownloadFile(server.url("/f"), dir / "f.bin"));
    EXPECT_EQ(readFile(dir / "f.bin"), body);
}

TEST_F(DownloadTest, UnreachableServerIsFalseWithoutFile) {
    RefusingPort refusing;
    const DownloadResult r = Download(refusing.url("/Update"), dir / "Update.ini");
    // A refused connection is a transport error, not a status or write error.
    EXPECT_EQ(r.error, DownloadError::Transport) << r.detail;
    EXPECT_FALSE(DownloadFile(refusing.url("/Update"), dir / "Update.ini"));
    ExpectFolderHolds({});
}

// A server that answers, but not in TLS: the player is told the secure connection failed, not that
// the line is down.
TEST_F(DownloadTest, HttpsToAServerWithoutTlsIsASecureConnectionFailure) {
    server.serve("/Update.ini", "[Update]\n");
    std::string url = server.url("/Update.ini");
    url.replace(0, 4, "https");
    const DownloadResult r = Download(url, dir / "Update.ini");
    EXPECT_EQ(r.error, DownloadError::Secure) << r.detail;
    // The user-facing text is in Russian and must name the secure connection.
    EXPECT_NE(FailureText(r).find("защищённое соединение"), std::string::npos) << FailureText(r);
    ExpectFolderHolds({});
}

TEST_F(DownloadTest, ExistingTargetIsLeftAloneAndNothingIsSent) {
    server.serve("/a.jar", "new");
    // The target already exists with "old"; Download must refuse with TargetExists before it
    // contacts the server.
    const fs::path target = tmp.write("mods/a.jar", "old");
    EXPECT_EQ(Download(server.url("/a.jar"), target).error, DownloadError::TargetExists);
#ifndef _WIN32
    // A dangling link counts as present too: moving onto it would replace it.
    fs::create_symlink(dir / "nowhere", dir / "link.jar");
    // The link's target is absent, yet the name is taken, so this call must fail too.
    EXPECT_FALSE(DownloadFile(server.url("/a.jar"), dir / "link.jar"));
#endif
    EXPECT_EQ(readFile(target), "old");
    // Zero covers every attempt above: the check for an existing target comes before any request.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DownloadTest, MissingFolderOrBareNameFailsWithoutRequest) {
    server.serve("/a.jar", "x");
    // A parent folder that does not exist is not created on demand.
    EXPECT_EQ(Download(server.url("/a.jar"), dir / "no" / "a.jar").error, DownloadError::FolderMissing);
    // A bare name with no folder part is refused the same way, rather than landing in the working
    // folder.
    EXPECT_EQ(Download(server.url("/a.jar"), "a.jar").error, DownloadError::FolderMissing);
    EXPECT_FALSE(fs::exists(dir / "no"));
    // The test's working folder as TempDir reports it; nothing may appear there.
    EXPECT_FALSE(fs::exists(tmp.cwd() / "a.jar"));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DownloadTest, BarRunsFromZeroToAnnouncedLength) {
    server.serve("/big", Pattern(1000000));
    RecordingBar bar;
    ASSERT_TRUE(DownloadFile(server.url("/big"), dir / "big", &bar));
    // Exactly one maximum is set, the announced 1000000.
    EXPECT_EQ(bar.maxima, std::vector<std::int64_t>{1000000});
    ASSERT_FALSE(bar.positions.empty());
    EXPECT_EQ(bar.positions.front(), 0);
    // Positions never go back, and the first one is 0 before any byte.
    EXPECT_TRUE(std::is_sorted(bar.positions.begin(), bar.positions.end()));
    EXPECT_EQ(bar.position, 1000000);
    // The bar is pumped at least as often as positions change after the initial 0.
    EXPECT_GE(bar.pumps, static_cast<int>(bar.positions.size()) - 1);  // at least once per block
}

// A window whose download waits on a silent server still repaints and runs its timers.
TEST_F(DownloadTest, WaitingOnASilentServerStillHandlesTheCallersEvents) {
    // Announces 100000 bytes, sends 1000, then stays silent until the flag is set.
    server.serveStall("/stall", 100000, Pattern(1000));
    std::atomic<bool> cancel{false};
    RecordingBar bar;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        cancel = true;
    });
    // Cancel is read across threads, hence the atomic flag.
    const DownloadResult r = Download(server.url("/stall"), dir / "s", {.bar = &bar, .cancel = &cancel});
    canceller.join();
    EXPECT_EQ(r.error, DownloadError::Cancelled) << r.detail;
    // Only the 1000 bytes sent before the silence are counted.
    EXPECT_EQ(bar.position, 1000);
    // Four or more pumps within the 800 ms of silence show that waiting does not block the
    // caller's events.
    EXPECT_GE(bar.pumps, 4) << "events are handled while no block arrives";
}

TEST_F(DownloadTest, NoAnnouncedLengthShowsBusyBarThenFull) {
    server.serveChunks("/chunked", {Pattern(7000), Pattern(5000)});
    RecordingBar bar;
    ASSERT_TRUE(DownloadFile(server.url("/chunked"), dir / "with-bar", &bar));
    // With no length announced, the bar starts busy (-1). Once the body ends it is set to the real
    // total, 7000 + 5000 = 12000.
    EXPECT_EQ(bar.maxima, (std::vector<std::int64_t>{-1, 12000}));
    EXPECT_EQ(bar.position, 12000);
    // The same chunked body without a bar must still be saved whole.
    ASSERT_TRUE(DownloadFile(server.url("/chunked"), dir / "no-bar"));
    EXPECT_EQ(fs::file_size(dir / "no-bar"), 12000u);
}

TEST_F(DownloadTest, EmptyBodyIsAnEmptyFileAndBarIsSet) {
    server.serve("/empty", "");
    RecordingBar bar;
    ASSERT_TRUE(DownloadFile(server.url("/empty"), dir / "empty", &bar));
    EXPECT_EQ(fs::file_size(dir / "empty"), 0u);
    // No block arrives, yet the bar is still given a maximum of 0.
    EXPECT_EQ(bar.maxima, std::vector<std::int64_t>{0});
    EXPECT_EQ(bar.position, 0);
}

TEST_F(DownloadTest, RedirectIsFollowed) {
    server.serve("/real/a.jar", "content");
    // /a.jar answers 301 to /real/a.jar; the saved content must come from the redirect target.
    server.serveRedirect("/a.jar", "/real/a.jar", 301);
    ASSERT_TRUE(DownloadFile(server.url("/a.jar"), dir / "a.jar"));
    EXPECT_EQ(readFile(dir / "a.jar"), "content");
}

TEST_F(DownloadTest, StalledServerIsGivenUp) {
    // Headers, then silence. (After some data libcurl needs about five seconds more: it
    // measures the speed over its last five seconds.)
    server.serveStall("/stall", 100000, "");
    const auto start = std::chrono::steady_clock::now();
    // With a one-second stall limit, silence right after the headers must end the transfer.
    const DownloadResult r = Download(server.url("/stall"), dir / "s", {.stallTimeout = std::chrono::seconds(1)});
    EXPECT_EQ(r.error, DownloadError::Transport) << r.detail;
    // A generous bound; it only shows the transfer ended long before the server would give up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ExpectFolderHolds({});
}

// Ten bytes a second is never silence, yet a 100 KB mod would take hours: below the floor for
// the stall time, the transfer is given up long before the server ends it (Truncated, after 20 s).
TEST_F(DownloadTest, ATrickleBelowTheFloorIsGivenUp) {
    // Announces 100000 bytes, trickles data every 100 ms and only ends after 20 s.
    server.serveTrickle("/trickle", 100000, std::chrono::milliseconds(100), std::chrono::seconds(20));
    const DownloadResult r =
        Download(server.url("/trickle"), dir / "t", {.stallTimeout = std::chrono::seconds(2), .floorBytesPerSecond = 1024});
    // Transport, not Truncated: the client gave up before the server ended the body.
    EXPECT_EQ(r.error, DownloadError::Transport) << r.detail;
    ExpectFolderHolds({});
}

TEST_F(DownloadTest, CancelFromAnotherThreadEndsStalledTransfer) {
    server.serveStall("/stall", 100000, Pattern(1000));
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        // The flag is set after 1000 bytes have arrived and the server has gone quiet.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const DownloadResult r = Download(server.url("/stall"), dir / "s", {.cancel = &cancel});
    canceller.join();
    EXPECT_EQ(r.error, DownloadError::Cancelled) << r.detail;
    // Cancelling also removes the part file written so far.
    ExpectFolderHolds({});
}

#ifndef _WIN32
// A full disk, imitated by a file-size limit (works for root too): the write error is
// reported as such and the part written so far goes away.
TEST_F(DownloadTest, DiskFullIsWriteFailedAndLeavesNothing) {
    server.serve("/a", Pattern(400000));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
    // makes the write fail with an error instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so it can be raised back without
    // privilege. The 100000 limit is well under the 400000-byte body.
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const DownloadResult r = Download(server.url("/a"), dir / "a");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(r.error, DownloadError::WriteFailed) << r.detail;
    ExpectFolderHolds({});
}
#else
// A full disk: a small volume of its own, filled but for 100 KB.
TEST_F(DownloadTest, DiskFullIsWriteFailedAndLeavesNothing) {
    server.serve("/a", Pattern(400000));
    const packwell::test::SmallVolume volume;
    ASSERT_TRUE(volume.ready());
    // 100000 bytes free against a 400000-byte body, so the write runs out of space partway.
    volume.leaveFree(100000);
    const DownloadResult r = Download(server.url("/a"), volume.folder() / "a");
    EXPECT_EQ(r.error, DownloadError::WriteFailed) << r.detail;
    // The volume's folder is checked, since the download went there and not to dir.
    EXPECT_EQ(listDir(volume.folder()), std::vector<std::string>{});
}
#endif

// A handler run between blocks may start another download on the same thread.
struct NestingBar : RecordingBar {
    // A one-shot action run from the event pump during a transfer.
    std::function<void()> nested;
    void ProcessPendingEvents() override {
        RecordingBar::ProcessPendingEvents();
        // std::exchange empties nested before calling it, so the action runs once, on the first
        // pump, even though pumps go on for the rest of the transfer.
        if (nested) std::exchange(nested, nullptr)();
    }
};

TEST_F(DownloadTest, NestedDownloadOnSameThreadWorks) {
    server.serve("/outer", Pattern(500000));
    server.serve("/inner", "inner body");
    NestingBar bar;
    bool innerOk = false;
    // The inner download runs on this thread, inside the outer one's pump, and uses no bar of its
    // own.
    bar.nested = [&] { innerOk = DownloadFile(server.url("/inner"), dir / "inner"); };
    // 500000 bytes, so the outer body arrives in enough blocks for at least one pump.
    ASSERT_TRUE(DownloadFile(server.url("/outer"), dir / "outer", &bar));
    EXPECT_TRUE(innerOk);
    EXPECT_EQ(readFile(dir / "outer"), Pattern(500000));
    EXPECT_EQ(readFile(dir / "inner"), "inner body");
}

// Another program (or a second copy of this one) makes the file while the body arrives: the
// finished download must not move over it.
TEST_F(DownloadTest, TargetMadeWhileTheBodyArrivesIsKept) {
    server.serve("/a.jar", Pattern(500000));
    NestingBar bar;
    // Creates the target while the outer body is still arriving, after the up-front existence
    // check has passed.
    bar.nested = [&] { tmp.write("mods/a.jar", "made meanwhile"); };
    const DownloadResult r = Download(server.url("/a.jar"), dir / "a.jar", {.bar = &bar});
    EXPECT_EQ(r.error, DownloadError::TargetExists) << r.detail;
    EXPECT_EQ(readFile(dir / "a.jar"), "made meanwhile");
    // Only the other program's file remains; the finished part file is removed, not renamed.
    ExpectFolderHolds({"a.jar"});
}

// Every name a file system holds (255 bytes) must also get a part file beside it.
TEST_F(DownloadTest, LongestNamesDownload) {
    std::string cyrillic;
    // 127 × 2 bytes + "x" = 255 bytes, the same as the 255-byte 'b' name.
    for (int i = 0; i < 127; ++i) cyrillic += "Я";  // two bytes each
    for (const std::string& name : {std::string(237, 'a'), std::string(255, 'b'), cyrillic + "x"}) {
        ASSERT_LE(name.size(), 255u);
        server.serve("/mods3/" + name, "content of " + name.substr(0, 3));
        // The UTF-8 name is turned into a native path so the Cyrillic name survives on each
        // platform.
        const fs::path target = dir / packwell::PathFromUtf8(name);
        // ServerUrl is given the base (server.url("")), the folder and the raw name.
        const DownloadResult r = Download(ServerUrl(server.url(""), "/mods3/", name), target);
        ASSERT_TRUE(r) << name.size() << " bytes: " << r.detail;
        EXPECT_EQ(readFile(target), "content of " + name.substr(0, 3));
    }
    // Three entries means each part file was renamed or removed, even at 255 bytes.
    EXPECT_EQ(listDir(dir).size(), 3u) << "no part file may stay behind";
}

struct SizeCapCase {
    const char* what;
    void (*setUp)(HttpServer&);
    // Whether the body must be saved (true) or refused as TooLarge.
    bool accepted;
};

// The cap that each size case is measured against: 100000 bytes.
constexpr std::int64_t kCap = 100000;
// The chunked case sends 50000 + 50000 + 1 = 100001 bytes with no length, so the count must be
// kept as blocks arrive. The last case announces 2^40 bytes but sends only "x", so only the
// announced length can trigger TooLarge there.
const SizeCapCase kSizeCaps[] = {
    {"exactly the cap", [](HttpServer& s) { s.serve("/f", Pattern(kCap)); }, true},
    {"one byte more, announced", [](HttpServer& s) { s.serve("/f", Pattern(kCap + 1)); }, false},
    {"one byte more, no length announced",
     [](HttpServer& s) { s.serveChunks("/f", {Pattern(kCap / 2), Pattern(kCap / 2), "x"}); }, false},
    {"announced far beyond, never sent", [](HttpServer& s) { s.serveStall("/f", std::size_t{1} << 40, "x"); }, false},
};

class DownloadSizeCap : public DownloadTest, public ::testing::WithParamInterface<SizeCapCase> {};

TEST_P(DownloadSizeCap, RefusesBodiesAboveTheCap) {
    GetParam().setUp(server);
    const DownloadResult r = Download(server.url("/f"), dir / "f", {.maxBytes = kCap});
    if (GetParam().accepted) {
        ASSERT_TRUE(r) << r.detail;
        EXPECT_EQ(fs::file_size(dir / "f"), static_cast<std::uintmax_t>(kCap));
    } else {
        EXPECT_EQ(r.error, DownloadError::TooLarge) << r.detail;
        // A refused body is never counted past the cap.
        EXPECT_LE(r.bytes, kCap);
        ExpectFolderHolds({});
    }
}

// No name generator, so these cases are named by index.
INSTANTIATE_TEST_SUITE_P(Cases, DownloadSizeCap, ::testing::ValuesIn(kSizeCaps));

// Once on https, a redirect may not lead back to plain http, where anyone on the way could
// hand over another file.
#ifdef _WIN32
TEST(RedirectRule, HttpsNeverFallsBackToHttp) {
    // From https, any redirect to http is refused, whatever the letter case of the first scheme.
    // https to another https host and http to https or http are allowed, but not http to ftp.
    EXPECT_FALSE(detail::RedirectAllowed("https://brenvik.example/Update", "http://brenvik.example/Update"));
    EXPECT_FALSE(detail::RedirectAllowed("HTTPS://brenvik.example/Update", "http://brenvik.example/Update"));
    EXPECT_TRUE(detail::RedirectAllowed("https://brenvik.example/Update", "https://mirror.example/Update"));
    EXPECT_TRUE(detail::RedirectAllowed("http://brenvik.example/Update", "https://brenvik.example/Update"));
    EXPECT_TRUE(detail::RedirectAllowed("http://brenvik.example/Update", "http://mirror.example/Update"));
    EXPECT_FALSE(detail::RedirectAllowed("http://brenvik.example/Update", "ftp://brenvik.example/Update"));
}
#else
TEST(RedirectProtocols, HttpsNeverFallsBackToHttp) {
    // The curl side lists the schemes a redirect may use, based on the starting URL: https, in any
    // case, allows only https, while http allows both.
    EXPECT_STREQ(detail::RedirectProtocols("https://brenvik.example/Update"), "https");
    EXPECT_STREQ(detail::RedirectProtocols("HTTPS://brenvik.example/Update"), "https");
    EXPECT_STREQ(detail::RedirectProtocols("http://brenvik.example/Update"), "http,https");
}
#endif

// A redirect to a scheme outside http and https is refused before any byte of the other
// place is read.
TEST_F(DownloadTest, RedirectOutsideTheAllowedSchemesIsRefused) {
    const fs::path secret = tmp.write("secret.txt", "local secret");
    server.serveRedirect("/a.jar", "file://" + secret.generic_string());
    const DownloadResult r = Download(server.url("/a.jar"), dir / "a.jar");
    EXPECT_EQ(r.error, DownloadError::Transport) << r.detail;
    ExpectFolderHolds({});
}

TEST_F(DownloadTest, ConcurrentDownloadsOnWorkerThreads) {
    // 5 workers × 4 files = 20 bodies of 20000 + i × 1000 bytes; for example, m7 is 27000 bytes.
    constexpr int kWorkers = 5;
    constexpr int kFilesEach = 4;
    for (int i = 0; i < kWorkers * kFilesEach; ++i)
        server.serve("/mods3/m" + std::to_string(i), Pattern(20000 + i * 1000));
    server.serve("/mods3/broken", "404: Not Found", 404);
    std::vector<std::thread> workers;
    // Atomics, because several workers update them at once.
    std::atomic<int> ok{0};
    std::atomic<bool> brokenRefused{false};
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            RecordingBar bar;  // each worker drives its own bar
            for (int k = 0; k < kFilesEach; ++k) {
                // Worker w takes names m(w×4) to m(w×4+3), so no two workers write the same file.
                const std::string name = "m" + std::to_string(w * kFilesEach + k);
                if (DownloadFile(server.url("/mods3/" + name), dir / name, &bar)) ++ok;
            }
            // Only worker 0 also fetches the 404, which must fail without disturbing the others.
            if (w == 0) brokenRefused = !DownloadFile(server.url("/mods3/broken"), dir / "broken", &bar);
        });
    for (auto& t : workers) t.join();
    EXPECT_EQ(ok, kWorkers * kFilesEach);
    EXPECT_TRUE(brokenRefused);
    for (int i = 0; i < kWorkers * kFilesEach; ++i)
        EXPECT_EQ(readFile(dir / ("m" + std::to_string(i))), Pattern(20000 + i * 1000)) << i;
    // Exactly 20 entries, so the refused 404 left nothing behind.
    EXPECT_EQ(listDir(dir).size(), static_cast<std::size_t>(kWorkers * kFilesEach));
}

TEST(RemoteFileSize, AnnouncedLengthOrMinusOne) {
    HttpServer server;
    server.serve("/Update.exe", Pattern(123456));
    server.serve("/empty", "");
    server.serveChunks("/chunked", {"abc", "def"});
    server.serve("/missing", "404: Not Found", 404);
    server.serveRedirect("/moved", "/Update.exe");
    // Gives the announced length; 0 for an empty body; -1 when no length is sent (chunked), for a
    // 404 and for a refused connection. The redirect is followed to its target's length.
    EXPECT_EQ(RemoteFileSize(server.url("/Update.exe")), 123456);
    EXPECT_EQ(RemoteFileSize(server.url("/empty")), 0);
    EXPECT_EQ(RemoteFileSize(server.url("/chunked")), -1);
    EXPECT_EQ(RemoteFileSize(server.url("/missing")), -1);
    EXPECT_EQ(RemoteFileSize(server.url("/moved")), 123456);
    RefusingPort refusing;
    EXPECT_EQ(RemoteFileSize(refusing.url("/Update.exe")), -1);
}

TEST(RemoteFileSize, LengthAboveFourGiBStaysWhole) {
    HttpServer server;
    // 5 × 2^30 = 5368709120 bytes is above 2^32, so the length must stay 64-bit; only the header
    // matters, and the body is just "x".
    server.serveStall("/huge", std::size_t{5} << 30, "x");
    EXPECT_EQ(RemoteFileSize(server.url("/huge")), std::int64_t{5} << 30);
}

TEST(IsInternetConnected, ProbeSeamReplacesAndRestores) {
    // The probe replaces the real check, as the two opposite answers show.
    SetInternetConnectedProbe([] { return false; });
    EXPECT_FALSE(IsInternetConnected());
    SetInternetConnectedProbe([] { return true; });
    EXPECT_TRUE(IsInternetConnected());
    // Restoring must bring back the machine's own answer, whatever it is.
    const bool real = platform::HasNetworkConnection();
    // The unary + turns both captureless lambdas into function pointers, so the branches of ?:
    // share one type. The probe installed is the opposite of the real answer, so the ASSERT proves
    // it is in effect.
    SetInternetConnectedProbe(real ? +[] { return false; } : +[] { return true; });
    ASSERT_NE(IsInternetConnected(), real);
    // Passing nullptr removes the probe; matching the real answer afterwards shows the machine's
    // own check is back.
    SetInternetConnectedProbe(nullptr);
    EXPECT_EQ(IsInternetConnected(), real);
}

}  // namespace

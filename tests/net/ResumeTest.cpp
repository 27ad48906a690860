// A download that breaks off keeps its bytes for the next attempt, which asks only for the
// rest, when the manifest names the file's hash; whatever the server or the disk does
// meanwhile, the file ends byte for byte the server's, never old and new bytes mixed. Without a
// hash nothing is continued: no validator proves two bodies are one file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "net/FutureDownloads/FutureDownloads.h"
#include "platform/PartFile.h"
#include "platform/ResumeRecord.h"
#include "tests/support/Digest.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace FutureDownloads;
using packwell::test::HttpServer;
using packwell::test::listDir;
using packwell::test::readFile;
using packwell::test::sampleBytes;
using packwell::test::TempDir;

namespace {

constexpr std::size_t kSize = 300000;

class Resume : public ::testing::Test {
protected:
    TempDir tmp;
    HttpServer server;
    fs::path dir = tmp.root() / "mods";
    fs::path target = dir / "m.jar";
    std::string body = sampleBytes(kSize, 'a');

    void SetUp() override { fs::create_directories(dir); }

    DownloadResult Fetch(const std::optional<std::string>& hashOf = std::nullopt) {
        DownloadOptions options{.stallTimeout = std::chrono::seconds(5), .resume = true};
        if (hashOf) options.sha256 = packwell::test::DigestOf(*hashOf);
        return Download(server.url("/m.jar"), target, options);
    }

    // The first attempt breaks off after `cut` bytes of version v1.
    void CutAt(std::size_t cut, const std::optional<std::string>& hashOf = std::nullopt) {
        server.serveCutOff("/m.jar", body.size(), body.substr(0, cut), "\"v1\"");
        const DownloadResult first = Fetch(hashOf);
        ASSERT_EQ(first.error, DownloadError::Truncated) << first.detail;
        ASSERT_FALSE(fs::exists(target));
    }

    fs::path KeptPart() const { return dir / platform::KeptPartFileName("m.jar"); }

    HttpServer::Request LastRequest() const { return server.requests().back(); }
};

struct Cut {
    const char* name;
    std::size_t at;
    bool hashed;
};

class ResumeAfterCut : public Resume, public ::testing::WithParamInterface<Cut> {};

const Cut kCuts[] = {
    {"nothing", 0, false},        {"one_byte", 1, false},        {"middle", kSize / 2, false},
    {"one_short", kSize - 1, false}, {"nothing_hashed", 0, true},  {"one_byte_hashed", 1, true},
    {"middle_hashed", kSize / 2, true}, {"one_short_hashed", kSize - 1, true},
};

TEST_P(ResumeAfterCut, AsksForTheRestAndEndsWithTheWholeFile) {
    const Cut cut = GetParam();
    const std::optional<std::string> hashOf = cut.hashed ? std::optional(body) : std::nullopt;
    CutAt(cut.at, hashOf);
    server.serveFile("/m.jar", body, "\"v1\"");

    const DownloadResult second = Fetch(hashOf);
    ASSERT_TRUE(second) << second.detail;
    EXPECT_EQ(second.bytes, static_cast<std::int64_t>(kSize));
    EXPECT_TRUE(readFile(target) == body);
    const auto asked = LastRequest();
    if (cut.at == 0 || !cut.hashed) {
        EXPECT_EQ(asked.range, "") << "nothing kept, or nothing that may be continued";
    } else {
        EXPECT_EQ(asked.range, "bytes=" + std::to_string(cut.at) + "-");
        EXPECT_EQ(asked.ifRange, "\"v1\"");
    }
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"m.jar"}) << "neither part file nor record is left";
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeAfterCut, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// The server cannot continue (no Range support) or the file is another by now: the whole new
// body comes and nothing of the kept bytes stays, with or without a hash.
TEST_F(Resume, ServerThatCannotContinueOrAChangedFileStartsFromZero) {
    const std::string changed = sampleBytes(kSize + 7, 'K');
    struct Case {
        const char* name;
        bool ranges;
        std::string etag;
        std::string served;
        bool hashed;
    };
    const Case cases[] = {
        {"no ranges", false, "\"v1\"", body, false},
        {"no ranges, hashed", false, "\"v1\"", body, true},
        {"changed", true, "\"v2\"", changed, false},
        {"changed, hashed", true, "\"v2\"", changed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        CutAt(kSize / 2, c.hashed ? std::optional(c.served) : std::nullopt);
        server.serveFile("/m.jar", c.served, c.etag, c.ranges);
        const DownloadResult second = Fetch(c.hashed ? std::optional(c.served) : std::nullopt);
        ASSERT_TRUE(second) << second.detail;
        if (c.hashed) {
            EXPECT_EQ(LastRequest().range, "bytes=" + std::to_string(kSize / 2) + "-") << "it did ask";
        }
        EXPECT_TRUE(readFile(target) == c.served);
        EXPECT_EQ(listDir(dir), std::vector<std::string>{"m.jar"});
    }
}

// After a power cut the bytes past the last synced length may be anything. With a hash the
// whole part is continued and a wrong whole starts over; without one nothing is continued.
TEST_F(Resume, BytesNotVouchedForAreNeverContinuedUnchecked) {
    for (const bool hashed : {false, true}) {
        SCOPED_TRACE(hashed ? "hashed" : "not hashed");
        fs::remove(target);
        const std::optional<std::string> hashOf = hashed ? std::optional(body) : std::nullopt;
        CutAt(1000, hashOf);
        if (!hashed) {
            EXPECT_TRUE(listDir(dir).empty()) << "nothing kept that will not be continued";
            std::ofstream(KeptPart(), std::ios::binary) << body.substr(0, 1000);
            platform::WriteResumeRecord(target, {"\"v1\"", 1000});  // as an older version left them
        }
        {
            std::ofstream garbage(KeptPart(), std::ios::binary | std::ios::app);
            garbage << std::string(5000, '\0');  // what a power cut may leave past the synced bytes
        }
        server.serveFile("/m.jar", body, "\"v1\"");
        const DownloadResult second = Fetch(hashOf);
        ASSERT_TRUE(second) << second.detail;
        EXPECT_TRUE(readFile(target) == body);
        // Hashed, the whole part was continued, failed its hash, and the file came again from zero.
        EXPECT_EQ(LastRequest().range, "");
        if (hashed) {
            EXPECT_EQ(server.requests().at(server.requests().size() - 2).range, "bytes=6000-");
        }
        EXPECT_EQ(listDir(dir), std::vector<std::string>{"m.jar"});
    }
}

// A hashed download puts its record down as soon as the answer names a validator, before any
// byte: killed at any moment after, the next attempt may go on from whatever the part holds, as
// the hash checks it all.
TEST_F(Resume, AHashedDownloadHasItsRecordFromItsFirstByte) {
    server.serveFile("/m.jar", body, "\"v1\"", true, std::chrono::milliseconds(1000));
    const fs::path record = dir / platform::ResumeRecordName("m.jar");
    std::atomic<bool> cancel{false};
    DownloadResult result;
    std::thread download([&] {
        DownloadOptions options{.cancel = &cancel, .stallTimeout = std::chrono::seconds(30), .resume = true};
        options.sha256 = packwell::test::DigestOf(body);
        result = Download(server.url("/m.jar"), target, options);
    });
    bool seen = false;
    for (int i = 0; i < 2000 && !seen; ++i) {
        seen = fs::exists(record);
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    cancel = true;
    download.join();
    EXPECT_TRUE(seen) << "no record while the body was arriving";
    EXPECT_EQ(result.error, DownloadError::Cancelled);
    EXPECT_FALSE(fs::exists(target));
}

// A kept part as long as the file is now or longer: the server answers 416, and the download
// starts over rather than failing.
TEST_F(Resume, ARangePastTheFilesEndStartsOver) {
    const std::string shorter = body.substr(0, 100000);
    CutAt(150000, shorter);
    server.serveFile("/m.jar", shorter, "\"v1\"");
    const DownloadResult second = Fetch(shorter);
    ASSERT_TRUE(second) << second.detail;
    EXPECT_TRUE(readFile(target) == shorter);
    const auto asked = server.requests();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[asked.size() - 2].range, "bytes=150000-");
    EXPECT_EQ(asked.back().range, "");
}

// A server that answers a resume with anything but the rest of the same file (another part of
// it, a range past its end, bytes of another file under the same ETag, a body encoded in a way
// never asked for) never gets its bytes committed as the mod: with a hash the splice fails it
// and the file comes whole; without one nothing was continued to begin with.
TEST_F(Resume, AnAnswerThatIsNotTheRestIsNeverSplicedIn) {
    const std::string changed = sampleBytes(kSize, 'Z');  // same size: same ETag from a server that goes by size and time
    using Headers = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::function<void()> serve;
        const std::string* wanted;  // the file that must end in place; null: none may
    };
    const Case cases[] = {
        {"a part of the rest",
         [&] { server.serveAnswer("/m.jar", 206, Headers{{"Content-Range", "bytes 100000-149999/300000"}, {"ETag", "\"v1\""}},
                                  body.substr(100000, 50000)); },
         nullptr},
        {"a range past the end",
         [&] { server.serveAnswer("/m.jar", 206, Headers{{"Content-Range", "bytes 300000-300009/300000"}, {"ETag", "\"v1\""}},
                                  std::string(10, 'x')); },
         nullptr},
        {"a range of no known total",
         [&] { server.serveAnswer("/m.jar", 206, Headers{{"Content-Range", "bytes 100000-299999/*"}, {"ETag", "\"v1\""}},
                                  body.substr(100000)); },
         nullptr},
        {"another file under the same ETag", [&] { server.serveFile("/m.jar", changed, "\"v1\""); }, &changed},
        {"gzip never asked for",
         [&] { server.serveAnswer("/m.jar", 200, Headers{{"Content-Encoding", "gzip"}, {"ETag", "\"v1\""}}, body); },
         nullptr},
    };
    for (const Case& c : cases) {
        for (const bool hashed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (hashed ? ", hashed" : ""));
            fs::remove(target);
            const std::string& want = c.wanted ? *c.wanted : body;
            const std::optional<std::string> hashOf = hashed ? std::optional(want) : std::nullopt;
            CutAt(100000, hashOf);
            c.serve();
            const DownloadResult second = Fetch(hashOf);
            if (c.wanted) {
                ASSERT_TRUE(second) << second.detail;
                EXPECT_TRUE(readFile(target) == *c.wanted);
            } else {
                EXPECT_EQ(second.error, DownloadError::BadAnswer) << second.detail;
                EXPECT_FALSE(fs::exists(target));
            }
            if (!hashed) {
                EXPECT_EQ(LastRequest().range, "");
            }
            EXPECT_EQ(listDir(dir), c.wanted ? std::vector<std::string>{"m.jar"} : std::vector<std::string>{})
                << "no part file or record left behind";
        }
    }
}

#ifndef _WIN32
// A disk that fills while a kept part is continued costs the attempt, not the progress: the part
// stays, cut to the bytes surely written, and the next attempt goes on from there. (A file-size
// limit imitates the full disk, for root too.)
TEST_F(Resume, AFullDiskKeepsTheKeptPart) {
    CutAt(50000, body);
    server.serveFile("/m.jar", body, "\"v1\"");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 120000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const DownloadResult full = Fetch(body);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_EQ(full.error, DownloadError::WriteFailed) << full.detail;
    ASSERT_TRUE(fs::exists(KeptPart()));
    const auto kept = static_cast<std::int64_t>(fs::file_size(KeptPart()));
    EXPECT_GE(kept, 50000);

    const DownloadResult again = Fetch(body);
    ASSERT_TRUE(again) << again.detail;
    EXPECT_EQ(LastRequest().range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_TRUE(readFile(target) == body);
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"m.jar"});
}

// What someone planted under the names of the kept part and its record is never waited on and
// never written through: a pipe as the record (its open would wait for ever), a pipe or a second
// name of a file outside the folder as the part (the download would rewrite that file). Each
// goes, and the mod comes whole.
TEST_F(Resume, PlantedFilesNeitherHangNorWriteOutside) {
    const fs::path outside = tmp.root() / "outside.bin";
    const fs::path record = dir / platform::ResumeRecordName("m.jar");
    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"pipe as the record",
         [&] {
             std::ofstream(KeptPart(), std::ios::binary) << body.substr(0, 1000);
             ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
         }},
        {"pipe as the part", [&] { ASSERT_EQ(::mkfifo(KeptPart().c_str(), 0600), 0); }},
        {"hard link as the part",
         [&] {
             fs::create_hard_link(outside, KeptPart());
             platform::WriteResumeRecord(target, {"\"v1\"", 0, server.url("/m.jar")});
         }},
    };
    server.serveFile("/m.jar", body, "\"v1\"");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target);
        std::ofstream(outside, std::ios::binary) << "not the game's";
        c.plant();
        const DownloadResult r = Fetch(body);
        ASSERT_TRUE(r) << r.detail;
        EXPECT_TRUE(readFile(target) == body);
        EXPECT_EQ(readFile(outside), "not the game's");
        EXPECT_EQ(listDir(dir), std::vector<std::string>{"m.jar"});
    }
}
#endif

// A body without a validator could never be asked for again safely, and one that failed for
// good (an error page, here in place of a kept start) takes the kept bytes with it.
TEST_F(Resume, NothingIsKeptThatCouldNotBeContinued) {
    server.serveCutOff("/m.jar", body.size(), body.substr(0, 5000));  // no ETag
    EXPECT_EQ(Fetch(body).error, DownloadError::Truncated);
    EXPECT_TRUE(listDir(dir).empty());
    CutAt(5000, body);
    ASSERT_EQ(listDir(dir).size(), 2u) << "the kept part and its record";
    server.serve("/m.jar", "<p>404: Not Found</p>", 200);
    EXPECT_EQ(Fetch(body).error, DownloadError::ErrorPage);
    EXPECT_TRUE(listDir(dir).empty());
}

// Two downloads of one mod at once never share the kept part file: the second writes a fresh
// one of its own.
TEST_F(Resume, OneWriterPerKeptPartFile) {
    platform::PartFile first(target, platform::PartFile::Mode::Resumable);
    platform::PartFile second(target, platform::PartFile::Mode::Resumable);
    ASSERT_TRUE(first.IsOpen() && second.IsOpen());
    EXPECT_TRUE(first.IsResumable());
    EXPECT_FALSE(second.IsResumable());
    EXPECT_NE(first.Path(), second.Path());
}

}  // namespace

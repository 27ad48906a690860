// The small rules a resumed download stands on: which names are the program's own part files and
// records (the cleanup removes those, and nothing else), which validator may be sent back, which
// 206 is the rest of the file, and a record that was tampered with or cut short reading as none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "net/FutureDownloads/ResumePoint.h"
#include "platform/PartFile.h"
#include "platform/ResumeRecord.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace FutureDownloads::detail;

namespace {

TEST(ResumeRules, OnlyThePartNamesThisProgramMakesAreTakenForItsOwn) {
    const std::string part = platform::PartFileName("m.jar");
    const std::string kept = platform::KeptPartFileName("m.jar");
    const std::string record = platform::ResumeRecordName("m.jar");
    EXPECT_TRUE(platform::IsPartFileName(part));
    EXPECT_TRUE(platform::IsKeptPartFileName(kept));
    EXPECT_TRUE(platform::IsResumeRecordName(record));
    EXPECT_EQ(platform::KeptPartOfRecord(record), kept);
    const struct {
        const char* why;
        std::string name;
    } refused[] = {
        {"a character more", part.substr(0, part.size() - 5) + "x.part"},
        {"a character less", part.substr(0, part.size() - 6) + ".part"},
        {"a kept part is no fresh one", kept},
        {"a mod", "m.jar"},
        {"a record is no part", record},
        {"a kept part a character longer", kept.substr(0, kept.size() - 5) + "0.part"},
        {"not hex", std::string(kept).replace(4, 1, "g")},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(platform::IsPartFileName(r.name)) << r.why << ": " << r.name;
        if (r.name != kept) {
            EXPECT_FALSE(platform::IsKeptPartFileName(r.name)) << r.why << ": " << r.name;
        }
    }
    EXPECT_FALSE(platform::IsResumeRecordName(record + "x"));
    EXPECT_FALSE(platform::IsResumeRecordName("x" + record));
}

// A weak ETag may not be sent back as If-Range; Last-Modified then stands in, and with neither
// the body can never be continued.
TEST(ResumeRules, OnlyAStrongETagOrALastModifiedDateIsAValidator) {
    const struct {
        std::string etag, lastModified, expected;
    } cases[] = {
        {"\"v1\"", "Sun, 06 Nov 1994 08:49:37 GMT", "\"v1\""},
        {"W/\"v1\"", "Sun, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT"},
        {"W/\"v1\"", "", ""},
        {"", "Sun, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        ResponseHead head;
        head.etag = c.etag;
        head.lastModified = c.lastModified;
        EXPECT_EQ(Validator(head), c.expected) << c.etag << " | " << c.lastModified;
    }
}

TEST(ResumeRules, A206IsTheRestOnlyWhenEveryPartOfItsRangeSaysSo) {
    const struct {
        const char* range;
        std::int64_t length;  // Content-Length, -1: none
        bool rest;            // of a file continued from byte 100
    } cases[] = {
        {"bytes 100-299/300", 200, true},
        {"bytes 100-299/300", -1, true},
        {"bytes 100-299/300", 150, false},  // the length says otherwise
        {"bytes 100-199/300", 100, false},  // stops short of the end
        {"bytes 99-299/300", 201, false},   // starts elsewhere
        {"bytes 100-299/*", 200, false},    // no total
        {"bytes 300-309/300", 10, false},   // past the end
        {"bytes 100-299/300x", 200, false},
        {"items 100-299/300", 200, false},
        {"bytes 100-99999999999999999999/300", -1, false},
        {"", 200, false},
    };
    for (const auto& c : cases) {
        ResponseHead head;
        head.status = 206;
        head.contentRange = c.range;
        head.announced = c.length;
        EXPECT_EQ(CarriesTheRest(head, 100), c.rest) << c.range << " length " << c.length;
    }
}

// A record reads back only for its own target, whole and unchanged.
TEST(ResumeRules, ARecordChangedCutOrForAnotherFileReadsAsNone) {
    packwell::test::TempDir tmp;
    const fs::path target = tmp.root() / "m.jar";
    ASSERT_TRUE(platform::WriteResumeRecord(target, {"\"v1\"", 1234, "http://a.example/m.jar"}));
    const auto back = platform::ReadResumeRecord(target);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->validator, "\"v1\"");
    EXPECT_EQ(back->length, 1234);
    EXPECT_EQ(back->source, "http://a.example/m.jar");

    const fs::path file = tmp.root() / platform::ResumeRecordName("m.jar");
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const struct {
        const char* what;
        std::string text;
    } spoilt[] = {
        {"validator changed", std::string(text).replace(text.find("v1"), 2, "v2")},
        {"length changed", std::string(text).replace(text.find("1234"), 4, "9234")},
        {"source changed", std::string(text).replace(text.find("a.example"), 1, "b")},
        {"cut short", text.substr(0, text.size() - 3)},
        {"another target's", std::string(text).replace(0, 5, "n.jar")},
    };
    for (const auto& s : spoilt) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << s.text;
        EXPECT_FALSE(platform::ReadResumeRecord(target)) << s.what;
    }
}

}  // namespace

/*
 * Checks CheckPack, CheckMirrors and MakeOwnerOnlyTempFolder against a PackFixture pack folder.
 * The table test first proves the fixture clean under kModList. It then lets one case bend a file
 * or one manifest line, and demands exactly the expected multiset of Problem kinds, each reported
 * on a single line. Later tests run RefreshPack first, optionally signing with a generated key, so
 * CheckPack sees recorded programs and mirrors, and then delete files to show a lockout. Mirror
 * tests serve copies from local HttpServer instances and check both the MirrorFault list and the
 * temporary folder the copies pass through.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/extras/ForgeInstall.h"
#include "tests/packtool/PackFixture.h"
#include "platform/OwnerOnlyFile.h"
#include "platform/Utf8Path.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestSystem.h"
#include "tools/packwell-pack/PackError.h"
#include "tools/packwell-pack/MirrorCheck.h"
#include "tools/packwell-pack/PackCheck.h"
#include "tools/packwell-pack/PackRefresh.h"
#include "tools/packwell-pack/PackSigning.h"

namespace fs = std::filesystem;

namespace packwell::pack {
namespace {

using Kind = Problem::Kind;
using test::PackFixture;

// A clean manifest for the fixture, written by hand so each case can bend one line of it.
const std::string kModList =
    "[modlist]\r\nCount=3\r\n"
    "mod1=Baubles-1.12-1.5.2.jar\r\nmod1size=3000\r\n"
    "mod2=[1.12.2] Journey Map (client).jar\r\nmod2size=70000\r\n"
    "mod3=zz_last.jar\r\nmod3size=1\r\n";

// Only the first occurrence is replaced. A missing fragment throws, so a mistyped case fails
// loudly instead of leaving the manifest clean while still expecting damage.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("fixture text lacks " + from);
    return text.replace(at, from.size(), to);
}

// SHA-256 of "z", the content of zz_last.jar.
const std::string kDigestOfZ = "594e519ae499312b29433b7dd8a97ff068defcba9755b6d5d00e84c524d67b06";

// Adds a mod3sha256 line straight after mod3's size line, keeping the CRLF endings, so only the
// third entry carries a digest.
std::string WithDigest(const std::string& digest) {
    return Replaced(kModList, "mod3size=1\r\n", "mod3size=1\r\nmod3sha256=" + digest + "\r\n");
}

// Raises only a to f, so a hex digest such as "594e…" becomes "594E…" while every other character
// stays as it was.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The damage is applied to an already clean fixture. The expected kinds form a multiset because
// one damage can raise the same kind several times and report order is not compared.
struct CheckCase {
    const char* what;
    std::function<void(const PackFixture&)> damage;
    std::multiset<Kind> expected;
};

// Lets gtest print a case by its description rather than as raw struct bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class CheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, FindsExactlyTheDamage) {
    PackFixture pack;
    pack.setManifest(kModList);
    // The fixture must be clean first, so the expected kinds count only what the damage
    // introduced.
    ASSERT_EQ(CheckPack(pack.dir), std::vector<Problem>{}) << "the fixture itself must be clean";

    GetParam().damage(pack);
    const std::vector<Problem> problems = CheckPack(pack.dir);
    std::multiset<Kind> kinds;
    for (const auto& p : problems) {
        kinds.insert(p.kind);
        // Every problem must fit on one line.
        EXPECT_EQ(p.text.find('\n'), std::string::npos) << "one line per problem: " << p.text;
    }
    // On a mismatch, an immediately invoked lambda prints every problem text, one per line.
    EXPECT_EQ(kinds, GetParam().expected) << [&] {
        std::string all;
        for (const auto& p : problems) all += p.text + "\n";
        return all;
    }();
}

// Cases are named by index because the descriptions hold spaces and brackets that gtest parameter
// names cannot.
INSTANTIATE_TEST_SUITE_P(
    Damage, CheckTable,
    ::testing::Values(
        CheckCase{"missing file", [](const PackFixture& p) { fs::remove(p.dir / "mods3/zz_last.jar"); }, {Kind::FileMissing}},
        CheckCase{"wrong size", [](const PackFixture& p) { p.write("mods3/zz_last.jar", "zz"); }, {Kind::WrongSize}},
        CheckCase{"digest of other content",
                  [](const PackFixture& p) { p.setManifest(WithDigest(std::string(64, '0'))); }, {Kind::WrongHash}},
        CheckCase{"digest not 64 hex digits",
                  [](const PackFixture& p) { p.setManifest(WithDigest(kDigestOfZ.substr(1))); }, {Kind::BadHash}},
        CheckCase{"the right digest in capitals", [](const PackFixture& p) { p.setManifest(WithDigest(Upper(kDigestOfZ))); }, {}},
        CheckCase{"unsafe name",
                  [](const PackFixture& p) { p.setManifest(Replaced(kModList, "mod3=zz_last.jar", "mod3=..\\zz_last.jar")); },
                  {Kind::UnsafeName, Kind::Unlisted}},
        CheckCase{"name longer than a file system holds",
                  [](const PackFixture& p) {
                      std::string cyrillic;
                      // Each "Я" takes two UTF-8 bytes. Renaming mod3 also leaves zz_last.jar on
                      // disk unnamed, hence the Unlisted beside NameTooLong.
                      for (int i = 0; i < 128; ++i) cyrillic += "Я";  // 256 bytes, 128 letters
                      p.setManifest(Replaced(kModList, "mod3=zz_last.jar", "mod3=" + cyrillic));
                  },
                  {Kind::NameTooLong, Kind::Unlisted}},
        CheckCase{"marker phrase inside a file, split over a line break",
                  [](const PackFixture& p) {
                      std::string body(3000, 'b');
                      // The marker is cut by CRLF and a leading space at offset 1000 of a
                      // 3000-byte body, which keeps the size right. It must still be found as an
                      // ErrorPhrase.
                      body.replace(1000, 20, "<h1>404: Not\r\n Found");
                      p.write("mods3/Baubles-1.12-1.5.2.jar", body);
                  },
                  {Kind::ErrorPhrase}},
        CheckCase{"marker phrase in the settings program",
                  [](const PackFixture& p) { p.write("Settingss.exe", "unknown domain"); },
                  {Kind::ErrorPhrase}},
        CheckCase{"gap in the numbering",
                  [](const PackFixture& p) {
                      // Dropping mod2 leaves entries 1 and 3, a gap at 2, and the Journey Map jar
                      // on disk becomes Unlisted.
                      p.setManifest(Replaced(kModList, "mod2=[1.12.2] Journey Map (client).jar\r\n", ""));
                  },
                  {Kind::Gap, Kind::Unlisted}},
        CheckCase{"entry beyond Count",
                  [](const PackFixture& p) { p.setManifest(Replaced(kModList, "Count=3", "Count=2")); },
                  {Kind::BeyondCount, Kind::Unlisted}},
        CheckCase{"Count not a number",
                  [](const PackFixture& p) { p.setManifest(Replaced(kModList, "Count=3", "Count=3 mods")); },
                  {Kind::BadCount, Kind::Unlisted, Kind::Unlisted, Kind::Unlisted}},
        // What admins get wrong by hand: a misspelt section or key, a Count below the entries, a
        // new file never listed. Clients would see no mods, or one less, and report the folder in step.
        CheckCase{"misspelt section",
                  [](const PackFixture& p) { p.setManifest(Replaced(kModList, "[modlist]", "[modlst]")); },
                  {Kind::UnreadSection, Kind::Unlisted, Kind::Unlisted, Kind::Unlisted}},
        CheckCase{"misspelt key",
                  [](const PackFixture& p) { p.setManifest(Replaced(kModList, "mod1size=3000", "mod1sise=3000")); },
                  {Kind::UnreadKey, Kind::BadSize}},
        CheckCase{"a key with a leading zero and a line before any section",
                  [](const PackFixture& p) { p.setManifest("owner=me\r\n" + kModList + "mod01size=3000\r\n"); },
                  {Kind::UnreadKey, Kind::UnreadKey}},
        CheckCase{"Count below the entries by two",
                  [](const PackFixture& p) { p.setManifest(Replaced(kModList, "Count=3", "Count=1")); },
                  {Kind::BeyondCount, Kind::BeyondCount, Kind::Unlisted, Kind::Unlisted}},
        CheckCase{"a new mod never listed",
                  [](const PackFixture& p) { p.write("mods3/new-mod.jar", "new"); },
                  {Kind::Unlisted}},
        CheckCase{"a mirror that is no address",
                  [](const PackFixture& p) { p.setManifest(kModList + "[mirrors]\r\nCount=2\r\nurl1=https://cdn.example/p\r\nurl2=cdn.example\r\n"); },
                  {Kind::BadMirror}},
        CheckCase{"size not a number", [](const PackFixture& p) { p.setManifest(Replaced(kModList, "mod3size=1", "mod3size=1b")); },
                  {Kind::BadSize}},
        CheckCase{"same name twice and a letter-case twin",
                  [](const PackFixture& p) {
                      // mod4 repeats zz_last.jar exactly, giving Duplicate, and mod5 differs only
                      // in letter case, giving CaseClash. Count is raised to 5 so neither entry
                      // counts as beyond Count.
                      p.write("mods3/ZZ_LAST.jar", "Z");
                      p.setManifest(Replaced(kModList, "Count=3", "Count=5") +
                                    "mod4=zz_last.jar\r\nmod4size=1\r\nmod5=ZZ_LAST.jar\r\nmod5size=1\r\n");
                  },
                  {Kind::Duplicate, Kind::CaseClash}},
        CheckCase{"dellist names a mod of the pack",
                  [](const PackFixture& p) { p.setManifest(kModList + "[dellist]\r\nCount=2\r\nmod1=old.jar\r\nmod2=zz_last.jar\r\n"); },
                  {Kind::DeletesAMod}},
        CheckCase{"dellist names a mod of the pack in other letter case, Cyrillic too",
                  [](const PackFixture& p) {
                      // The dellist names this file as жУРНАЛ.jar, so the case-insensitive match
                      // must fold Cyrillic letters as well as ASCII.
                      p.write("mods3/Журнал.jar", "J");
                      p.setManifest(Replaced(kModList, "Count=3", "Count=4") + "mod4=Журнал.jar\r\nmod4size=1\r\n" +
                                    "[dellist]\r\nCount=2\r\nmod1=ZZ_LAST.JAR\r\nmod2=жУРНАЛ.jar\r\n");
                  },
                  {Kind::DeletesAMod, Kind::DeletesAMod}},
        CheckCase{"names Windows cannot hold",
                  [](const PackFixture& p) {
                      // A trailing dot and a '?' each give UnsafeName. These files are never
                      // written, yet no FileMissing is expected alongside them.
                      p.setManifest(Replaced(kModList, "Count=3", "Count=5") +
                                    "mod4=dotmod.jar.\r\nmod4size=1\r\nmod5=what?.jar\r\nmod5size=1\r\n");
                  },
                  {Kind::UnsafeName, Kind::UnsafeName}},
        CheckCase{"version clients refuse",
                  [](const PackFixture& p) {
                      // The shell characters in lastversion are the only fault, since both update
                      // programs are written.
                      p.setManifest("[Update]\r\nlastversion=1.2.7 & del *\r\n" + kModList);
                      p.write("Update.exe", "MZ");
                      p.write("Update-linux", "\x7f" "ELF");
                  },
                  {Kind::UnsafeVersion}},
        CheckCase{"version too long for the program's file name",
                  [](const PackFixture& p) {
                      // A version of 65 digits is expected to be refused as too long.
                      p.setManifest("[Update]\r\nlastversion=" + std::string(65, '7') + "\r\n" + kModList);
                      p.write("Update.exe", "MZ");
                      p.write("Update-linux", "\x7f" "ELF");
                  },
                  {Kind::UnsafeVersion}},
        CheckCase{"forge installer missing, settings program empty",
                  [](const PackFixture& p) {
                      // The installer's absence gives FileMissing, and a zero-byte Settingss.exe
                      // gives EmptyFile.
                      fs::remove(p.dir / kForgeInstallerName);
                      p.write("Settingss.exe", "");
                  },
                  {Kind::FileMissing, Kind::EmptyFile}},
        CheckCase{"manifest missing", [](const PackFixture& p) { fs::remove(p.dir / "Update"); }, {Kind::ManifestMissing}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A client of another version must update at start and ends when it cannot fetch the new
// program: an announced version without it locks every player of that build out. Linux clients
// are known to exist only from a signed linuxsha256; otherwise their program's absence is a warning.
TEST(Check, AnnouncedVersionWithoutItsProgramIsALockout) {
    // Pairs a kind with its warning flag. The defaulted == lets whole vectors be compared in
    // order.
    struct Said {
        Kind kind;
        bool warning;
        bool operator==(const Said&) const = default;
    };
    // A missing Update.exe is always an error. A missing Update-linux is only a warning unless a
    // signed linuxsha256 shows Linux clients exist.
    const Said lockout{Kind::NoNewProgram, false}, maybeLockout{Kind::NoNewProgram, true};
    const struct {
        const char* what;
        bool announced, signedPack;
        std::vector<std::string> published;  // of Update.exe and Update-linux, when the pack is made
        std::vector<std::string> removed;    // afterwards
        std::vector<Said> expected;
    } cases[] = {
        {"no version announced, no programs", false, false, {}, {}, {}},
        {"announced, both programs there", true, false, {"Update.exe", "Update-linux"}, {}, {}},
        {"announced, Update.exe missing", true, false, {"Update-linux"}, {}, {lockout}},
        {"announced, Update-linux missing", true, false, {"Update.exe"}, {}, {maybeLockout}},
        {"announced, neither there", true, false, {}, {}, {lockout, maybeLockout}},
        {"signed, no version announced, no programs", false, true, {}, {}, {}},
        {"signed, announced, both there", true, true, {"Update.exe", "Update-linux"}, {}, {}},
        {"signed, announced, signed Update.exe gone", true, true, {"Update.exe", "Update-linux"}, {"Update.exe"}, {lockout}},
        {"signed, announced, signed Update-linux gone", true, true, {"Update.exe", "Update-linux"}, {"Update-linux"}, {lockout}},
        {"signed, announced, never an Update-linux", true, true, {"Update.exe"}, {}, {maybeLockout}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PackFixture pack;
        const auto key = pack.tmp.root() / "admin.key";
        const TrustKeys keys = TrustKeys::FromText(GenerateKeyFile(key));
        if (c.announced) pack.setManifest("[Update]\r\nlastversion=1.2.7\r\n");  // refresh keeps it
        // The MZ and ELF openings mark each program for its own platform.
        for (const auto& file : c.published) pack.write(file, file == "Update.exe" ? "MZ new" : "\x7f" "ELF new");
        // Only a signed refresh records the programs' digests, so removing Update-linux afterwards
        // turns the warning into a lockout.
        RefreshPack({.dir = pack.dir, .signKey = c.signedPack ? std::optional(key) : std::nullopt});
        for (const auto& file : c.removed) fs::remove(pack.dir / file);

        std::vector<Said> said;
        std::string texts;
        // Keys are passed only for signed packs, letting CheckPack trust the signature there.
        for (const Problem& p : CheckPack(pack.dir, {.keys = c.signedPack ? &keys : nullptr})) {
            said.push_back({p.kind, p.warning});
            texts += p.text + "\n";
            // The text must quote the announced version.
            if (p.kind == Kind::NoNewProgram) EXPECT_THAT(p.text, ::testing::HasSubstr("lastversion \"1.2.7\""));
        }
        EXPECT_EQ(said, c.expected) << texts;
    }
}

// A missing folder throws rather than yielding a problem list.
TEST(Check, RefusesAMissingFolder) {
    PackFixture pack;
    EXPECT_THROW(CheckPack(pack.dir / "nowhere"), PackError);
}

// The client stops reading text at a byte 26, so a marker after one is no problem for it.
TEST(Check, MarkerAfterEndOfTextByteIsHarmless) {
    PackFixture pack;
    // The literal is split so \x7f does not swallow E and F as hex digits. The length 5 keeps the
    // byte 26.
    std::string body = std::string("\x7f" "ELF\x1a", 5) + "404: Not Found";
    // Padding to 3000 bytes, the size listed for Baubles, keeps WrongSize out.
    body.resize(3000, '\0');
    pack.write("mods3/Baubles-1.12-1.5.2.jar", body);
    pack.setManifest(kModList);
    EXPECT_EQ(CheckPack(pack.dir), std::vector<Problem>{});
}

// Names from the manifest reach the terminal and the file system only once known safe.
TEST(Check, HostileNameIsShownEscapedAndNeverOpened) {
    PackFixture pack;
    pack.write("outside.jar", "x");
    // The name climbs out of the folder and ends with the escape sequence that clears a terminal.
    pack.setManifest(Replaced(kModList, "mod3=zz_last.jar", "mod3=../outside.jar\x1b[2J"));
    std::vector<Problem> problems = CheckPack(pack.dir);
    std::erase_if(problems, [](const Problem& p) { return p.kind == Kind::Unlisted; });  // zz_last.jar, no longer named
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, Kind::UnsafeName);
    // The ESC byte must be shown as the four characters \x1B, never sent raw.
    EXPECT_NE(problems[0].text.find("../outside.jar\\x1B[2J"), std::string::npos) << problems[0].text;
}

// Each mirror is asked for every mod and held to the digest the clients hold it to: a copy
// missing or of other bytes is one line naming the mirror and the file; a good mirror gives none.
TEST(Check, MirrorsMissingOrDifferentCopiesAreNamed) {
    test::PackFixture pack;
    test::HttpServer good, bad;
    // The bad mirror lacks zz_last.jar and serves Baubles, the only name starting with B, as X's
    // of the same size, so only the digest tells it apart.
    for (const auto& [name, body] : pack.mods) {
        good.serveFile("/mods3/" + name, body, "\"g\"");
        if (name != "zz_last.jar") bad.serveFile("/mods3/" + name, name.starts_with("B") ? std::string(body.size(), 'X') : body, "\"b\"");
    }
    RefreshRequest request{.dir = pack.dir};
    request.mirrors = {good.url(""), bad.url("")};
    // RefreshPack writes the manifest, mirrors included, that CheckMirrors then reads.
    RefreshPack(request);

    const std::vector<MirrorFault> faults = CheckMirrors(pack.dir);

    // Faults come Baubles first, then zz_last.jar, and the good mirror raises none.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].mirror, bad.url(""));
    EXPECT_EQ(faults[0].file, "Baubles-1.12-1.5.2.jar");
    EXPECT_THAT(faults[0].what, ::testing::StartsWith("differs"));
    EXPECT_EQ(faults[1].file, "zz_last.jar");
    EXPECT_EQ(faults[1].what, "missing (HTTP 404)");
    // The good mirror is asked exactly once per mod.
    EXPECT_EQ(good.requestCount(), pack.mods.size());
}

// Sets a variable for one test's length.
class ScopedEnv {
public:
    // old_ reads name_, which works only because name_ is declared before old_.
    ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)), old_(test::GetEnv(name_)) {
        test::SetEnv(name_, value);
    }
    // Puts back what was read at construction, including absence.
    ~ScopedEnv() { test::SetEnv(name_, old_); }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The copies fetched go to a folder made for this check alone, under a name nobody could take
// ahead: the fixed names once used, all planted in the temporary folder (one with a file in it),
// neither stop the check nor are written to, and nothing of the check's own is left behind.
TEST(Check, MirrorCopiesGoToAFolderNobodyCouldPlantAhead) {
    test::PackFixture pack;
    test::HttpServer mirror;
    for (const auto& [name, body] : pack.mods) mirror.serveFile("/mods3/" + name, body, "\"m\"");
    RefreshRequest request{.dir = pack.dir};
    request.mirrors = {mirror.url("")};
    RefreshPack(request);

    const fs::path tmp = pack.tmp.root() / "tmp";
    std::vector<std::string> planted;
    // The loop runs 0 to 1001 inclusive, so 1002 fixed names are taken, more than a thousand.
    for (int i = 0; i <= 1001; ++i) {
        planted.push_back("packwell-mirror-check-" + std::to_string(i));
        fs::create_directories(tmp / planted.back());
    }
    // A file inside the first folder would show any overwrite.
    pack.tmp.write("tmp/packwell-mirror-check-0/copy", "planted");
    // Sorted to match listDir's order.
    std::sort(planted.begin(), planted.end());
    // All three variables are set so the temporary folder is tmp on any platform.
    const ScopedEnv tmpDir{"TMPDIR", Utf8FromPath(tmp)}, winTmp{"TMP", Utf8FromPath(tmp)},
        winTemp{"TEMP", Utf8FromPath(tmp)};

    std::vector<MirrorFault> faults;
    ASSERT_NO_THROW(faults = CheckMirrors(pack.dir));
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(mirror.requestCount(), pack.mods.size());
    // Afterwards only the planted folders remain, so the check's own folder is gone.
    EXPECT_EQ(test::listDir(tmp), planted);
    EXPECT_EQ(test::readFile(tmp / "packwell-mirror-check-0" / "copy"), "planted");

    // Each folder is new, empty, of another name, and (where rights are bits) the owner's alone.
    const fs::path first = platform::MakeOwnerOnlyTempFolder("packwell-mirror-check-");
    // Two calls with one prefix must give distinct new folders.
    const fs::path second = platform::MakeOwnerOnlyTempFolder("packwell-mirror-check-");
    for (const fs::path& made : {first, second}) {
        // equivalent, not ==, since the two spellings of the path may differ.
        EXPECT_TRUE(fs::equivalent(made.parent_path(), tmp)) << Utf8FromPath(made);
        EXPECT_EQ(std::count(planted.begin(), planted.end(), Utf8FromPath(made.filename())), 0);
        EXPECT_TRUE(fs::is_directory(made) && fs::is_empty(made));
#ifndef _WIN32
        // Only the owner's read, write and execute bits may be set.
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
    }
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace packwell::pack

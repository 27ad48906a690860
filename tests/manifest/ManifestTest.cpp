/*
 * Tests how ReadManifest turns parsed INI text into mod and delete lists, mirrors and a size
 * total, how UpdateOffered compares versions, and how mod file names are checked and keyed.
 * Entries are read as modN and modNsize for N from 1 to the section's Count, with section and key
 * names in any letter case. Counts and sizes follow the integer rules, so text that is no number
 * gives no entries for a Count and 0 for a size. PrintTo lets gtest print ManifestEntry values in
 * failure messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/manifest/Manifest.h"
#include "core/manifest/ModFileName.h"

namespace packwell {

// Sits in packwell itself, beside ManifestEntry, where argument-dependent lookup finds it; inside
// the unnamed namespace gtest would not use it.
void PrintTo(const ManifestEntry& e, std::ostream* os) { *os << "{" << e.name << ", " << e.size << "}"; }

namespace {

struct ManifestCase {
    const char* what;
    std::string text;
    std::vector<ManifestEntry> mods;
    std::vector<std::string> dels;
};

class ManifestTable : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestTable, ReadsEntriesInNumberOrder) {
    const auto& c = GetParam();
    const Manifest m = ReadManifest(IniData::Parse(c.text));
    EXPECT_EQ(m.modList.entries, c.mods);
    EXPECT_EQ(m.delList.entries, c.dels);
}

// Count bounds the loop: mod4 beyond Count=3 is dropped, a missing modN gives an empty name, a
// Count of "16abc" or below zero gives no entries, and dellist reads its own Count; cases are
// named by index because the descriptions hold blanks, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestTable,
    ::testing::Values(
        ManifestCase{"entry beyond Count ignored",
                     "[modlist]\nCount=3\nmod1=a.jar\nmod1size=10\nmod2=b.jar\nmod2size=20\nmod3=c.jar\nmod3size=30\n"
                     "mod4=d.jar\nmod4size=40\n",
                     {{"a.jar", 10}, {"b.jar", 20}, {"c.jar", 30}},
                     {}},
        ManifestCase{"missing name key gives the empty name",
                     "[modlist]\nCount=2\nmod1=a.jar\nmod1size=1\nmod2size=7\n",
                     {{"a.jar", 1}, {"", 7}},
                     {}},
        ManifestCase{"keys in other letter case", "[MODLIST]\ncount=1\nMOD1=A.jar\nMod1Size=5\n", {{"A.jar", 5}}, {}},
        ManifestCase{"Count not a number", "[modlist]\nCount=16abc\nmod1=a.jar\n", {}, {}},
        ManifestCase{"negative Count means none", "[modlist]\nCount=-3\nmod1=a.jar\n[dellist]\nCount=-1\nmod1=x\n", {}, {}},
        ManifestCase{"size not a number reads 0", "[modlist]\nCount=1\nmod1=a.jar\nmod1size=big\n", {{"a.jar", 0}}, {}},
        ManifestCase{"dellist counts on its own",
                     "[modlist]\nCount=1\nmod1=a.jar\nmod1size=3\n[dellist]\nCount=2\nmod1=old.jar\nmod2=older.jar\nmod3=no.jar\n",
                     {{"a.jar", 3}},
                     {"old.jar", "older.jar"}},
        ManifestCase{"no sections at all", "", {}, {}},
        ManifestCase{"UTF-8 with a byte-order mark",
                     "\xEF\xBB\xBF[modlist]\r\nCount=1\r\nmod1=Мод.jar\r\nmod1size=2\r\n",
                     {{"Мод.jar", 2}},
                     {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Manifest, HexCountReadsAsSixteen) {
    // "0x10" reads as 16, so mod1 to mod15, absent here, become empty entries and only the
    // sixteenth carries a name and size.
    const Manifest m = ReadManifest(IniData::Parse("[modlist]\nCount=0x10\nmod16=p.jar\nmod16size=9\n"));
    ASSERT_EQ(m.modList.entries.size(), 16u);
    EXPECT_EQ(m.modList.entries.back(), (ManifestEntry{"p.jar", 9}));
}

TEST(Manifest, HugeCountIsBoundedAndReported) {
    const Manifest m = ReadManifest(IniData::Parse("[modlist]\nCount=2147483647\nmod1=a.jar\n[dellist]\nCount=5\n"));
    // statedCount keeps the number in the text while entries stop at kMaxManifestEntries;
    // Truncated reports that gap.
    EXPECT_TRUE(m.modList.Truncated());
    EXPECT_EQ(m.modList.statedCount, 2147483647);
    EXPECT_EQ(m.modList.entries.size(), static_cast<std::size_t>(kMaxManifestEntries));
    // A Count of 5 stays under the limit, so the delete list is not truncated even with no keys
    // behind it.
    EXPECT_FALSE(m.delList.Truncated());
}

// Each size is read over 64 bits with the integer rules (decimal, "$" hex, "0x" hex).
TEST(Manifest, SizesAreSixtyFourBitEach) {
    // Traced: 3000000000 exceeds 32 bits and is kept, "$100000000" is hex for 4294967296,
    // "0x80000000" gives 2147483648, -5 stays negative, 70368744177664 equals kMaxModSize and is
    // kept, and one more reads as 0.
    const Manifest m = ReadManifest(IniData::Parse(
        "[modlist]\nCount=6\nmod1=a\nmod1size=3000000000\nmod2=b\nmod2size=$100000000\nmod3=c\nmod3size=0x80000000\n"
        "mod4=d\nmod4size=-5\nmod5=e\nmod5size=70368744177664\nmod6=f\nmod6size=70368744177665\n"));
    EXPECT_EQ(m.modList.entries, (std::vector<ManifestEntry>{{"a", 3000000000LL},
                                                              {"b", 4294967296LL},
                                                              {"c", 2147483648LL},
                                                              {"d", -5},
                                                              {"e", kMaxModSize},
                                                              {"f", 0}}));  // beyond any file: as not a number
    // The total sums the sizes as read, so the -5 lowers it and the zero from mod6 adds nothing.
    EXPECT_EQ(m.ServerTotal(), 3000000000LL + 4294967296LL + 2147483648LL - 5 + kMaxModSize);
}

// Only http(s) base addresses are taken, each once, their trailing "/" off, at most kMaxMirrors;
// anything a path could not be put after is left out rather than fetched from.
TEST(Manifest, MirrorsAreBaseAddressesOnly) {
    const Manifest m = ReadManifest(IniData::Parse(
        "[mirrors]\nCount=9\nurl1=https://cdn.example/pack/\nurl2=ftp://old.example\nurl3=http://b.example:8080\n"
        "url4=https://cdn.example/pack\nurl5=http://\nurl6=http://c.example/a b\nurl7=http://d.example/?x=\n"
        "url8=HTTP://E.example\nurl9=file:///srv/pack\n"));
    EXPECT_EQ(m.mirrors, (std::vector<std::string>{"https://cdn.example/pack", "http://b.example:8080", "HTTP://E.example"}));

    std::string many = "[mirrors]\nCount=100\n";
    for (int i = 1; i <= 100; ++i) many += "url" + std::to_string(i) + "=http://m" + std::to_string(i) + ".example\n";
    // A hundred distinct valid addresses are cut to kMaxMirrors.
    EXPECT_EQ(ReadManifest(IniData::Parse(many)).mirrors.size(), static_cast<std::size_t>(kMaxMirrors));
    // Without a mirrors section the list is empty.
    EXPECT_TRUE(ReadManifest(IniData::Parse("[modlist]\nCount=0\n")).mirrors.empty());
}

struct VersionCase {
    std::string text;
    bool offered;
};

TEST(Manifest, UpdateOfferedWhenVersionDiffersAsText) {
    const std::vector<VersionCase> cases = {
        {"[Update]\nlastversion=1.2.6.3\n", false},
        {"[Update]\nlastversion=1.2.6.2\n", true},
        {"[Update]\nlastversion=1.2.7\n", true},
        {"[update]\nLastVersion=1.2.6.3\n", false},
        {"[modlist]\nCount=0\n", false},  // absent: the own version
        {"[Update]\nlastversion=\n", true},  // present but empty differs
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateOffered(IniData::Parse(c.text), "1.2.6.3"), c.offered) << c.text;
}

TEST(ModFileName, OnlyBareNamesAreAccepted) {
    // The empty name is accepted, and names that only begin like a device name, such as "console"
    // or "com10", pass.
    for (const char* ok : {"a.jar", "", "Мод [1.12.2].jar", "x..jar", "name with spaces.jar", "console.jar",
                           "nullable", "com10.jar", "lpt.jar", "aux_1.jar"})
        EXPECT_TRUE(IsBareFileName(ok)) << ok;
    // Refused: dot names, separators of either kind, a drive prefix, control characters and
    // absolute paths.
    for (const char* bad : {".", "..", "../x.jar", "sub/x.jar", "sub\\x.jar", "C:x.jar", "a\tb.jar", "a\x7f.jar",
                            "/etc/passwd", "..\\..\\x"})
        EXPECT_FALSE(IsBareFileName(bad)) << bad;
}

// Names Windows cannot hold, or holds as another name, are refused on every system alike.
TEST(ModFileName, NamesWindowsCannotHoldAreRefused) {
    // Refused: characters Windows forbids in names, a trailing dot or blank, and control bytes.
    for (const char* bad : {"a<b.jar", "a>b.jar", "a\"b.jar", "a|b.jar", "what?.jar", "*.jar", "a.jar.", "a.jar ",
                            "dotmod.jar.", "trail .jar. ", "a\x01.jar", "a\x1f.jar"})
        EXPECT_FALSE(IsBareFileName(bad)) << bad;
    // A leading blank or dot and most punctuation are still accepted.
    for (const char* ok : {"a.b.jar", " lead.jar", ".hidden.jar", "[x] (y) {z} #1 !.jar", "a'b;c=d,e+f%g@h.jar"})
        EXPECT_TRUE(IsBareFileName(ok)) << ok;
}

// Names that Windows' file systems take for one file share a key; others do not.
TEST(ModFileName, WindowsNameKeyFoldsLetterCaseOnly) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"jei.jar", "JEI.jar", true},
        {"Журнал-ёж.jar", "ЖУРНАЛ-ЁЖ.JAR", true},
        {"ÉTÉ-ÿ.jar", "été-Ÿ.jar", true},
        {"Łódź.jar", "łÓDŹ.jar", true},
        {"σοφία.jar", "ΣΟΦΊΑ.jar", true},
        {"ύδωρ.jar", "ΎΔΩΡ.jar", true},
        {"и.jar", "й.jar", false},
        {"λόγος.jar", "ΛΌΓΟΣ.jar", true},
        {"a.jar", "a.jar.", false},  // trailing dots are refused as names, not folded
        {"a-b.jar", "a_b.jar", false},
        {"\xff\xfe.jar", "\xff\xfe.JAR", true},  // stray bytes stay themselves
        {"ss.jar", "ß.jar", false},
    };
    // Only key equality matters: "ß" does not fold to "ss" and "и" does not match "й", so folding
    // changes letter case one letter at a time and nothing else.
    for (const auto& c : cases) EXPECT_EQ(WindowsNameKey(c.a) == WindowsNameKey(c.b), c.same) << c.a << " | " << c.b;
}

// Windows drops a name's trailing dots and blanks and opens a device for a device name, also
// with an extension: these name the folder itself or no file at all on the players' machines.
TEST(ModFileName, NamesWindowsReadsAsNoFileInTheFolderAreRefused) {
    // Device names are refused in any letter case, with an extension, with trailing dots or
    // blanks, and with the numbered forms from COM0 and LPT9.
    for (const char* bad : {"...", ". .", ".. ", "CON", "con.jar", "Nul", "NUL .txt", "aux.tar.gz", "PRN", "COM1.jar",
                            "lpt9", "COM0", "LPT\xC2\xB9.jar", "com\xC2\xB3", "CONIN$", "conout$.x", "nul."})
        EXPECT_FALSE(IsBareFileName(bad)) << bad;
}

}  // namespace
}  // namespace packwell

/*
 * Tests of sequential synchronisation runs and of the run texts. They check which log lines a run
 * writes and in what order, which window calls it makes, which files land in the version mods
 * folder, and which requests reach the server. Each test stocks the in-process server with mods or
 * lays stray copies in the plain mods folder, then runs a request to its end. It then compares the
 * normalised log, the recorded host calls and the folder contents.
 */
#include <filesystem>
#include <stdexcept>

#include "core/sync/RunTexts.h"
#include "tests/sync/SyncFixture.h"

namespace packwell::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Each mod is one kibibyte, so the summary total counts whole Кб: three mods give 3 Кб.
const std::string kOneKiB(1024, 'k');

TEST_F(SyncTest, SequentialRunReusesStrayCopiesAndFetchesTheRestInListOrder) {
    Mod("a.jar", kOneKiB);
    Stray("b.jar", kOneKiB);
    Mod("c.jar", kOneKiB);

    // b.jar exists only as a stray copy, so it is moved rather than fetched. Its line says it
    // already exists, the plain mods folder loses it, and the server never sees its path.
    Run(Request({"a.jar", "b.jar", "c.jar"}, /*turbo=*/false));

    EXPECT_THAT(Lines(), ElementsAre(kHeaderLine, "[t] Успешно: a.jar", "[t] Уже существует: b.jar",
                                     "[t] Успешно: c.jar", kClosingTitle, kElapsedLine,
                                     "Объем загруженых файлов(3 из 3): 3 Кб"));
    EXPECT_THAT(host.calls, ElementsAre("ChngSize(1)", "ChngSize(0)", "EnableWindow"));
    EXPECT_TRUE(InVersionMods("a.jar") && InVersionMods("b.jar") && InVersionMods("c.jar"));
    EXPECT_FALSE(std::filesystem::exists(paths.ModsDir / "b.jar"));
    for (const auto& request : server.requests()) EXPECT_NE(request.path, "/mods3/b.jar");
}

// Names beyond ASCII land under the very name the check looks for, fetched or moved from the
// mods folder (sequential runs reuse a stray copy; Turbo downloads anyway): a mangled name
// would be reported missing after every run.
TEST_F(SyncTest, NamesBeyondAsciiAreSavedUnderTheirOwnNames) {
    for (const bool turbo : {false, true}) {
        SCOPED_TRACE(turbo ? "turbo" : "sequential");
        // Each mode uses its own names, so the turbo pass does not find the sequential pass's
        // files already in place. The final listing therefore holds four names.
        const std::string fetched = turbo ? "Мод-т.jar" : "Мод.jar", moved = turbo ? "Ядро-т.jar" : "Ядро.jar";
        Mod(fetched, kOneKiB);
        Mod(moved, kOneKiB);  // Turbo downloads it even so
        Stray(moved, kOneKiB);

        Run(Request({fetched, moved}, turbo));

        EXPECT_TRUE(InVersionMods(fetched));
        EXPECT_TRUE(InVersionMods(moved)) << ::testing::PrintToString(Lines());
    }
    EXPECT_THAT(listDir(paths.VersionModsDir), UnorderedElementsAre("Мод.jar", "Ядро.jar", "Мод-т.jar", "Ядро-т.jar"));
}

TEST_F(SyncTest, OneFailureOfThreeIsWarnedAboutAndSetupsRunsBeforeTheSummary) {
    Mod("a.jar", kOneKiB);
    Mod("c.jar", kOneKiB);  // b.jar is not on the server

    // b.jar is not on the server, so it fails while the other two arrive. With setups on,
    // StartSetupsPlus takes the place of ChngSize(0). It comes after four lines, the header plus
    // three file lines, and before the closing title.
    Run(Request({"a.jar", "b.jar", "c.jar"}, /*turbo=*/false, /*setups=*/true));

    EXPECT_THAT(Lines(), ElementsAre(kHeaderLine, "[t] Успешно: a.jar", "[t]  ! Ошибка загрузки: b.jar",
                                     "[t] Успешно: c.jar", kClosingTitle, kElapsedLine,
                                     "Объем загруженых файлов(2 из 3): 2 Кб", " ", kWarningLine));
    EXPECT_THAT(host.calls, ElementsAre("ChngSize(1)", "StartSetupsPlus", "EnableWindow"));
    EXPECT_EQ(host.linesAtSetups, 4u) << "Setups must come before the summary";
    EXPECT_FALSE(InVersionMods("b.jar"));
}

TEST_F(SyncTest, NameListedTwiceIsFetchedOnceAndItsSecondOccurrenceFails) {
    Mod("a.jar", kOneKiB);

    // The second a.jar fails even though the first arrived. The server is asked once, so the
    // summary reads 1 of 2.
    Run(Request({"a.jar", "a.jar"}, /*turbo=*/false));

    EXPECT_THAT(Lines(), ElementsAre(kHeaderLine, "[t] Успешно: a.jar", "[t]  ! Ошибка загрузки: a.jar",
                                     kClosingTitle, kElapsedLine, "Объем загруженых файлов(1 из 2): 1 Кб", " ",
                                     kWarningLine));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(readFile(paths.VersionModsDir / "a.jar"), kOneKiB);
}

TEST_F(SyncTest, NothingMissingButDeletableOpensOnlyTheCleanupDialog) {
    // With nothing missing, the run writes no log and leaves enabling the window to the dialog.
    Run(Request({}, /*turbo=*/false, /*setups=*/true, {"old.jar"}));

    EXPECT_TRUE(log.Lines().empty());
    // The dialog gives the window back; the run must not enable it first.
    EXPECT_THAT(host.calls, ElementsAre("ShowCleanupDialog"));
}

TEST_F(SyncTest, DeletableFilesOpenTheCleanupDialogAfterTheSummaryAndBeforeTheWindowIsEnabled) {
    Mod("a.jar", kOneKiB);

    Run(Request({"a.jar"}, /*turbo=*/false, /*setups=*/false, {"old.jar"}));

    // The dialog opens only once the summary is the last log line, and EnableWindow follows it.
    EXPECT_THAT(host.calls, ElementsAre("ChngSize(1)", "ChngSize(0)", "ShowCleanupDialog", "EnableWindow"));
    EXPECT_EQ(Lines().back(), "Объем загруженых файлов(1 из 1): 1 Кб");
}

TEST_F(SyncTest, ErrorRaisedInsideOneStepFailsThatFileAndTheRunGoesOn) {
    Mod("empty.jar", "");
    Stray("b.jar", kOneKiB);
    RaisingBar bar;

    // RaisingBar throws when a download sets its bar's maximum, so empty.jar's step fails from
    // inside. The moved stray b.jar still arrives, and the run still ends with EnableWindow.
    Run(Request({"empty.jar", "b.jar"}, /*turbo=*/false), {&bar});

    EXPECT_THAT(Lines(), ElementsAre(kHeaderLine, "[t]  ! Ошибка загрузки: empty.jar", "[t] Уже существует: b.jar",
                                     kClosingTitle, kElapsedLine, "Объем загруженых файлов(1 из 2): 1 Кб", " ",
                                     kWarningLine));
    EXPECT_EQ(host.calls.back(), "EnableWindow");
    EXPECT_THAT(listDir(paths.VersionModsDir), ElementsAre("b.jar"));
}

// Every missing file obtained is not yet a folder in step: a listed mod the run could not bring
// (refused by the check, held, gone since the check) ends the summary in the warning all the same.
TEST_F(SyncTest, AListedModNotInPlaceEndsTheSummaryInTheWarning) {
    Mod("a.jar", kOneKiB);
    temp.write("game/mods/1.12.2/here.jar", "jar");
    const struct {
        const char* what;
        std::vector<std::string> listed, held, refused;
        bool warned;
    } cases[] = {
        {"every listed mod in place", {"a.jar", "here.jar"}, {}, {}, false},
        {"a name the check refused", {"a.jar", "here.jar"}, {}, {"../up.jar"}, true},
        {"a file the check found held", {"a.jar", "here.jar"}, {"here.jar"}, {}, true},
        {"a listed file gone since the check", {"a.jar", "here.jar", "gone.jar"}, {}, {}, true},
    };
    for (const auto& c : cases) {
        for (const bool turbo : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (turbo ? ", turbo" : ", sequential"));
            // Removing a.jar before each pass makes every pass fetch it again, so its summary
            // reads 1 of 1.
            std::filesystem::remove(paths.VersionModsDir / "a.jar");
            const std::size_t from = log.LineCount();
            RunRequest request = Request({"a.jar"}, turbo);
            request.lists.ListedMods = c.listed;
            request.lists.HeldList = c.held;
            request.lists.RefusedList = c.refused;

            Run(std::move(request));

            const std::vector<std::string> all = Lines();
            // Only this pass's lines are compared, because the log keeps the lines of earlier
            // passes.
            const std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
            std::vector<std::string> tail{"Объем загруженых файлов(1 из 1): 1 Кб"};
            if (c.warned) tail.insert(tail.end(), {" ", kWarningLine});
            ASSERT_GE(lines.size(), tail.size());
            EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail);
        }
    }
}

TEST(RunTexts, ElapsedTimeIsShownAsTimeOfDayModuloOneDay) {
    using std::chrono::milliseconds;
    const struct {
        milliseconds elapsed;
        const char* shown;
    } cases[] = {
        {milliseconds(0), "0:00:00"},
        {milliseconds(83'000), "0:01:23"},
        {milliseconds(83'999), "0:01:23"},
        {milliseconds((25 * 3600 + 61) * 1000LL), "1:01:01"},
        {milliseconds(-83'000), "0:01:23"},
    };
    // The elapsed time wraps at one day: 25 h 1 min 1 s shows 1:01:01. Fractions of a second are
    // dropped, so 83.999 s shows 0:01:23, and −83 s also shows 0:01:23.
    for (const auto& c : cases) EXPECT_EQ(run_texts::FormatElapsed(c.elapsed), c.shown) << c.elapsed.count();
}

TEST(RunTexts, TotalsBeyondTwoGibibytesAreNotWrapped) {
    // Three gibibytes, 3221225472 bytes, is more than a signed 32-bit count holds. The total is
    // passed as a 64-bit value and must read 3 Гб.
    const std::string summary = run_texts::Summary(std::chrono::milliseconds(0), 3, 3, 3LL * 1024 * 1024 * 1024);
    EXPECT_NE(summary.find("(3 из 3): 3 Гб."), std::string::npos) << summary;
}

}  // namespace
}  // namespace packwell::test

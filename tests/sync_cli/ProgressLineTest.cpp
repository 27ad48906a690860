// What packwell-sync shows of a run: one line that fits the terminal however narrow, with the
// most useful figures kept longest; in a pipe a line per finished file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/packwell-sync/ProgressLine.h"
#include "tools/packwell-sync/TerminalProgress.h"

namespace packwell::cli {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

ProgressFigures SlowLine() {
    return {.filesDone = 12,
            .filesAll = 340,
            .bytesDone = 45 * 1024 * 1024,
            .bytesAll = 2048LL * 1024 * 1024,
            .bytesPerSecond = 200 * 1024,  // 2003 MiB left: 2 h 51 min
            .inFlight = {"journeymap-1.12.2-5.7.1.jar", "Забытые-руины-1.4.jar", "jei.jar"}};
}

TEST(ProgressLine, FitsEveryWidthAndKeepsTheMostUsefulFiguresLongest) {
    struct Case {
        std::size_t columns;
        std::vector<std::string> shown, left;
    };
    const std::vector<Case> cases = {
        {200, {"файлы 12/340", "45 Мб из 2 Гб", "200 Кб/с", "осталось 2 ч 51 мин", "journeymap-1.12.2-5.7.1.jar",
               "Забытые-руины-1.4.jar", "jei.jar"}, {"…"}},
        // Names are shortened before any is left out, and the short one keeps its whole name.
        {100, {"файлы 12/340", "осталось 2 ч 51 мин", "journeymap", "Забытые", "jei.jar", "…"}, {"+"}},
        {80, {"файлы 12/340", "осталось 2 ч 51 мин", "journey", "+"}, {}},
        // Then the speed gives way before the time left, and the bytes before the files.
        {55, {"файлы 12/340", "45 Мб из 2 Гб", "осталось"}, {"Кб/с", "jar"}},
        {30, {"файлы 12/340", "45 Мб из 2 Гб"}, {"осталось"}},
        {15, {"файлы 12/340"}, {"Мб"}},
        {8, {"файлы…"}, {}},
        {0, {}, {"файлы"}},
    };
    for (const Case& c : cases) {
        const std::string line = ProgressLine(SlowLine(), c.columns);
        // The last column stays free: a terminal wraps a line that reaches it.
        EXPECT_LT(ShownWidth(line), std::max<std::size_t>(c.columns, 1)) << c.columns << ": " << line;
        for (const auto& part : c.shown) EXPECT_TRUE(Has(line, part)) << c.columns << ": " << line << " lacks " << part;
        for (const auto& part : c.left) EXPECT_FALSE(Has(line, part)) << c.columns << ": " << line << " has " << part;
    }
}

TEST(ProgressLine, FiguresNotKnownAreLeftOut) {
    // No sizes in the manifest and nothing measured yet: no total, no speed, no time left.
    const ProgressFigures f{.filesDone = 0, .filesAll = 3, .bytesDone = 2048, .inFlight = {"a.jar"}};
    EXPECT_EQ(ProgressLine(f, 80), "файлы 0/3 · 2 Кб · a.jar");
    // More arrived than listed (a retry fetched a file twice): never past the whole.
    const ProgressFigures over{.filesDone = 3, .filesAll = 3, .bytesDone = 5000, .bytesAll = 4096, .inFlight = {}};
    EXPECT_EQ(ProgressLine(over, 80), "файлы 3/3 · 4 Кб из 4 Кб");
}

TEST(TerminalProgress, APipeGetsOneLinePerFinishedFileAndNoRedrawing) {
    std::ostringstream out, err;
    TerminalProgress progress(out, err, /*terminal=*/false, [] { return std::size_t{80}; });
    progress.Begin(2, 3072);
    progress.SetLayout(BarLayout::FiveBars);
    const StepObserver observer = progress.Observer();
    observer.started("a.jar");
    observer.started("b.jar");
    progress.Bars()[0]->Advance(1024);
    progress.Render();
    observer.finished("a.jar", {StepKind::Downloaded, 1024, ""});
    progress.Bars()[1]->Advance(2048);
    observer.finished("b.jar", {StepKind::Failed, 0, "нет связи с сервером"});
    progress.Render();
    progress.Clear();
    EXPECT_EQ(err.str(),
              "файлы 1/2 · 1 Кб из 3 Кб · a.jar\n"
              "b.jar: нет связи с сервером\n"
              "файлы 2/2 · 3 Кб из 3 Кб · b.jar\n");
    EXPECT_EQ(out.str(), "");
}

TEST(TerminalProgress, OnATerminalTheLineIsRedrawnInPlaceAndClearedForLogLines) {
    std::ostringstream out, err;
    TerminalProgress progress(out, err, /*terminal=*/true, [] { return std::size_t{40}; });
    progress.Begin(1, 1000);
    progress.SetLayout(BarLayout::OneBar);
    progress.Observer().started("a-mod-with-a-rather-long-name.jar");
    progress.Render();
    const std::string drawn = err.str();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), '\r');
    EXPECT_EQ(drawn.find('\n'), std::string::npos);
    EXPECT_LT(ShownWidth(drawn.substr(1)), 40u) << drawn;
    EXPECT_TRUE(Has(drawn, "файлы 0/1")) << drawn;

    // A log line first blanks the progress line out, so none of it is left beside the log.
    progress.PrintLines({"[t] Успешно: a.jar"});
    EXPECT_EQ(err.str(), drawn + "\r" + std::string(ShownWidth(drawn.substr(1)), ' ') + "\r");
    EXPECT_EQ(out.str(), "[t] Успешно: a.jar\n");
}

}  // namespace
}  // namespace packwell::cli

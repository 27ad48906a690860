/*
 * Tests FetchAndOpen with a Setups+ request. The fixture serves the program from a local
 * HttpServer, records each call of the opener (file, working directory and the file's content at
 * that moment) and each layout switch, and drains the ThreadQueue the way the window's thread
 * would until the outcome callback has run. The cases cover a fresh download replacing an old or
 * read-only copy, a 404, a missing game folder, a second press while busy, Stop during a stalled
 * download, and an opener that throws. Most of them also check that the layout switches to 1 and
 * back to 0. The OptionToggle tests check the notice lines and the save calls that
 * AnswerOptionToggle produces for mouse and keyboard toggles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/extras/FetchAndOpen.h"
#include "core/settings/OptionNotices.h"
#include "core/extras/SetupsPlus.h"
#include "tests/support/DrainUntil.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

using Lines = std::vector<std::string>;

// One call of the opener, as the fixture saw it.
struct Opened {
    fs::path file;
    fs::path workingDir;
    std::string content;  // what was on disk when the opener was asked
};

// Records what the window would have asked the desktop to open, and the layout switches.
class SetupsFixture : public ::testing::Test {
protected:
    SetupsFixture()
        : setups_(queue_.Poster(), [this](const fs::path& file, const fs::path& dir) {
              // The file is read inside the opener, so a test sees what was on disk when opening
              // was asked for, not what is there after the job ends.
              opened_.push_back({file, dir, test::readFile(file)});
          }) {
        // The game folder exists up front; the missing-folder case has to point game_ elsewhere
        // before it starts.
        fs::create_directories(game_);
    }

    FetchAndOpenRequest Request(FutureDownloads::ProgressBar* bar = nullptr) {
        // The request is built at each call from the current game_, so a test that reassigns game_
        // before Start uses the new folder.
        return SetupsPlusRequest(server_.url(""), game_, bar, [this](int l) { layouts_.push_back(l); });
    }
    // Presses and plays the window's thread until the end steps are over.
    FetchAndOpenOutcome Start(FutureDownloads::ProgressBar* bar = nullptr) { return Start(setups_, bar); }
    // Takes the item so a test can drive another FetchAndOpen, such as one with a throwing opener,
    // with the same queue, server and records.
    FetchAndOpenOutcome Start(FetchAndOpen& item, FutureDownloads::ProgressBar* bar = nullptr) {
        std::optional<FetchAndOpenOutcome> outcome;
        EXPECT_EQ(item.Start(Request(bar), [&](const FetchAndOpenOutcome& o) { outcome = o; }), FetchStart::Started);
        EXPECT_TRUE(test::DrainUntil(queue_, [&] { return outcome.has_value(); }));
        // When no outcome arrives within DrainUntil's 30-second default, the result is
        // DownloadFailed with the detail "did not end", after the EXPECTs above have already
        // failed.
        return outcome.value_or(FetchAndOpenOutcome{FetchAndOpenResult::DownloadFailed, "did not end"});
    }

    test::TempDir tmp_;
    test::HttpServer server_;
    // Initialised from tmp_, which is declared before it, so the temporary root exists first.
    fs::path game_ = tmp_.root() / "game";
    std::vector<Opened> opened_;
    std::vector<int> layouts_;
    ThreadQueue queue_;
    // Declared after queue_ because its constructor takes queue_.Poster(); in reverse order of
    // destruction it goes before the queue, the server and the temporary folder.
    FetchAndOpen setups_;
};

// Driven from the download's thread; read once its end has been drained.
class RecordingBar : public FutureDownloads::ProgressBar {
public:
    // Both start at 0, so a bar the download never drove reads 0.
    std::int64_t maximum = 0, position = 0;
    void SetMaximum(std::int64_t m) override { maximum = m; }
    void SetPosition(std::int64_t p) override { position = p; }
    void Advance(std::int64_t d) override { position += d; }
    void ProcessPendingEvents() override {}
};

TEST_F(SetupsFixture, FreshCopyReplacesTheOldOneAndIsOpenedInTheGameFolder) {
    server_.serve("/Settingss.exe", "fresh program");
    tmp_.write("game/Settingss.exe", "old program");
    RecordingBar bar;
    EXPECT_EQ(Start(&bar).result, FetchAndOpenResult::Downloaded);

    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].file, game_ / "Settingss.exe");
    EXPECT_EQ(opened_[0].workingDir, game_);
    EXPECT_EQ(opened_[0].content, "fresh program");
    EXPECT_EQ(layouts_, (std::vector<int>{1, 0}));
    // 13 is the length of "fresh program", the served body.
    EXPECT_EQ(bar.maximum, 13);
    EXPECT_EQ(bar.position, 13);
    EXPECT_FALSE(setups_.Busy());
}

// A read-only old copy (Windows refuses DeleteFile for the mark alone) is replaced all the same.
TEST_F(SetupsFixture, AReadOnlyOldCopyIsReplacedToo) {
    server_.serve("/Settingss.exe", "fresh program");
    const auto old = tmp_.write("game/Settingss.exe", "old program");
    // Only the read bits are kept, so the old copy loses every write permission.
    std::filesystem::permissions(old, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
    EXPECT_EQ(Start(nullptr).result, FetchAndOpenResult::Downloaded);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].content, "fresh program");
}

TEST_F(SetupsFixture, FailedDownloadOpensNothingAndRestoresTheLayout) {
    server_.serve("/Settingss.exe", "404: Not Found", 404);
    const FetchAndOpenOutcome r = Start();
    EXPECT_EQ(r.result, FetchAndOpenResult::DownloadFailed);
    EXPECT_FALSE(r.detail.empty());
    EXPECT_TRUE(opened_.empty());
    // With no old copy and a failed download, nothing is left behind in the game folder.
    EXPECT_FALSE(fs::exists(game_ / "Settingss.exe"));
    EXPECT_EQ(layouts_, (std::vector<int>{1, 0}));
}

TEST_F(SetupsFixture, MissingGameFolderFailsWithoutRequest) {
    game_ = tmp_.root() / "nowhere";
    EXPECT_EQ(Start().result, FetchAndOpenResult::DownloadFailed);
    EXPECT_TRUE(opened_.empty());
    // No request reached the server, so the folder check comes before the download.
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(layouts_, (std::vector<int>{1, 0}));
}

TEST_F(SetupsFixture, PressedAgainDuringItsDownloadDoesNothing) {
    // The 30 ms pause between chunks keeps the download in flight while the second Start is made.
    server_.serveChunks("/Settingss.exe", {"part one, ", "part two"});
    std::optional<FetchAndOpenOutcome> first;
    ASSERT_EQ(setups_.Start(Request(), [&](const FetchAndOpenOutcome& o) { first = o; }), FetchStart::Started);
    // The second press passes no callback; the single request counted later shows it started
    // nothing.
    EXPECT_EQ(setups_.Start(Request()), FetchStart::AlreadyRunning);
    EXPECT_TRUE(setups_.Busy());

    ASSERT_TRUE(test::DrainUntil(queue_, [&] { return first.has_value(); }));
    EXPECT_EQ(first->result, FetchAndOpenResult::Downloaded);
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(layouts_, (std::vector<int>{1, 0}));
    EXPECT_FALSE(setups_.Busy());
}

// Closing the program: the download the server holds up stops at once, nothing is opened (not
// even an old copy), the layout comes back, and nothing starts any more.
TEST_F(SetupsFixture, StopCutsAStalledDownloadShortAndOpensNothing) {
    // Announces 1000 bytes, sends "MZ", then holds the connection for up to 30 seconds or until
    // the server stops.
    server_.serveStall("/Settingss.exe", 1000, "MZ");
    std::optional<FetchAndOpenOutcome> outcome;
    ASSERT_EQ(setups_.Start(Request(), [&](const FetchAndOpenOutcome& o) { outcome = o; }), FetchStart::Started);
    // Waiting until the request reaches the server makes Stop land during the download and not
    // before it has begun.
    ASSERT_TRUE(test::DrainUntil(queue_, [&] { return server_.requestCount() == 1; }));
    setups_.Stop();

    // The 10-second bound is far below the server's 30-second stall, so an outcome here shows Stop
    // cut the download short.
    ASSERT_TRUE(test::DrainUntil(queue_, [&] { return outcome.has_value(); }, std::chrono::seconds(10)));
    EXPECT_EQ(outcome->result, FetchAndOpenResult::Stopped);
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(fs::exists(game_ / "Settingss.exe"));
    EXPECT_EQ(layouts_, (std::vector<int>{1, 0}));
    EXPECT_FALSE(setups_.Busy());
    // After Stop a new Start is refused with Stopped, and layouts_ staying at two entries shows
    // that no layout switch was made.
    EXPECT_EQ(setups_.Start(Request()), FetchStart::Stopped);
    EXPECT_EQ(layouts_.size(), 2u);
}

TEST_F(SetupsFixture, OpenerFailureIsNotActedOn) {
    server_.serve("/Settingss.exe", "fresh program");
    // The opener throws, yet the outcome stays Downloaded and the layout still comes back.
    FetchAndOpen failing(queue_.Poster(), [](const fs::path&, const fs::path&) { throw std::runtime_error("no desktop"); });
    EXPECT_EQ(Start(failing).result, FetchAndOpenResult::Downloaded);
    EXPECT_EQ(layouts_, (std::vector<int>{1, 0}));
}

struct NoticeCase {
    OptionBox box;
    bool checked;
    Lines shape;  // after the separator; the first line carries the time
};

TEST(OptionToggle, MouseTogglesWriteTheNoticeAndSave) {
    const std::vector<NoticeCase> cases = {
        {OptionBox::Turbo, true, {"Режим турбо снова активен!", "   Наслаждайтесь скоростью:)"}},
        {OptionBox::Turbo, false,
         {"Режим турбо деактивирован.", "   Вы уверены что хотите отключить турбо? Этот",
          "режим активирует пять потоков загрузки, что позволяет", "ускорить загрузку в разы, но тем не менее, если возникают",
          "ошибки, то можете попробовать его отключить."}},
        {OptionBox::Setups, true,
         {"   Доп. настройки будут открыты при следующем", "запуске синхронизации.",
          "   Вы можете запустить их вручную, нажав «Setups+»", "в заголовке программы."}},
        {OptionBox::Setups, false,
         {"   Дополнительные настройки больше не откроются.", "   Вы можете запустить их вручную, нажав «Setups+»",
          "в заголовке программы."}},
    };
    for (const auto& c : cases) {
        StatusLog log;
        // The earlier line takes lines[0]; the notice then adds the " " separator at lines[1] and
        // its shape from lines[2] on.
        log.Console("earlier line");
        int saves = 0;
        EXPECT_TRUE(AnswerOptionToggle(log, {c.box, c.checked, ToggleSource::Mouse}, [&] { ++saves; }));
        EXPECT_EQ(saves, 1);
        const Lines lines = log.Lines();
        ASSERT_EQ(lines.size(), 2 + c.shape.size());
        EXPECT_EQ(lines[1], " ");
        const std::string& first = lines[2];
        ASSERT_EQ(first.front(), '[');
        // The first notice line begins with a bracketed time, so only the text after "] " is
        // compared.
        EXPECT_EQ(first.substr(first.find("] ") + 2), c.shape[0]);
        EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), Lines(c.shape.begin() + 1, c.shape.end()));
    }
}

TEST(OptionToggle, KeyboardToggleWritesAndSavesNothing) {
    StatusLog log;
    int saves = 0;
    // A keyboard toggle returns false, saves nothing and writes no line.
    EXPECT_FALSE(AnswerOptionToggle(log, {OptionBox::Setups, false, ToggleSource::Keyboard}, [&] { ++saves; }));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(log.LineCount(), 0u);
}

}  // namespace
}  // namespace packwell

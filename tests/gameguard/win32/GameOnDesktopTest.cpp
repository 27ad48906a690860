// The guard against a real window on the Wine desktop: a stand-in game in a child process.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/Utf8Path.h"
#include "core/gamefolder/GameGuard.h"
#include "tests/gameguard/GuardCounts.h"
#include "platform/EndProcess.h"
#include "platform/GameWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/win32/ChildProcess.h"
#include "tests/support/win32/ScopedRegistryValue.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Child = packwell::test::ChildProcess;
using packwell::test::NullGraphicsDriver;

class GameOnDesktop : public ::testing::Test {
protected:
    // One driver is shared by the whole suite and released after its last test.
    static void SetUpTestSuite() { driver_ = std::make_unique<NullGraphicsDriver>(); }
    static void TearDownTestSuite() { driver_.reset(); }

    // The fake game, copied into a folder of its own so that its process is named javaw.exe.
    std::unique_ptr<Child> startGame(const std::string& folder, const std::string& windowClass,
                                     const std::string& title, const std::wstring& extra = {}) {
        // Each child gets its own folder, so that its copy can carry the game's process name
        // without clashing with another child's copy.
        const fs::path dir = temp.root() / folder;
        fs::create_directories(dir);
        const fs::path program = dir / packwell::kGameProcessName;
        fs::copy_file(PACKWELL_FAKEGAME, program);
        // The title is quoted so that its spaces stay a single argument.
        const std::wstring quotedTitle = L"\"" + packwell::PathFromUtf8(title).native() + L"\"";
        return std::make_unique<Child>(program, packwell::PathFromUtf8(windowClass).native() + L" " + quotedTitle +
                                                    (extra.empty() ? L"" : L" " + extra));
    }

    // Waits (bounded, generously for a loaded machine) until a window of that class and title is on
    // the desktop.
    static std::optional<platform::GameWindow> waitForWindow(const std::string& windowClass,
                                                             const std::string& title = packwell::GameWindowTitle()) {
        // At most 3000 tries 10 ms apart, about 30 seconds, before giving up.
        for (int i = 0; i < 3000; ++i) {
            if (auto w = platform::FindGameWindow(windowClass, title)) return w;
            std::this_thread::sleep_for(10ms);
        }
        // Returns nullopt after the bound, so the caller's ASSERT fails instead of the test
        // hanging.
        return std::nullopt;
    }

    packwell::test::TempDir temp;
    static std::unique_ptr<NullGraphicsDriver> driver_;
};

std::unique_ptr<NullGraphicsDriver> GameOnDesktop::driver_;

using Counts = packwell::test::GuardCounts;

// The guard finds the window, asks it to close, and ends the window's own process only: another
// javaw.exe (no game window of its own) survives.
TEST_F(GameOnDesktop, GameIsWarnedAboutOnceAndEndedWhileAnotherJavaSurvives) {
    // The game writes "close" here when it is asked to close its window.
    const fs::path log = temp.root() / "game.log";
    // Same process name as the game, but a different window class and title.
    auto bystander = startGame("other", "NotTheGame", "Java");
    // --ignore-close keeps the game running after the close request, so the guard has to end its
    // process.
    auto game = startGame("game", packwell::kGameWindowClass, packwell::GameWindowTitle(),
                          L"--ignore-close --log \"" + log.native() + L"\"");
    ASSERT_TRUE(waitForWindow("NotTheGame", "Java"));
    auto found = waitForWindow(packwell::kGameWindowClass);
    ASSERT_TRUE(found);
    // The window found belongs to the game's process, not to the bystander's.
    EXPECT_EQ(found->OwnerPid, game->pid());

    Counts counts;
    packwell::GameGuard guard(packwell::GameGuardPlatform::System(), counts.window());
    EXPECT_EQ(guard.Check(), packwell::GuardResult::GameStopped);
    counts.ExpectWarnedOnce();
    EXPECT_TRUE(game->waitForExit(10s)) << "the game's process was not ended";
    EXPECT_EQ(packwell::test::readFile(log), "close\n") << "the window was not asked to close first";
    EXPECT_TRUE(bystander->running()) << "another program of the same name was ended";

    // Waits for the ending started by the first Check. After it, a second Check finds no game and
    // issues no second warning.
    guard.WaitForEnding();
    EXPECT_EQ(guard.Check(), packwell::GuardResult::NoGame);
    EXPECT_EQ(counts.warnings, 1);
}

TEST_F(GameOnDesktop, WindowOfAnotherClassOrTitleStartsNothing) {
    auto other = startGame("other", "NotTheGame", packwell::GameWindowTitle());
    auto longer = startGame("longer", packwell::kGameWindowClass, "Minecraft 1.12.2 - Multiplayer");
    ASSERT_TRUE(waitForWindow("NotTheGame"));
    ASSERT_TRUE(waitForWindow(packwell::kGameWindowClass, "Minecraft 1.12.2 - Multiplayer"));
    // A title that is only a prefix of the window's title does not match.
    EXPECT_FALSE(platform::FindGameWindow(packwell::kGameWindowClass, "Minecraft 1.12"));
    Counts counts;
    packwell::GameGuard guard(packwell::GameGuardPlatform::System(), counts.window());
    EXPECT_EQ(guard.Check(), packwell::GuardResult::NoGame);
    EXPECT_EQ(counts.warnings + counts.pauses + counts.resumes, 0);
    EXPECT_TRUE(other->running());
    EXPECT_TRUE(longer->running());
}

TEST_F(GameOnDesktop, AGameThatHonoursTheCloseRequestIsNotKilled) {
    auto game = startGame("game", packwell::kGameWindowClass, packwell::GameWindowTitle());
    ASSERT_TRUE(waitForWindow(packwell::kGameWindowClass));
    Counts counts;
    packwell::GameGuard guard(packwell::GameGuardPlatform::System(), counts.window());
    EXPECT_EQ(guard.Check(), packwell::GuardResult::GameStopped);
    // Exit code 0 means the game closed on its own; a terminated one exits with 1, as the next
    // test shows.
    EXPECT_EQ(game->waitForExit(5s), std::optional<DWORD>(0)) << "it was terminated";
}

// Windows has no request to end that a process answers: after the grace it is terminated.
TEST_F(GameOnDesktop, AGameDeafToTheCloseRequestIsTerminatedAfterTheGrace) {
    auto game = startGame("game", packwell::kGameWindowClass, packwell::GameWindowTitle(), L"--ignore-close");
    auto found = waitForWindow(packwell::kGameWindowClass);
    ASSERT_TRUE(found);
    // The request is delivered even though the game ignores it.
    EXPECT_TRUE(platform::AskWindowToClose(found->Id));
    EXPECT_FALSE(platform::WaitForProcessEnd(game->pid(), 100ms));
    EXPECT_TRUE(platform::ProcessAlive(game->pid()));
    // The game is still running after the 100 ms wait, so EndProcess has to end it within its 300
    // ms grace.
    EXPECT_TRUE(platform::EndProcess(game->pid(), 300ms));
    EXPECT_EQ(game->waitForExit(2s), std::optional<DWORD>(1));
    EXPECT_FALSE(platform::ProcessAlive(game->pid()));
}

}  // namespace

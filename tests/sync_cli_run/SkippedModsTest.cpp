// packwell-sync against an in-process server on 127.0.0.1, so it runs on both legs: a listed mod
// the run cannot bring (a name the check refuses, a file another program holds) leaves the folder
// out of step, whatever the run obtained.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/Utf8Path.h"
#include "tests/support/HttpServer.h"
#include "tests/sync_cli_run/SyncOutcome.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

using Outcome = test::SyncOutcome;

Outcome RunSync(const test::TempDir& tmp, const std::vector<std::string>& args) {
    return test::RunSyncProgram(args, tmp.root());
}

// The other program holding a file until the case ends; nothing where no case needs one.
struct Holder {
#ifdef _WIN32
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Holder() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
#endif
};

// A damaged jar the check cannot replace. On Windows the game holds it open, so it cannot be
// deleted; elsewhere nothing stops a delete, and a folder under the mod's name stands in.
void PlantHeldJar(const fs::path& versionMods, Holder& holder) {
#ifdef _WIN32
    const fs::path jar = versionMods / "held.jar";
    fs::create_directories(versionMods);
    std::ofstream(jar, std::ios::binary) << "<html>404: Not Found</html>";
    holder.file = CreateFileW(jar.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder.file, INVALID_HANDLE_VALUE);
#else
    (void)holder;
    fs::create_directories(versionMods / "held.jar");
#endif
}

TEST(SkippedMods, AListedModNotInPlaceIsNeverReportedAsDone) {
    const std::vector<std::string> refused = {"../up.jar", "sub/x.jar", "sub\\x.jar", "C:x.jar",
                                              "con.jar",   "dot.jar.",  "what?.jar"};
    const struct {
        const char* what;
        std::vector<std::string> extra;  // listed after a.jar and b.jar, never on the server
        std::function<void(const fs::path& versionMods, Holder&)> plant;
        bool inStep;
    } cases[] = {
        {"every listed mod fetched", {}, {}, true},
        {"seven of nine names refused", refused, {}, false},
        {"a damaged jar held", {"held.jar"}, PlantHeldJar, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir tmp;
        test::HttpServer server;
        const fs::path game = tmp.root() / "game";
        fs::create_directories(game / "versions" / "1.12.2");
        fs::create_directories(game / "assets");
        std::vector<std::string> listed = {"a.jar", "b.jar"};
        listed.insert(listed.end(), c.extra.begin(), c.extra.end());
        std::string manifest = "[modlist]\nCount=" + std::to_string(listed.size()) + "\n";
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const std::string key = "mod" + std::to_string(i + 1);
            manifest += key + "=" + listed[i] + "\n" + key + "size=3\n";
        }
        server.serve("/Update", manifest);
        server.serve("/mods3/a.jar", "aaa");
        server.serve("/mods3/b.jar", "bbb");
        Holder holder;
        if (c.plant) ASSERT_NO_FATAL_FAILURE(c.plant(game / "mods" / "1.12.2", holder));
        const std::vector<std::string> args = {"--server", server.url(""), "--game-dir", Utf8FromPath(game)};
        std::vector<std::string> checkOnly = args;
        checkOnly.insert(checkOnly.begin(), "--check-only");

        const Outcome run = RunSync(tmp, args);

        EXPECT_EQ(run.exitCode, c.inStep ? 0 : 1) << run.err;
        // Both files the run could fetch arrived; the summary counts them as specified.
        std::vector<std::string> tail{"Объем загруженых файлов(2 из 2): 6 Байт"};
        if (!c.inStep) tail.insert(tail.end(), {" ", "! Не все файлы были загружены !"});
        ASSERT_GE(run.out.size(), tail.size()) << ::testing::PrintToString(run.out);
        EXPECT_EQ(std::vector<std::string>(run.out.end() - static_cast<std::ptrdiff_t>(tail.size()), run.out.end()), tail)
            << ::testing::PrintToString(run.out);
        // And a check after it agrees: nothing more to fetch, and still not in step.
        EXPECT_EQ(RunSync(tmp, checkOnly).exitCode, c.inStep ? 0 : 1);
    }
}

}  // namespace
}  // namespace packwell

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/check/CompatibilityCheck.h"
#include "core/check/RunLockWait.h"
#include "core/manifest/ManifestFetch.h"
#include "platform/PartFile.h"
#include "platform/Sha256.h"
#include "platform/ResumeRecord.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

using Lines = std::vector<std::string>;
constexpr std::int64_t MiB = 1024 * 1024;

struct Entry {
    std::string name;
    std::int64_t size = 0;
    std::string sha256 = {};  // the mod<i>sha256 value as written; none when empty
};

std::string Sha256Of(const std::string& content) {
    platform::Sha256 hash;
    hash.Update(content.data(), content.size());
    return platform::Sha256Hex(hash.Final());
}

std::string ManifestText(const std::vector<Entry>& mods, const std::vector<std::string>& dels) {
    std::string t = "[Update]\nlastversion=1.2.6.3\n[modlist]\nCount=" + std::to_string(mods.size()) + "\n";
    for (std::size_t i = 0; i < mods.size(); ++i) {
        const std::string k = "mod" + std::to_string(i + 1);
        t += k + "=" + mods[i].name + "\n" + k + "size=" + std::to_string(mods[i].size) + "\n";
        if (!mods[i].sha256.empty()) t += k + "sha256=" + mods[i].sha256 + "\n";
    }
    t += "[dellist]\nCount=" + std::to_string(dels.size()) + "\n";
    for (std::size_t i = 0; i < dels.size(); ++i) t += "mod" + std::to_string(i + 1) + "=" + dels[i] + "\n";
    return t;
}

// Lines with a time prefix compare by pattern, the rest exactly. The time is "[H:mm:ss] ", or on
// Windows in the user locale's long time format (an English one adds AM or PM).
void ExpectLog(const Lines& actual, const Lines& expected) {
    static const std::regex stamp(R"(^\[\d{1,2}:\d{2}:\d{2}(?: [AP]M)?\] )");
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].rfind("[time] ", 0) == 0) {
            EXPECT_TRUE(std::regex_search(actual[i], stamp)) << actual[i];
            EXPECT_EQ(std::regex_replace(actual[i], stamp, ""), expected[i].substr(7)) << "line " << i;
        } else {
            EXPECT_EQ(actual[i], expected[i]) << "line " << i;
        }
    }
}

class Check : public ::testing::Test {
protected:
    Check() {
        fs::create_directories(tmp_.appData());
        fs::create_directories(game_ / "mods");
        request_.baseUrl = server_.url("");
        request_.manifestPath = tmp_.appData() / "Update.ini";
        request_.modsDir = game_ / "mods";
        request_.versionModsDir = game_ / "mods" / "1.12.2";
        request_.isConnected = [] { return true; };
    }

    void Publish(const std::vector<Entry>& mods, const std::vector<std::string>& dels = {}) {
        server_.serve("/Update", ManifestText(mods, dels));
    }
    fs::path InMods(const std::string& name, const std::string& content = "jar") {
        return tmp_.write(fs::path("game/mods") / name, content);
    }
    fs::path InVersion(const std::string& name, const std::string& content = "jar") {
        return tmp_.write(fs::path("game/mods/1.12.2") / name, content);
    }
    CheckResult Run() { return RunCompatibilityCheck(log_, request_, lists_).result; }

    test::TempDir tmp_;
    test::HttpServer server_;
    fs::path game_ = tmp_.root() / "game";
    CheckRequest request_;
    StatusLog log_;
    SyncLists lists_;
};

// A server that takes the request and says nothing: the log says the check waits for it, once,
// and the player can still cancel.
TEST_F(Check, ASilentServerIsSaidToBeWaitedFor) {
    server_.serveSilence("/Update");
    const std::string waiting = "Сервер пока не отвечает, ждём ответа...";
    std::atomic<bool> stop{false};
    request_.cancel = &stop;
    CheckResult result = CheckResult::Checked;
    std::thread check([&] { result = Run(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    const auto said = [&] {
        const Lines lines = log_.Lines();
        return std::find(lines.begin(), lines.end(), waiting) != lines.end();
    };
    while (!said() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    check.join();
    const Lines lines = log_.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), waiting), 1);
    EXPECT_EQ(result, CheckResult::ManifestNotFetched);
}

TEST_F(Check, ExampleRunLogsEveryFindingInOrder) {
    std::vector<Entry> mods;
    for (int i = 1; i <= 120; ++i) mods.push_back({"mod" + std::to_string(i) + ".jar", MiB});
    mods[0].name = "name1";
    mods[1].name = "name2";
    Publish(mods, {"old1.jar", "old2.jar", "absent.jar"});
    for (std::size_t i = 2; i < mods.size(); ++i) InVersion(mods[i].name);
    InVersion("name1", "<html>404: Not Found</html>");
    InVersion("old1.jar");
    InVersion("old2.jar");
    tmp_.write("appdata/Update.ini", "stale");
    log_.Console("welcome");

    ASSERT_EQ(Run(), CheckResult::Checked);

    ExpectLog(log_.Lines(), {"[time] welcome", " ", "=====Проверка совместимости=====", "[time] Конфиг очищен.",
                             "[time] Конфиг загружен.", "Всего модов на сервере: 120 шт. (120 Мб.)",
                             " ! Поврежденный файл: name1", "* Отсутствует: name1", "* Отсутствует: name2",
                             "======Завершение проверки=======", "Отсутствуют моды: 2 шт. (2 Мб.)",
                             "Можно удалить файлов: 2 шт."});
    EXPECT_EQ(lists_.MissingList, (Lines{"name1", "name2"}));
    EXPECT_EQ(lists_.DeleteList, (Lines{"old1.jar", "old2.jar"}));
    EXPECT_EQ(lists_.ServerTotal, 120 * MiB);
    EXPECT_EQ(lists_.MissingTotal, 2 * MiB);
    EXPECT_FALSE(fs::exists(request_.versionModsDir / "name1"));
    EXPECT_TRUE(fs::exists(request_.manifestPath));
}

TEST_F(Check, StrayCopiesAreGatheredAndSizesNotCompared) {
    Publish({{"only_in_mods.jar", 10}, {"in_both.jar", 20}, {"other_size.jar", 999}},
            {"del_in_mods.jar", "del_nowhere.jar"});
    InMods("only_in_mods.jar");
    InMods("in_both.jar", "stray copy");
    InVersion("in_both.jar", "kept copy");
    InVersion("other_size.jar", "3b!");
    InMods("del_in_mods.jar");
    InMods("unlisted.jar");

    ASSERT_EQ(Run(), CheckResult::Checked);

    EXPECT_TRUE(lists_.MissingList.empty());
    EXPECT_EQ(lists_.DeleteList, (Lines{"del_in_mods.jar"}));
    EXPECT_TRUE(lists_.HasWork());  // nothing missing, one deletable: the run button is enabled
    EXPECT_EQ(test::listDir(request_.modsDir), (Lines{"1.12.2", "in_both.jar", "unlisted.jar"}));
    EXPECT_EQ(test::readFile(request_.modsDir / "in_both.jar"), "stray copy");
    EXPECT_EQ(test::readFile(request_.versionModsDir / "in_both.jar"), "kept copy");
    EXPECT_EQ(test::listDir(request_.versionModsDir),
              (Lines{"del_in_mods.jar", "in_both.jar", "only_in_mods.jar", "other_size.jar"}));
    const Lines lines = log_.Lines();
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"======Завершение проверки=======", "Отсутствуют моды: 0 шт. (0 Байт)", "Можно удалить файлов: 1 шт."}));
}

// A dellist name Windows would take for a listed mod, or that reaches its file, is not offered
// for deletion; a listed name that is an earlier one's file on this system counts once.
TEST_F(Check, NamesThatAreOneFileAreOneMod) {
    Publish({{"jei.jar", 1}, {"JEI.jar", 1}, {"real.jar", 1}, {"twin.jar", 1}, {"Новый.jar", 1}, {"НОВЫЙ.jar", 1}},
            {"Jei.JAR", "link.jar", "old.jar"});
    InVersion("jei.jar");
    InVersion("real.jar");
    fs::create_hard_link(request_.versionModsDir / "real.jar", request_.versionModsDir / "twin.jar");
    fs::create_hard_link(request_.versionModsDir / "real.jar", request_.versionModsDir / "link.jar");
    InVersion("old.jar");

    ASSERT_EQ(Run(), CheckResult::Checked);

    EXPECT_EQ(lists_.MissingList, (Lines{"Новый.jar"}));
    EXPECT_EQ(lists_.ListedMods, (Lines{"jei.jar", "real.jar", "Новый.jar"}));
    EXPECT_EQ(lists_.DeleteList, (Lines{"old.jar"}));
    const Lines lines = log_.Lines();
    for (const char* line : {" ! Имя совпадает с другим модом списка (один файл): JEI.jar",
                             " ! Имя совпадает с другим модом списка (один файл): twin.jar",
                             " ! Имя совпадает с другим модом списка (один файл): НОВЫЙ.jar",
                             " ! Оставлен, это мод из списка сервера: link.jar"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_TRUE(fs::exists(request_.versionModsDir / "jei.jar"));
}

// The count line shows "Count" as the manifest states it, a negative one included.
TEST_F(Check, ManifestListingNothingLeavesNothingToDo) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "0"},
        {"[modlist]\nCount=-3\nmod1=a.jar\nmod1size=7\n", "-3"},
    };
    for (const auto& [manifest, count] : cases) {
        server_.serve("/Update", manifest);
        fs::remove(request_.manifestPath);
        StatusLog log;
        ASSERT_EQ(RunCompatibilityCheck(log, request_, lists_).result, CheckResult::Checked);
        ExpectLog(log.Lines(), {"=====Проверка совместимости=====", "[time] Конфиг загружен.",
                                "Всего модов на сервере: " + count + " шт. (0 Байт)", "======Завершение проверки=======",
                                "Отсутствуют моды: 0 шт. (0 Байт)", "Можно удалить файлов: 0 шт."});
        EXPECT_FALSE(lists_.HasWork());
    }
    EXPECT_TRUE(fs::is_directory(request_.versionModsDir));
}

TEST_F(Check, SecondCheckRebuildsAndFailedFetchKeepsTheLists) {
    Publish({{"a.jar", 1}, {"b.jar", 2}}, {"old.jar"});
    InVersion("old.jar");
    ASSERT_EQ(Run(), CheckResult::Checked);
    EXPECT_EQ(lists_.MissingList, (Lines{"a.jar", "b.jar"}));

    InVersion("a.jar");
    Publish({{"a.jar", 1}, {"b.jar", 2}, {"c.jar", 4}});
    const std::size_t before = log_.LineCount();
    ASSERT_EQ(Run(), CheckResult::Checked);
    EXPECT_EQ(lists_.MissingList, (Lines{"b.jar", "c.jar"}));
    EXPECT_TRUE(lists_.DeleteList.empty());
    EXPECT_EQ(lists_.MissingTotal, 6);
    const Lines second = log_.Lines();
    ExpectLog(Lines(second.begin() + before, second.begin() + before + 4),
              {" ", "=====Проверка совместимости=====", "[time] Конфиг очищен.", "[time] Конфиг загружен."});

    const SyncLists kept = lists_;
    server_.serve("/Update", "<h1>404: Not Found</h1>", 404);
    const std::size_t beforeFail = log_.LineCount();
    const CheckOutcome failed = RunCompatibilityCheck(log_, request_, lists_);
    EXPECT_EQ(failed.result, CheckResult::ManifestNotFetched);
    EXPECT_FALSE(failed.detail.empty());
    EXPECT_EQ(lists_.MissingList, kept.MissingList);
    EXPECT_EQ(lists_.MissingTotal, kept.MissingTotal);
    const Lines third = log_.Lines();
    ExpectLog(Lines(third.begin() + beforeFail, third.end()),
              {" ", "=====Проверка совместимости=====", "[time] Конфиг очищен.", "[time] Ошибка загрузки конфига."});
    EXPECT_FALSE(fs::exists(request_.manifestPath));
}

TEST_F(Check, OfflineWritesTwoLinesAndTouchesNothing) {
    Publish({{"a.jar", 1}});
    lists_.DeleteList = {"earlier.jar"};
    request_.isConnected = [] { return false; };
    EXPECT_EQ(Run(), CheckResult::NoConnection);
    ExpectLog(log_.Lines(), {"[time] Ошибка подключения к серверу.", "[time] Операция отменена."});
    EXPECT_EQ(lists_.DeleteList, (Lines{"earlier.jar"}));
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(Check, UnsafeNamesNeverBecomePaths) {
    const fs::path strayOutside = tmp_.write("game/outside.jar", "player's file");   // mods/../outside.jar
    const fs::path pageOutside = InMods("page.txt", "404: Not Found");               // 1.12.2/../page.txt
    const fs::path planted = tmp_.write("game/planted.txt", "must survive");          // 1.12.2/../../planted.txt
    Publish({{"../outside.jar", 1}, {"../page.txt", 1}, {"..", 1}, {"sub\\x.jar", 1}, {"C:x.jar", 1}, {"", 5}},
            {"../../planted.txt", "../page.txt", "ok.jar"});
    InVersion("ok.jar");

    ASSERT_EQ(Run(), CheckResult::Checked);

    EXPECT_EQ(test::readFile(strayOutside), "player's file");
    EXPECT_EQ(test::readFile(pageOutside), "404: Not Found");
    EXPECT_EQ(test::readFile(planted), "must survive");
    // The empty name keeps its old treatment: listed as missing with nothing after the colon.
    EXPECT_EQ(lists_.MissingList, (Lines{""}));
    EXPECT_EQ(lists_.MissingTotal, 5);
    EXPECT_EQ(lists_.DeleteList, (Lines{"ok.jar"}));
    // Listed mods that never come: no run may call the folder in step (dellist names are no mods).
    EXPECT_EQ(lists_.RefusedList, (Lines{"../outside.jar", "../page.txt", "..", "sub\\x.jar", "C:x.jar"}));
    EXPECT_TRUE(lists_.LeftOut());
    const Lines lines = log_.Lines();
    for (const char* bad : {"../outside.jar", "../page.txt", "..", "sub\\x.jar", "C:x.jar", "../../planted.txt"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(" ! Недопустимое имя файла: ") + bad), 1) << bad;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "* Отсутствует: "), 1);
}

// A refused name reaches the log (and so the window and the terminal) with its control bytes
// escaped: it cannot set the terminal title or clear the screen.
TEST_F(Check, RefusedNamesAreLoggedWithControlsEscaped) {
    Publish({{"\x1B]0;pwned\x07../a.jar", 1}, {"x\x1B[2J\x1B[H.jar", 1}});
    ASSERT_EQ(Run(), CheckResult::Checked);
    const Lines lines = log_.Lines();
    for (const char* shown : {" ! Недопустимое имя файла: \\x1B]0;pwned\\x07../a.jar",
                              " ! Недопустимое имя файла: x\\x1B[2J\\x1B[H.jar"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), shown), 1) << shown;
    for (const auto& line : lines) EXPECT_EQ(line.find('\x1B'), std::string::npos) << line;
}

TEST_F(Check, HugeCountIsBoundedAndReportedOnce) {
    server_.serve("/Update", "[modlist]\nCount=2147483647\nmod1=a.jar\nmod1size=7\n");
    InVersion("a.jar");
    ASSERT_EQ(Run(), CheckResult::Checked);
    const Lines lines = log_.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("2147483647") != std::string::npos; }),
              2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         " ! Слишком длинный список modlist: 2147483647 шт., проверены первые 100000"),
              1);
    // The count line says what the manifest states; the walk stops at the bound.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Всего модов на сервере: 2147483647 шт. (7 Байт)"), 1);
    EXPECT_EQ(lists_.MissingList.size(), 99999u);  // the unnamed entries after a.jar
    EXPECT_EQ(lists_.ServerTotal, 7);
}

// A killed run leaves part files in the mods folders and AppDataDir: the check takes exactly
// those, never a file that only looks alike, nor one a running download still writes.
TEST_F(Check, LeftoverPartFilesGoAndEverythingElseStays) {
    Publish({{"a.jar", 1}});
    const std::string leftover = ".pw-0123456789abcdef-0a1b2c3d4e5z.part";
    const std::vector<fs::path> folders = {tmp_.appData(), request_.modsDir, request_.versionModsDir};
    const std::string otherCase = ".pw-0123456789ABCDEF-0a1b2c3d4e5z.part";
    Lines alike = {".pw-0123456789abcdef-0a1b2c3d4e5z.part.jar", otherCase,
                   ".pw-0123456789abcdef-0a1b2c3d4e5.part", "pw-0123456789abcdef-0a1b2c3d4e5z.part",
                   ".a.jar.part-0a1b2c3d4e5z", "a.jar.part"};
    // Where names fold case (Windows) the other spelling is the leftover itself.
    tmp_.write(fs::path("appdata") / leftover, "half a mod");
    if (fs::exists(tmp_.appData() / otherCase)) std::erase(alike, otherCase);
    for (const fs::path& folder : folders) {
        tmp_.write(folder.lexically_relative(tmp_.root()) / leftover, "half a mod");
        for (const auto& name : alike) tmp_.write(folder.lexically_relative(tmp_.root()) / name, "keep");
    }
    fs::create_directories(request_.versionModsDir / ".pw-fedcba9876543210-zzzzzzzzzzzz.part");  // a folder
    platform::PartFile running(request_.versionModsDir / "b.jar");
    ASSERT_TRUE(running.IsOpen()) << running.Error();

    ASSERT_EQ(Run(), CheckResult::Checked);

    for (const fs::path& folder : folders) {
        EXPECT_FALSE(fs::exists(folder / leftover)) << folder;
        for (const auto& name : alike) EXPECT_TRUE(fs::exists(folder / name)) << folder / name;
    }
    EXPECT_TRUE(fs::is_directory(request_.versionModsDir / ".pw-fedcba9876543210-zzzzzzzzzzzz.part"));
    EXPECT_TRUE(fs::exists(running.Path())) << "a download in progress keeps its part file";
}

// Kept part files wait only for a listed mod, and not for ever; a record goes with its part.
TEST_F(Check, KeptPartFilesGoOnceNoListedModWantsThem) {
    Publish({{"listed.jar", 1}, {"old.jar", 1}, {"held.jar", 1}});
    const fs::path mods = request_.versionModsDir;
    const auto keep = [&](const std::string& mod) {
        tmp_.write(mods.lexically_relative(tmp_.root()) / platform::KeptPartFileName(mod), "half");
        tmp_.write(mods.lexically_relative(tmp_.root()) / platform::ResumeRecordName(mod), "record");
    };
    for (const char* mod : {"listed.jar", "old.jar", "gone.jar"}) keep(mod);
    fs::last_write_time(mods / platform::KeptPartFileName("old.jar"),
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
    tmp_.write(mods.lexically_relative(tmp_.root()) / platform::ResumeRecordName("orphan.jar"), "record");
    platform::PartFile held(mods / "unlisted.jar", platform::PartFile::Mode::Resumable);
    ASSERT_TRUE(held.IsResumable());

    ASSERT_EQ(Run(), CheckResult::Checked);

    Lines left = {platform::KeptPartFileName("listed.jar"), platform::ResumeRecordName("listed.jar"),
                  platform::KeptPartFileName("unlisted.jar")};  // the last one held by a download
    std::ranges::sort(left);
    EXPECT_EQ(test::listDir(mods), left);
}

// A larger or endless manifest would fill the disk and then the memory that reads it.
TEST_F(Check, ManifestAboveTheCapIsAFailedFetch) {
    std::string huge = "[modlist]\nCount=0\n";
    huge.resize(kMaxManifestBytes + 1, ';');
    server_.serve("/Update", huge);
    const CheckOutcome outcome = RunCompatibilityCheck(log_, request_, lists_);
    EXPECT_EQ(outcome.result, CheckResult::ManifestNotFetched);
    ExpectLog(log_.Lines(), {"=====Проверка совместимости=====", "[time] Ошибка загрузки конфига."});
    EXPECT_TRUE(test::listDir(tmp_.appData()).empty()) << "neither the manifest nor its part file";
}

// Each size is 64-bit: one file over 2 GiB, a pack over 4 GiB.
TEST_F(Check, SizesAndTotalsPassFourGibibytes) {
    Publish({{"big1.jar", 3000000000LL}, {"big2.jar", 2368709120LL}, {"small.jar", 1024}});
    InVersion("small.jar");
    ASSERT_EQ(Run(), CheckResult::Checked);
    EXPECT_EQ(lists_.ServerTotal, 5LL * 1024 * MiB + 1024);
    EXPECT_EQ(lists_.MissingTotal, 5LL * 1024 * MiB);
    const Lines lines = log_.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Всего модов на сервере: 3 шт. (5 Гб.)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Отсутствуют моды: 2 шт. (5 Гб.)"), lines.end());
}

// What the manifest says of a file's content decides whether a present file is damaged; a
// value that is no digest is ignored, so a mistyped manifest never costs a player a file.
TEST_F(Check, ManifestDigestDecidesWhetherAPresentFileIsDamaged) {
    const std::string content = "the server's jar";
    std::string upper = Sha256Of(content);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        const char* what;
        std::string sha256;
        bool damaged;
    } cases[] = {
        {"right digest", Sha256Of(content), false},
        {"right digest in capitals", upper, false},
        {"digest of other content", Sha256Of("another jar of same size"), true},
        {"no digest", "", false},
        {"63 digits", Sha256Of(content).substr(1), false},
        {"not hex", std::string(64, 'g'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Publish({{"a.jar", 16, c.sha256}});
        InVersion("a.jar", content);
        StatusLog log;
        ASSERT_EQ(RunCompatibilityCheck(log, request_, lists_).result, CheckResult::Checked);
        const Lines lines = log.Lines();
        const bool damagedLine = std::count(lines.begin(), lines.end(), " ! Поврежденный файл: a.jar") == 1;
        EXPECT_EQ(damagedLine, c.damaged);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "* Отсутствует: a.jar"), c.damaged ? 1 : 0);
        EXPECT_EQ(fs::exists(request_.versionModsDir / "a.jar"), !c.damaged);
        EXPECT_EQ(lists_.MissingList, c.damaged ? Lines{"a.jar"} : Lines{});
        if (c.damaged) {  // the run fetches against the digest and the listed size
            EXPECT_EQ(lists_.Expected["a.jar"], (ExpectedFile{platform::ParseSha256Hex(c.sha256), 16}));
        }
    }
}

// An error page is damaged whatever the digest says, and a file that cannot be deleted stays
// present, as with an error page.
TEST_F(Check, ErrorPageWithADigestIsDamagedToo) {
    const std::string page = "<h1>404: Not Found</h1>";
    Publish({{"page.jar", 1, Sha256Of(page)}});
    InVersion("page.jar", page);
    ASSERT_EQ(Run(), CheckResult::Checked);
    EXPECT_EQ(lists_.MissingList, Lines{"page.jar"});
    EXPECT_FALSE(fs::exists(request_.versionModsDir / "page.jar"));
}

// The cache vouches only for a file changed well before it was hashed (3 s: the coarsest clock a
// file system keeps): a test's files have to age that long first.
void LetFilesAge() { std::this_thread::sleep_for(std::chrono::milliseconds(3100)); }

#ifdef _WIN32
// A mod another program holds locked cannot be compared with the server's: it is not in step, and
// no download is offered to take its place, until it is let go.
TEST_F(Check, AModThatCannotBeReadIsNotInStep) {
    const std::string good = "the server's jar";
    Publish({{"a.jar", 16, Sha256Of(good)}});
    const fs::path jar = InVersion("a.jar", good);
    const HANDLE locked = CreateFileW(jar.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    ASSERT_EQ(Run(), CheckResult::Checked);
    CloseHandle(locked);
    EXPECT_EQ(lists_.HeldList, Lines{"a.jar"});
    EXPECT_TRUE(lists_.MissingList.empty());
    const Lines lines = log_.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " ! Файл не читается (занят другой программой или нет прав), закройте игру и проверьте снова: a.jar"),
              lines.end());

    ASSERT_EQ(Run(), CheckResult::Checked);
    EXPECT_TRUE(lists_.HeldList.empty());
    EXPECT_TRUE(lists_.MissingList.empty());
}
#endif

// Something that is no file under a listed name: no download could take its place, so it is not
// "missing" at every check; it is named once per check with what to do, and left as it is.
TEST_F(Check, WhatIsNoFileUnderAModsNameIsReportedAndLeft) {
    Publish({{"folder.jar", 3}, {"hashed-folder.jar", 3, Sha256Of("jar")}, {"pipe.jar", 3, Sha256Of("jar")}});
    fs::create_directories(request_.versionModsDir / "folder.jar");
    fs::create_directories(request_.versionModsDir / "hashed-folder.jar");
    const fs::path kept = InVersion("hashed-folder.jar/player's.txt", "keep me");
#ifdef _WIN32
    InVersion("pipe.jar", "jar");  // Windows has no named pipe in a folder: a plain mod stands in
    const Lines notFiles{"folder.jar", "hashed-folder.jar"};
#else
    ASSERT_EQ(::mkfifo((request_.versionModsDir / "pipe.jar").c_str(), 0600), 0);
    const Lines notFiles{"folder.jar", "hashed-folder.jar", "pipe.jar"};
#endif
    for (int check = 0; check < 2; ++check) {
        const std::size_t from = log_.LineCount();
        ASSERT_EQ(Run(), CheckResult::Checked);
        EXPECT_EQ(lists_.HeldList, notFiles);
        EXPECT_TRUE(lists_.MissingList.empty()) << ::testing::PrintToString(lists_.MissingList);
        EXPECT_TRUE(lists_.Held());
        const Lines all = log_.Lines();
        const Lines lines(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
        for (const auto& name : notFiles) {
            const std::string line =
                " ! На месте мода лежит не файл (папка, канал или устройство), уберите его и проверьте снова: " + name;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << name << ::testing::PrintToString(lines);
        }
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Отсутствует") != std::string::npos; }), 0);
    }
    EXPECT_EQ(test::readFile(kept), "keep me");
}

// A second copy of Packwell on the folder: the check waits, says so once, and goes on when the
// other lets go; closing the window meanwhile ends the wait.
TEST_F(Check, ACheckWaitsWhileAnotherCopyHoldsTheFolder) {
    Publish({{"a.jar", 3}});
    auto other = std::make_unique<platform::RunLock>();
    ASSERT_EQ(other->TryTake(RunLockPath(request_.manifestPath)), platform::RunLock::Take::Taken);
    platform::RunLock mine;
    request_.runLock = &mine;
    const std::string waiting = "Папкой игры сейчас занята другая копия Packwell, ждём, когда она закончит...";
    const auto timesSaid = [&] {
        const Lines lines = log_.Lines();
        return std::count(lines.begin(), lines.end(), waiting);
    };
    // Waits until the log says it waits, for a minute at most: a check that never says so fails
    // here instead of hanging the test.
    const auto saidTimes = [&](long times) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (timesSaid() < times && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return timesSaid() >= times;
    };

    std::atomic<bool> stop{false};
    request_.cancel = &stop;
    CheckResult result = CheckResult::Checked;
    std::thread closing([&] { result = Run(); });
    const bool saidOnce = saidTimes(1);
    stop = true;
    closing.join();
    ASSERT_TRUE(saidOnce) << "the check never said it waits for the other copy";
    EXPECT_EQ(result, CheckResult::ManifestNotFetched);
    EXPECT_FALSE(mine.Held());
    EXPECT_FALSE(fs::exists(request_.manifestPath));

    stop = false;
    std::thread waiter([&] { result = Run(); });
    const bool saidTwice = saidTimes(2);
    EXPECT_FALSE(fs::exists(request_.manifestPath));  // nothing done while the other holds it
    other.reset();
    waiter.join();
    ASSERT_TRUE(saidTwice) << "the second check never said it waits";
    EXPECT_EQ(result, CheckResult::Checked);
    EXPECT_TRUE(mine.Held());  // kept for the run that follows
    EXPECT_EQ(lists_.MissingList, Lines{"a.jar"});
    EXPECT_EQ(timesSaid(), 2);  // once for each check that waited

    // Held by this copy, the next check does not wait on itself.
    ASSERT_EQ(Run(), CheckResult::Checked);
}

// Once verified, an unchanged file is not read again. Any change of its content comes to light,
// whatever was done to hide it: every way below keeps the size and sets the write time back, and
// the second check must find each file damaged.
TEST_F(Check, VerifiedCacheVouchesOnlyForTheUnchangedFile) {
    const std::string good = "the server's jar", other = "a changed jar!!!";
    const fs::path dir = request_.versionModsDir;
    // A file of other content with the jar's size and write time.
    const auto lookalike = [&](const fs::path& jar, const std::string& name) {
        const fs::path file = tmp_.write("elsewhere/" + name, other);
        fs::last_write_time(file, fs::last_write_time(jar));
        return file;
    };
    const auto rewrite = [&](const fs::path& jar, std::ios::openmode mode) {
        const auto written = fs::last_write_time(jar);
        {
            std::fstream out(jar, std::ios::binary | std::ios::in | std::ios::out | mode);
            out.seekp(4);
            out << other.substr(4);
        }
        fs::last_write_time(jar, written);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& jar)> spoil;  // null: left alone, and not read again
    };
    std::vector<Case> cases = {
        {"unchanged.jar", nullptr},
        {"touch-d.jar", [&](const fs::path& jar) { rewrite(jar, std::ios::trunc); }},
        {"touch-r.jar",
         [&](const fs::path& jar) {
             const fs::path reference = lookalike(jar, "reference");
             std::ofstream(jar, std::ios::binary | std::ios::trunc) << other;
             fs::last_write_time(jar, fs::last_write_time(reference));
         }},
        {"patched.jar", [&](const fs::path& jar) { rewrite(jar, std::ios::openmode{}); }},
        {"renamed-over.jar", [&](const fs::path& jar) { fs::rename(lookalike(jar, "renamed"), jar); }},
        {"hardlink.jar",
         [&](const fs::path& jar) {
             const fs::path target = lookalike(jar, "hardlinked");
             fs::remove(jar);
             fs::create_hard_link(target, jar);
         }},
    };
#ifndef _WIN32  // mingw's library makes no symbolic links (Windows asks a privilege for them)
    cases.push_back({"symlink.jar", [&](const fs::path& jar) {
                         const fs::path target = lookalike(jar, "symlinked");
                         fs::remove(jar);
                         fs::create_symlink(target, jar);
                     }});
#endif
    std::vector<Entry> listed;
    for (const auto& c : cases) listed.push_back({c.name, 16, Sha256Of(good)});
    Publish(listed);
    for (const auto& c : cases) InVersion(c.name, good);
    LetFilesAge();
    ASSERT_EQ(Run(), CheckResult::Checked);
    ASSERT_TRUE(lists_.MissingList.empty());

    Lines spoiled;
    for (const auto& c : cases) {
        if (!c.spoil) continue;
        c.spoil(dir / c.name);
        spoiled.push_back(c.name);
    }
    const CheckOutcome second = RunCompatibilityCheck(log_, request_, lists_);
    ASSERT_EQ(second.result, CheckResult::Checked);
    EXPECT_EQ(lists_.MissingList, spoiled);
    EXPECT_EQ(second.filesRead, spoiled.size()) << "the unchanged file is vouched for, not read";
}

// Every way the cache can be lost or wrong costs a read, never a wrong answer; a file changed as
// it was hashed is read again too, since a write within the clock's granularity would not show.
TEST_F(Check, VerifiedCacheIsOnlyAShortcut) {
    const std::string good = "the server's jar";
    const fs::path cache = tmp_.appData() / kVerifiedCacheFile;
    Publish({{"a.jar", 16, Sha256Of(good)}});
    InVersion("a.jar", good);
    ASSERT_EQ(Run(), CheckResult::Checked);
    EXPECT_EQ(RunCompatibilityCheck(log_, request_, lists_).filesRead, 1u) << "hashed as it was written";

    LetFilesAge();
    const struct {
        const char* what;
        std::function<void()> spoil;
        std::size_t read;  // files the second check must read
    } cases[] = {
        {"cache as written", [] {}, 0},
        {"cache missing", [&] { fs::remove(cache); }, 1},
        {"garbage", [&] { tmp_.write("appdata/Verified.cache", std::string(300, '\xFF') + "\n\x01 x"); }, 1},
        {"truncated inside its entry",
         [&] {
             const std::string text = test::readFile(cache);
             tmp_.write("appdata/Verified.cache", text.substr(0, text.size() - 20));
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(cache);
        ASSERT_EQ(Run(), CheckResult::Checked);
        ASSERT_TRUE(fs::exists(cache));
        c.spoil();
        const CheckOutcome second = RunCompatibilityCheck(log_, request_, lists_);
        ASSERT_EQ(second.result, CheckResult::Checked);
        EXPECT_TRUE(lists_.MissingList.empty());
        EXPECT_EQ(second.filesRead, c.read);
    }
}

// Without any digest in the manifest the check neither reads nor writes a cache.
TEST_F(Check, ManifestWithoutDigestsLeavesNoCache) {
    Publish({{"a.jar", 3}});
    InVersion("a.jar");
    ASSERT_EQ(Run(), CheckResult::Checked);
    EXPECT_FALSE(fs::exists(tmp_.appData() / kVerifiedCacheFile));
}


}  // namespace
}  // namespace packwell

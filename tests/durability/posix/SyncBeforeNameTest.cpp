// A file must reach the disk before it takes a mod's name: after a power cut the check
// accepts whatever stands under the name, an empty file included. This program stands in
// for the C library's write, sync and rename calls, records them, and passes them on to the
// kernel; a test may make the syncs slow, as on a disk where each costs a journal commit.
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/PartFile.h"
#include "platform/ResumeRecord.h"
#include "platform/Sha256.h"
#include "tests/support/Digest.h"
#include "tests/support/TempDir.h"
#include "tests/durability/SyncEvents.h"
#include "tests/sync/SyncFixture.h"

namespace fs = std::filesystem;

using packwell::test::Event;
using packwell::test::Record;

namespace {

std::atomic<int> g_syncMilliseconds{0};  // how long each sync takes on top of the real one
std::atomic<int> g_syncsUnderWay{0};
std::atomic<int> g_mostSyncsAtOnce{0};

// The start of the part file names of one mod whose syncs report a failed write-back.
std::mutex g_failingMutex;
std::string g_failingStem;

void SlowSync() {
    if (const int ms = g_syncMilliseconds.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FailSyncsOf(const std::string& modName) {
    const std::string kept = platform::KeptPartFileName(modName);  // ".pw-" + the name's hash + ".part"
    std::lock_guard lock(g_failingMutex);
    g_failingStem = modName.empty() ? std::string() : "/" + kept.substr(0, kept.size() - 5);
}

bool SyncFails(const std::string& path) {
    std::lock_guard lock(g_failingMutex);
    return !g_failingStem.empty() && path.find(g_failingStem) != std::string::npos;
}

bool IsPartFile(const std::string& path) { return path.find("/.pw-") != std::string::npos; }

std::string PathOf(int fd) {
    char buf[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string Absolute(const char* path) { return fs::absolute(path).lexically_normal().string(); }

}  // namespace

// Recorded as the call begins: a sync covers what was written before it began.
int StandInSync(int fd, long call) {
    const std::string path = PathOf(fd);
    Record({Event::Kind::Synced, path, {}});
    const int underWay = ++g_syncsUnderWay;
    for (int most = g_mostSyncsAtOnce.load(); underWay > most && !g_mostSyncsAtOnce.compare_exchange_weak(most, underWay);) {
    }
    SlowSync();
    --g_syncsUnderWay;
    if (SyncFails(path)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(call, fd));
}

extern "C" int fsync(int fd) { return StandInSync(fd, SYS_fsync); }
extern "C" int fdatasync(int fd) { return StandInSync(fd, SYS_fdatasync); }

// Recorded so that a test sees it was never called: it would wait for other programs' writes.
extern "C" int syncfs(int fd) {
    Record({Event::Kind::SyncedAll, {}, {}});
    return static_cast<int>(::syscall(SYS_syncfs, fd));
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    const std::string path = PathOf(fd);
    if (IsPartFile(path)) Record({Event::Kind::Written, path, {}});
    return ::syscall(SYS_write, fd, data, size);
}

extern "C" int renameat2(int oldDir, const char* from, int newDir, const char* to, unsigned flags) __THROW {
    Record({Event::Kind::Named, Absolute(to), Absolute(from)});
    return static_cast<int>(::syscall(SYS_renameat2, oldDir, from, newDir, to, flags));
}

extern "C" int rename(const char* from, const char* to) __THROW {
    Record({Event::Kind::Named, Absolute(to), Absolute(from)});
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0u));
}

extern "C" int link(const char* from, const char* to) __THROW {
    Record({Event::Kind::Named, Absolute(to), Absolute(from)});
    return static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace packwell {
namespace {

using test::ExpectSyncedBeforeNamed;
using test::FileSystemSyncCount;

// A run of many files on a disk where every sync is slow: each file is synced on its own before
// it takes its name, each "Успешно: " line comes once it has it, and the syncs of several files
// run at once instead of waiting for one another, so the run is not bound by the disk's commit
// time.
class RunOnASlowDisk : public test::SyncTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        test::ClearEvents();
        g_mostSyncsAtOnce = 0;
    }
    void TearDown() override {
        g_syncMilliseconds = 0;
        FailSyncsOf({});
    }
};

TEST_P(RunOnASlowDisk, FilesAreSyncedTogetherAndEachIsNamedOnlyOnceSynced) {
    const bool turbo = GetParam();
    constexpr int kFiles = 30;
    std::vector<std::string> names;
    for (int k = 1; k <= kFiles; ++k) {
        names.push_back("m" + std::to_string(k) + ".jar");
        Mod(names.back(), std::string(4096, static_cast<char>('a' + k % 26)));
    }
    names.push_back("m1.jar");  // a duplicate waits for the first copy's name and then fails
    std::atomic<int> reportedBeforeNamed{0};
    g_syncMilliseconds = 200;

    SyncRun run(Request(names, turbo), log, host, WorkerBars{}, queue.Poster(),
                OnFinished([&](const std::string& name, const StepResult& result) {
                    if (result.kind == StepKind::Downloaded && !InVersionMods(name)) ++reportedBeforeNamed;
                }));
    RunToEnd(run);

    for (int k = 1; k <= kFiles; ++k) ExpectSyncedBeforeNamed(paths.VersionModsDir / names[k - 1]);
    EXPECT_EQ(reportedBeforeNamed.load(), 0);
    EXPECT_EQ(run.Counters().DoneCount.load(), kFiles);
    EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(Lines().back(), test::kWarningLine);
    EXPECT_EQ(FileSystemSyncCount(), 0u) << "a run waits for its own bytes only";
    // Not a timing: the disk is made slow enough that the next downloads always finish during a
    // sync, and their syncs then start together.
    EXPECT_GE(g_mostSyncsAtOnce.load(), 2);
}

// A file the disk did not take whole keeps no mod's name; the others of the run are not held up.
TEST_P(RunOnASlowDisk, AFileWhoseSyncFailsDoesNotTakeItsName) {
    std::vector<std::string> names;
    for (int k = 1; k <= 6; ++k) {
        names.push_back("m" + std::to_string(k) + ".jar");
        Mod(names.back(), std::string(4096, 'x'));
    }
    g_syncMilliseconds = 20;
    FailSyncsOf("m3.jar");

    SyncRun run(Request(names, GetParam()), log, host, WorkerBars{}, queue.Poster());
    RunToEnd(run);

    for (const auto& name : names) {
        if (name != "m3.jar") ExpectSyncedBeforeNamed(paths.VersionModsDir / name);
    }
    EXPECT_FALSE(fs::exists(paths.VersionModsDir / "m3.jar"));
    EXPECT_EQ(run.Counters().DoneCount.load(), 5);
}

// A kept part reaches the disk before the record that vouches for its length: after a power cut a
// record ahead of its data would have the next attempt continue after bytes never written.
TEST_P(RunOnASlowDisk, AKeptPartIsSyncedBeforeItsRecord) {
    const std::string body(300000, 'k');
    server.serveFile("/mods3/a.jar", body, "\"k1\"");
    server.failFirst("/mods3/a.jar", 1, test::HttpServer::Failure::CutOff);
    RunRequest request = Request({"a.jar"}, GetParam());
    request.lists.Expected = {{"a.jar", {test::DigestOf(body)}}};
    request.retry.waits.clear();  // one attempt: the cut-off one
    g_syncMilliseconds = 50;

    SyncRun run(std::move(request), log, host, WorkerBars{}, queue.Poster());
    RunToEnd(run);

    const fs::path part = paths.VersionModsDir / platform::KeptPartFileName("a.jar");
    ASSERT_TRUE(fs::exists(part));
    test::ExpectSyncedBeforeLastWriteOf(part, paths.VersionModsDir / platform::ResumeRecordName("a.jar"));
}

INSTANTIATE_TEST_SUITE_P(SequentialAndTurbo, RunOnASlowDisk, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Turbo" : "Sequential"; });

}  // namespace
}  // namespace packwell

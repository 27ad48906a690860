// A mod download that fails for a passing reason is tried again within the run, going on from
// the bytes it kept, and the log still has one line for it; a failure that will not pass is
// never asked again.
#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/Sha256.h"
#include "core/sync/AddressWatch.h"
#include "tests/support/Digest.h"
#include "tests/support/TestSystem.h"
#include "tests/sync/SyncFixture.h"

namespace packwell::test {
namespace {

using ::testing::ElementsAre;
using Failure = HttpServer::Failure;

// The real schedule's shape with no time to wait, and a short stall limit.
RetrySchedule Quick() {
    RetrySchedule schedule;
    schedule.waits.assign(3, std::chrono::milliseconds(0));
    schedule.retryAfterCap = std::chrono::milliseconds(0);
    schedule.stall = std::chrono::seconds(1);
    return schedule;
}

class Retry : public SyncTest {
protected:
    const std::string body = std::string(200000, 'r') + "end";

    // Runs the request to its end and returns the lines about files and each file's detail.
    std::vector<std::string> RunWithDetails(RunRequest request) {
        SyncRun run(std::move(request), log, host, {}, queue.Poster(), OnFinished([this](const std::string& name, const StepResult& r) {
            std::lock_guard lock(mutex_);
            details[name] = r.detail;
        }));
        RunToEnd(run);
        std::vector<std::string> lines = Lines();
        std::erase_if(lines, [](const std::string& l) {
            return l.find("Успешно: ") == std::string::npos && l.find("Ошибка загрузки: ") == std::string::npos;
        });
        return lines;
    }

    std::map<std::string, std::string> details;

private:
    std::mutex mutex_;
};

struct Transient {
    const char* name;
    Failure how;
    bool turbo;
};

class TransientFailure : public Retry, public ::testing::WithParamInterface<Transient> {};

const Transient kTransient[] = {
    {"cut_off", Failure::CutOff, true},          {"cut_off_sequential", Failure::CutOff, false},
    {"stall", Failure::Stall, true},              {"unavailable", Failure::Unavailable, true},
    {"too_many_requests", Failure::TooMany, true}, {"too_many_sequential", Failure::TooMany, false},
};

TEST_P(TransientFailure, IsRetriedUntilItSucceedsWithOneLine) {
    server.serveFile("/mods3/a.jar", body, "\"a1\"");
    server.failFirst("/mods3/a.jar", 2, GetParam().how);
    RunRequest request = Request({"a.jar"}, GetParam().turbo);
    request.retry = Quick();

    EXPECT_THAT(RunWithDetails(std::move(request)), ElementsAre("[t] Успешно: a.jar"));
    EXPECT_TRUE(readFile(paths.VersionModsDir / "a.jar") == body);
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(details["a.jar"], "повторных попыток: 2");
    EXPECT_THAT(listDir(paths.VersionModsDir), ElementsAre("a.jar"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TransientFailure, ::testing::ValuesIn(kTransient),
                         [](const auto& info) { return std::string(info.param.name); });

// A cut-off attempt's bytes are kept: the retry asks only for the rest (the manifest names the
// mod's hash, without which nothing is continued).
TEST_F(Retry, ARetryGoesOnFromTheKeptBytes) {
    server.serveFile("/mods3/a.jar", body, "\"a1\"");
    server.failFirst("/mods3/a.jar", 1, Failure::CutOff);
    RunRequest request = Request({"a.jar"}, /*turbo=*/true);
    request.lists.Expected = {{"a.jar", {test::DigestOf(body)}}};
    request.retry = Quick();

    RunWithDetails(std::move(request));

    const auto asked = server.requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].range, "bytes=" + std::to_string(body.size() / 2) + "-");
    EXPECT_TRUE(readFile(paths.VersionModsDir / "a.jar") == body);
}

// 404, 403 and an error page will not change by asking again; a transient failure that
// outlasts the schedule ends as a failure after three retries.
TEST_F(Retry, FailuresThatWillNotPassAreAskedOnceAndRetriesEnd) {
    server.serve("/mods3/missing.jar", "gone", 404);
    server.serve("/mods3/forbidden.jar", "no", 403);
    server.serve("/mods3/page.jar", "<p>404: Not Found</p>");
    server.serveFile("/mods3/busy.jar", body, "\"b\"");
    server.failFirst("/mods3/busy.jar", 100, Failure::Unavailable);
    RunRequest request = Request({"missing.jar", "forbidden.jar", "page.jar", "busy.jar"}, /*turbo=*/true);
    request.retry = Quick();

    const auto lines = RunWithDetails(std::move(request));

    EXPECT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const auto& l) { return l.find("Ошибка") != l.npos; }));
    std::map<std::string, int> asked;
    for (const auto& r : server.requests()) ++asked[r.path];
    EXPECT_EQ(asked, (std::map<std::string, int>{{"/mods3/missing.jar", 1},
                                                  {"/mods3/forbidden.jar", 1},
                                                  {"/mods3/page.jar", 1},
                                                  {"/mods3/busy.jar", 4}}));
    EXPECT_NE(details["busy.jar"].find("повторных попыток: 3"), std::string::npos) << details["busy.jar"];
    EXPECT_EQ(details["missing.jar"].find("повторных"), std::string::npos);
}

// A stop during a wait between attempts ends the run at once, not after the wait.
TEST_F(Retry, StoppingEndsTheWaitBetweenAttempts) {
    server.serve("/mods3/a.jar", "busy", 503);
    RunRequest request = Request({"a.jar"}, /*turbo=*/true);
    request.retry = Quick();
    request.retry.waits.assign(3, std::chrono::minutes(1));  // far past the stop, short of the time-out
    SyncRun run(std::move(request), log, host, {}, queue.Poster());
    std::thread stopper([&] {
        while (server.requestCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run.Cancel();
    });
    RunToEnd(run);  // fails on its own deadline if the wait outlasted the stop
    stopper.join();
    EXPECT_EQ(server.requestCount(), 1u);
}

// A server that leaves every attempt unanswered (here nothing listens; a silent one stalls the
// same way) costs a run three attempts, not its stall time and retries for every file: the files
// left fail at once without being asked for, and the log says why once.
TEST_F(Retry, AServerThatNeverAnswersIsGivenUpAfterThreeAttemptsInARow) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort());
    const std::vector<std::string> mods{"a.jar", "b.jar", "c.jar", "d.jar", "e.jar", "f.jar", "g.jar", "h.jar"};
    int runs = 0;
    for (const bool turbo : {false, true}) {
        SCOPED_TRACE(turbo ? "turbo" : "sequential");
        details.clear();
        RunRequest request = Request(mods, turbo);
        request.paths.BaseUrl = nowhere;
        request.retry = Quick();
        const std::vector<std::string> files = RunWithDetails(std::move(request));
        ++runs;

        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [](const std::string& l) { return l.find("Ошибка загрузки: ") != std::string::npos; }),
                  static_cast<std::ptrdiff_t>(mods.size()) * runs);  // the log holds both runs
        const std::vector<std::string> all = Lines();
        EXPECT_EQ(std::count(all.begin(), all.end(),
                             "[t]  ! Сервер " + nowhere +
                                 " не отвечает: три попытки подряд остались без ответа, остальные файлы с него в этот раз "
                                 "не загружаются."),
                  runs);
        // At most one attempt of each of the five workers can be under way when the third fails.
        const std::size_t notAsked = static_cast<std::size_t>(std::count_if(details.begin(), details.end(), [](const auto& d) {
            return d.second == "сервер не отвечает, в этот раз файл не запрашивался";
        }));
        EXPECT_GE(notAsked, mods.size() - (turbo ? 5 : 1)) << ::testing::PrintToString(details);
    }
}

}  // namespace
}  // namespace packwell::test

namespace packwell {
namespace {

// Without jitter the schedule grows; a server's Retry-After lengthens a wait but never past the cap.
TEST(WaitBefore, ScheduleOrTheServersRetryAfterCapped) {
    using std::chrono::seconds;
    RetrySchedule schedule;
    schedule.jitter = false;
    struct Case {
        std::size_t retry;
        std::optional<seconds> retryAfter;
        seconds expected;
    };
    const Case cases[] = {
        {0, std::nullopt, seconds(1)}, {1, std::nullopt, seconds(2)},  {2, std::nullopt, seconds(4)},
        {0, seconds(10), seconds(10)}, {2, seconds(1), seconds(4)},    {0, seconds(3600), seconds(30)},
    };
    for (const Case& c : cases) {
        FutureDownloads::DownloadResult failed;
        failed.error = FutureDownloads::DownloadError::HttpStatus;
        failed.httpStatus = 429;
        failed.retryAfter = c.retryAfter;
        EXPECT_EQ(WaitBefore(schedule, c.retry, failed), c.expected) << "retry " << c.retry;
    }
}

// With jitter (the default) a wait is drawn anew each time between zero and the schedule's value,
// so clients that failed together spread out; a Retry-After stays a floor.
TEST(WaitBefore, JitterSpreadsTheWaitsButKeepsRetryAfter) {
    using std::chrono::milliseconds;
    const RetrySchedule schedule;
    ASSERT_TRUE(schedule.jitter);
    FutureDownloads::DownloadResult failed;
    failed.error = FutureDownloads::DownloadError::HttpStatus;
    failed.httpStatus = 503;
    std::set<milliseconds::rep> drawn;
    for (int i = 0; i < 200; ++i) {
        const milliseconds wait = WaitBefore(schedule, 2, failed);
        EXPECT_GE(wait.count(), 0);
        EXPECT_LE(wait, milliseconds(4000));
        drawn.insert(wait.count());
    }
    // 200 draws from 4001 values: a lockstep schedule would give one.
    EXPECT_GT(drawn.size(), 100u);
    EXPECT_LT(*drawn.begin(), 2000);
    EXPECT_GT(*drawn.rbegin(), 2000);

    failed.retryAfter = std::chrono::seconds(3);
    for (int i = 0; i < 50; ++i) EXPECT_GE(WaitBefore(schedule, 2, failed), milliseconds(3000));
}

// The count is of attempts in a row at one address: any answer, even a refusal, starts it again,
// and another address keeps its own.
TEST(AddressWatch, GivesUpOnlyAfterThreeUnansweredInARow) {
    StatusLog log;
    AddressWatch watch(log);
    FutureDownloads::DownloadResult unanswered;
    unanswered.error = FutureDownloads::DownloadError::Transport;
    FutureDownloads::DownloadResult notFound;
    notFound.error = FutureDownloads::DownloadError::HttpStatus;
    notFound.httpStatus = 404;
    const std::string a = "http://Host.example:8080/mods3/a.jar", b = "http://host.example:8081/mods3/b.jar";

    for (const auto* result : {&unanswered, &unanswered, &notFound, &unanswered, &unanswered}) watch.Note(a, *result);
    watch.Note(b, unanswered);
    EXPECT_FALSE(watch.GivenUp(a));
    EXPECT_FALSE(watch.GivenUp(b));
    watch.Note(a, unanswered);
    EXPECT_TRUE(watch.GivenUp("http://host.example:8080/mods3/other.jar"));
    EXPECT_FALSE(watch.GivenUp(b));
    watch.Note(a, unanswered);
    EXPECT_EQ(log.LineCount(), 1u);  // said once
}

}  // namespace
}  // namespace packwell

// Copies of the pack: a mod whose SHA-256 is known comes from the server or any mirror, a failure
// at one source is tried at the next before any wait, a source that failed twice is left, and
// the files of a run spread over the sources in use.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "tests/support/Digest.h"
#include "tests/sync/SyncFixture.h"

namespace packwell::test {
namespace {

using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::Not;

// Nothing listens there: a mirror that is down.
constexpr const char* kDeadMirror = "http://127.0.0.1:1";

class Mirrors : public SyncTest {
protected:
    // `count` mods with their digests, each body its own; `where` gets every one of them.
    std::vector<std::string> Pack(int count, const std::vector<HttpServer*>& where) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            const std::string name = "m" + std::to_string(i) + ".jar";
            bodies[name] = std::string(20000 + i, static_cast<char>('a' + i % 26));
            for (HttpServer* s : where) s->serveFile("/mods3/" + name, bodies[name], "\"" + name + "\"");
            names.push_back(name);
        }
        return names;
    }

    RunRequest Hashed(const std::vector<std::string>& names, bool turbo, std::vector<std::string> mirrors) {
        RunRequest request = Request(names, turbo);
        for (const auto& name : names) request.lists.Expected[name] = {DigestOf(bodies[name]), 0};
        request.lists.Mirrors = std::move(mirrors);
        // A wait would show: the test would take minutes (and fail its deadline).
        request.retry.waits.assign(3, std::chrono::minutes(1));
        request.retry.stall = std::chrono::seconds(5);
        return request;
    }

    // Runs to the end; each file's detail.
    std::map<std::string, std::string> RunWithDetails(RunRequest request) {
        std::map<std::string, std::string> details;
        std::mutex mutex;
        SyncRun run(std::move(request), log, host, {}, queue.Poster(), OnFinished([&](const std::string& name, const StepResult& r) {
            const std::lock_guard lock(mutex);
            details[name] = r.detail;
        }));
        RunToEnd(run);
        return details;
    }

    std::size_t FileLines() const {
        const auto lines = Lines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Успешно: ") != std::string::npos || l.find("Ошибка загрузки: ") != std::string::npos;
        }));
    }

    void ExpectAllInPlace(const std::vector<std::string>& names) {
        for (const auto& name : names) EXPECT_TRUE(readFile(paths.VersionModsDir / name) == bodies[name]) << name;
    }

    std::size_t ModRequests(const HttpServer& s) const {
        const auto all = s.requests();
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [](const HttpServer::Request& r) { return r.path.starts_with("/mods3/"); }));
    }

    std::map<std::string, std::string> bodies;
};

// The server answers 503 for every mod and the first mirror is down: every file still comes,
// from the second mirror, with no retry wait, one log line each, and the detail says where from.
TEST_F(Mirrors, ServerFailingAndAMirrorDownTheGoodMirrorCarriesTheRun) {
    for (const bool turbo : {false, true}) {
        SCOPED_TRACE(turbo ? "turbo" : "sequential");
        HttpServer good;
        const auto names = Pack(8, {&good});
        for (const auto& name : names) server.serveAnswer("/mods3/" + name, 503, {}, "busy");
        std::filesystem::remove_all(paths.VersionModsDir);
        std::filesystem::create_directories(paths.VersionModsDir);
        const std::size_t linesBefore = FileLines(), askedBefore = ModRequests(server);

        const auto details = RunWithDetails(Hashed(names, turbo, {kDeadMirror, good.url("")}));

        ExpectAllInPlace(names);
        EXPECT_EQ(FileLines() - linesBefore, names.size());
        for (const auto& name : names) EXPECT_THAT(details.at(name), HasSubstr("источник: " + good.url(""))) << name;
        // Each failing source was left after its second failure (the other workers may have
        // asked it meanwhile), not asked for every file.
        EXPECT_LE(ModRequests(server) - askedBefore, 2u + (turbo ? 4u : 0u));
        EXPECT_EQ(ModRequests(good), names.size());
    }
}

// A mirror serving other bytes never puts them in place: the hash fails, the file comes from the
// server, and after two such files the mirror is left.
TEST_F(Mirrors, AMirrorWithOtherBytesIsCaughtAndLeft) {
    HttpServer bad;
    const auto names = Pack(10, {&server});
    for (const auto& name : names) bad.serveFile("/mods3/" + name, std::string(bodies[name].size(), 'X'), "\"x\"");

    const auto details = RunWithDetails(Hashed(names, /*turbo=*/false, {bad.url("")}));

    ExpectAllInPlace(names);
    EXPECT_EQ(FileLines(), names.size());
    EXPECT_EQ(ModRequests(bad), 2u);
    for (const auto& [name, detail] : details) EXPECT_THAT(detail, Not(HasSubstr("источник"))) << name;
}

// Nothing can tell a mirror's wrong bytes from right ones for a mod without a digest: it comes
// from the server or not at all.
TEST_F(Mirrors, AModWithoutADigestNeverComesFromAMirror) {
    HttpServer mirror;
    mirror.serveFile("/mods3/plain.jar", "mirror bytes", "\"p\"");
    server.serveAnswer("/mods3/plain.jar", 503, {}, "busy");
    RunRequest request = Request({"plain.jar"}, /*turbo=*/true);
    request.lists.Mirrors = {mirror.url("")};
    request.retry.waits.assign(2, std::chrono::milliseconds(0));

    RunWithDetails(std::move(request));

    EXPECT_FALSE(InVersionMods("plain.jar"));
    EXPECT_EQ(ModRequests(mirror), 0u);
    EXPECT_EQ(ModRequests(server), 3u) << "the server alone, with its retries";
}

// Three healthy sources share a run: none carries most of it, in either mode.
TEST_F(Mirrors, HealthySourcesShareTheRun) {
    for (const bool turbo : {false, true}) {
        SCOPED_TRACE(turbo ? "turbo" : "sequential");
        HttpServer second, third;
        const auto names = Pack(30, {&server, &second, &third});
        std::filesystem::remove_all(paths.VersionModsDir);
        std::filesystem::create_directories(paths.VersionModsDir);
        const std::size_t before = ModRequests(server);

        RunWithDetails(Hashed(names, turbo, {second.url(""), third.url("")}));

        ExpectAllInPlace(names);
        const std::size_t shares[] = {ModRequests(server) - before, ModRequests(second), ModRequests(third)};
        EXPECT_EQ(shares[0] + shares[1] + shares[2], names.size());
        for (const std::size_t share : shares) {
            EXPECT_GE(share, names.size() / 6) << "a source barely used";
            EXPECT_LE(share, names.size() / 2) << "a source carrying most of the run";
        }
    }
}

// A kept part goes on only at the source that gave its bytes: cut off at one mirror and tried at
// the next, the file starts over there; the kept bytes are not joined to another server's.
TEST_F(Mirrors, AFileCutOffAtOneSourceStartsOverAtTheNext) {
    HttpServer cutting, whole;
    const auto names = Pack(1, {&whole});
    const std::string& body = bodies[names[0]];
    cutting.serveFile("/mods3/" + names[0], body, "\"same\"");
    cutting.failFirst("/mods3/" + names[0], 1, HttpServer::Failure::CutOff);
    server.serveAnswer("/mods3/" + names[0], 404, {}, "");
    RunRequest request = Hashed(names, /*turbo=*/false, {cutting.url(""), whole.url("")});
    request.retry.waits.assign(1, std::chrono::milliseconds(0));

    RunWithDetails(std::move(request));

    ExpectAllInPlace(names);
    const auto asked = whole.requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_THAT(asked, Each(::testing::Field(&HttpServer::Request::range, "")));
}

}  // namespace
}  // namespace packwell::test

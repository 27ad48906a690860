// The day a pack changes: N packwell-sync --turbo clients at once (each with its own game folder
// and APPDATA) against a server whose total egress is capped (nginx: a rate per connection and a
// connection limit, the connections beyond it answered 503), with 0, 1 and 2 mirrors of the same
// cap. A client that ends out of step runs again at once, as a player presses again. Prints the
// time until every client is in step and each source's share of the bytes.
// Then the outage: the same clients against the server alone, which answers 503 to everything for
// a while as they run; prints the requests per second it receives in the first seconds after it
// returns, with the clients' jittered retries and with every client on the same beat
// (PACKWELL_LOCKSTEP_RETRIES, the schedule before jitter).
//   packwell-bench-updateday [--clients N] [--outage S] [--part 1|2]   (--part: only (a) or (b))
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/Bench.h"
#include "platform/Sha256.h"
#include "tests/support/Nginx.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace packwell::bench;
using packwell::test::Nginx;
using packwell::test::NginxLimits;
using Clock = std::chrono::steady_clock;

namespace {

// A pack's shape. Its files lie well above the per-connection rate: nginx lets a second's worth of
// a response out at once, so files smaller than that would pass any cap.
struct Shape {
    int mods;
    std::uint64_t size;
    const char* connectionRate;
};
constexpr Shape kUpdateDay{6, 1024 * 1024, "128k"};
// Ten files a client, two to each worker, each some four seconds long: every worker is between
// files while the server is away.
constexpr Shape kOutageDay{10, 256 * 1024, "64k"};

std::string FileSha256(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    platform::Sha256 hash;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        hash.Update(block.data(), static_cast<std::size_t>(in.gcount()));
    return platform::Sha256Hex(hash.Final());
}

// The mods (each with its digest, so any copy may serve it) and the lists of the manifest; the
// mirrors are added per case.
std::string PublishMods(const fs::path& site, const Shape& shape) {
    fs::create_directories(site / "mods3");
    std::string lists = "[modlist]\nCount=" + std::to_string(shape.mods) + "\n";
    for (int i = 1; i <= shape.mods; ++i) {
        const std::string k = "mod" + std::to_string(i);
        const fs::path file = site / "mods3" / (k + ".jar");
        WriteNoise(file, shape.size, 7000 + static_cast<std::uint64_t>(i));
        lists += k + "=" + k + ".jar\n" + k + "size=" + std::to_string(shape.size) + "\n" + k + "sha256=" + FileSha256(file) + "\n";
    }
    return lists;
}

void WriteManifest(const fs::path& site, const std::string& lists, const std::vector<const Nginx*>& mirrors) {
    std::string text = lists;
    if (!mirrors.empty()) {
        text += "[mirrors]\nCount=" + std::to_string(mirrors.size()) + "\n";
        for (std::size_t i = 0; i < mirrors.size(); ++i) text += "url" + std::to_string(i + 1) + "=" + mirrors[i]->url("") + "\n";
    }
    std::ofstream(site / "Update", std::ios::binary) << text;
}

// One player's machine: a game folder the client accepts and an APPDATA of its own.
struct Player {
    fs::path game;
    fs::path appData;
    pid_t pid = -1;
    int runs = 0;
    bool inStep = false;
};

std::vector<Player> Players(const fs::path& root, int count) {
    std::vector<Player> players(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Player& p = players[static_cast<std::size_t>(i)];
        p.game = root / ("game" + std::to_string(i));
        p.appData = root / ("appdata" + std::to_string(i));
        fs::create_directories(p.game / "versions" / "1.12.2");
        fs::create_directories(p.game / "assets");
        fs::create_directories(p.appData);
    }
    ::sync();
    return players;
}

void Start(Player& p, const std::string& server, bool lockstep) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("APPDATA=") && !std::string(*e).starts_with("PACKWELL_LOCKSTEP_RETRIES="))
            env.emplace_back(*e);
    env.push_back("APPDATA=" + p.appData.string());
    if (lockstep) env.push_back("PACKWELL_LOCKSTEP_RETRIES=1");
    std::vector<std::string> args = {PACKWELL_SYNC_BINARY, "--turbo", "--server", server, "--game-dir", p.game.string()};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int failed = ::posix_spawn(&p.pid, PACKWELL_SYNC_BINARY, &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) throw std::runtime_error("cannot start packwell-sync");
    ++p.runs;
}

// A player whose run ended out of step presses again after this long.
constexpr std::chrono::seconds kPressAgain{2};
// Far beyond any case here: a bench that cannot finish says so.
constexpr double kGiveUpSeconds = 900;

// Runs every player until in step; a run that ends out of step starts again kPressAgain later.
// `during` is called every 10 ms meanwhile with the time since the start. Returns the seconds
// until the last one was in step.
double UntilAllInStep(std::vector<Player>& players, const std::string& server, bool lockstep,
                      const std::function<void(double)>& during = {}) {
    const auto start = Clock::now();
    const auto since = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    for (Player& p : players) Start(p, server, lockstep);
    std::size_t outOfStep = players.size();
    std::vector<std::pair<Clock::time_point, Player*>> again;  // who presses again, and when
    while (outOfStep > 0) {
        if (since() > kGiveUpSeconds) throw std::runtime_error("clients still out of step after 900 s");
        for (auto it = again.begin(); it != again.end();) {
            if (Clock::now() < it->first) {
                ++it;
                continue;
            }
            Start(*it->second, server, lockstep);
            it = again.erase(it);
        }
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, WNOHANG);
        if (ended <= 0) {
            if (during) during(since());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        const auto p = std::find_if(players.begin(), players.end(), [ended](const Player& q) { return q.pid == ended; });
        if (p == players.end()) continue;
        p->pid = -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            p->inStep = true;
            --outOfStep;
        } else {
            again.emplace_back(Clock::now() + kPressAgain, &*p);
        }
    }
    return since();
}

struct LogLine {
    std::string uri;
    int status = 0;
    std::uint64_t bytes = 0;
    double at = 0;  // seconds since 1970 when it arrived
};

std::vector<LogLine> Requests(const Nginx& nginx) {
    std::vector<LogLine> lines;
    std::istringstream log(nginx.accessLog());
    for (std::string text; std::getline(log, text);) {
        std::istringstream fields(text);
        std::string connection, method;
        LogLine l;
        double ended = 0, took = 0;
        if (fields >> connection >> method >> l.uri >> l.status >> l.bytes >> ended >> took) {
            l.at = ended - took;
            lines.push_back(l);
        }
    }
    return lines;
}

std::uint64_t ModBytes(const Nginx& nginx) {
    std::uint64_t sum = 0;
    for (const auto& l : Requests(nginx))
        if (l.uri.starts_with("/mods3/")) sum += l.bytes;
    return sum;
}

double WallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void UpdateDay(const fs::path& root, int clients) {
    const fs::path site = root / "site-a";
    const std::string lists = PublishMods(site, kUpdateDay);
    // 32 connections of 128 KB/s: 4 MB/s out of each source, a fraction of what the clients ask.
    const NginxLimits cap{kUpdateDay.connectionRate, 32};
    std::printf("(a) %d clients, %d x %llu KiB each, every source capped at %d connections x %s/s\n", clients,
                kUpdateDay.mods, static_cast<unsigned long long>(kUpdateDay.size / 1024), cap.connections,
                cap.connectionRate.c_str());
    std::printf("  mirrors   until all in step   runs   share of the bytes (server, mirror 1, mirror 2)\n");
    double alone = 0;
    for (int mirrors = 0; mirrors <= 2; ++mirrors) {
        const fs::path caseRoot = root / ("case" + std::to_string(mirrors));
        std::vector<std::unique_ptr<Nginx>> sources;
        for (int s = 0; s <= mirrors; ++s) sources.push_back(std::make_unique<Nginx>(site, cap));
        std::vector<const Nginx*> copies;
        for (int s = 1; s <= mirrors; ++s) copies.push_back(sources[static_cast<std::size_t>(s)].get());
        WriteManifest(site, lists, copies);
        std::vector<Player> players = Players(caseRoot, clients);

        const double seconds = UntilAllInStep(players, sources[0]->url(""), false);

        int runs = 0;
        for (const Player& p : players) runs += p.runs;
        std::uint64_t total = 0;
        std::vector<std::uint64_t> bytes;
        for (const auto& s : sources) total += bytes.emplace_back(ModBytes(*s));
        std::printf("  %7d   %15.2f s   %4d  ", mirrors, seconds, runs);
        for (const std::uint64_t b : bytes) std::printf("  %5.1f %%", total ? 100.0 * static_cast<double>(b) / static_cast<double>(total) : 0.0);
        std::printf("\n");
        if (mirrors == 0) alone = seconds;
        else std::printf("            %d mirror%s / the server alone = %.2f\n", mirrors, mirrors == 1 ? "" : "s", seconds / alone);
        std::fflush(stdout);
        fs::remove_all(caseRoot);
    }
}

struct OutageCounts {
    std::vector<int> during;  // requests in each second of the outage (answered 503)
    std::vector<int> after;   // requests in each second of the first kAfterSeconds after it
};

constexpr int kAfterSeconds = 5;

std::size_t ManifestsServed(const Nginx& nginx) {
    const auto lines = Requests(nginx);
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.uri == "/Update" && l.status == 200; }));
}

// Requests per second at the server during an outage of `outage` seconds, and in the seconds after
// it returns. The outage starts once every client has its manifest (all are then fetching): the
// server goes down, every transfer with it, and comes back at once answering 503 to everything
// until the outage ends.
OutageCounts AfterOutage(const fs::path& root, const fs::path& site, int clients, int outage, bool lockstep) {
    const fs::path flag = root / "outage";
    fs::remove(flag);
    Nginx server(site, NginxLimits{kOutageDay.connectionRate, 0, flag});
    std::vector<Player> players = Players(root / (lockstep ? "lockstep" : "jitter"), clients);
    double down = 0, returned = 0;
    UntilAllInStep(players, server.url(""), lockstep, [&](double) {
        if (down == 0 && ManifestsServed(server) >= static_cast<std::size_t>(clients)) {
            std::ofstream(flag) << "down";
            down = WallNow();
            server.restart();
        }
        if (down > 0 && returned == 0 && WallNow() >= down + outage) {
            fs::remove(flag);
            returned = WallNow();
        }
    });
    if (returned == 0) throw std::runtime_error("the clients were in step before the server returned");
    OutageCounts counts{std::vector<int>(static_cast<std::size_t>(outage), 0), std::vector<int>(kAfterSeconds, 0)};
    for (const auto& l : Requests(server)) {
        if (l.at >= down && l.at < returned) ++counts.during[std::min(static_cast<std::size_t>(l.at - down), counts.during.size() - 1)];
        if (l.at >= returned && l.at < returned + kAfterSeconds) ++counts.after[static_cast<std::size_t>(l.at - returned)];
    }
    if (std::getenv("PACKWELL_BENCH_DUMP")) {
        for (const auto& l : Requests(server)) std::fprintf(stderr, "%8.3f %s %d\n", l.at - down, l.uri.c_str(), l.status);
        std::fprintf(stderr, "returned at %.3f\n", returned - down);
    }
    fs::remove_all(root / (lockstep ? "lockstep" : "jitter"));
    return counts;
}

void Outage(const fs::path& root, int clients, int outage) {
    const fs::path site = root / "site-b";
    WriteManifest(site, PublishMods(site, kOutageDay), {});
    std::printf("(b) %d clients, %d x %llu KiB each, the server alone (each connection %s/s) going down once all\n"
                "    have their manifest, every transfer cut, then answering 503 for %d s; a client out of step\n"
                "    presses again after %lld s.\n"
                "    Requests per second, during | after the outage\n",
                clients, kOutageDay.mods, static_cast<unsigned long long>(kOutageDay.size / 1024),
                kOutageDay.connectionRate, outage, static_cast<long long>(kPressAgain.count()));
    const OutageCounts lockstep = AfterOutage(root, site, clients, outage, true);
    const OutageCounts jitter = AfterOutage(root, site, clients, outage, false);
    const auto peak = [](const std::vector<int>& v) { return *std::max_element(v.begin(), v.end()); };
    const auto row = [&](const char* name, const OutageCounts& c) {
        std::printf("  %-28s", name);
        for (const int n : c.during) std::printf(" %5d", n);
        std::printf("  |");
        for (const int n : c.after) std::printf(" %5d", n);
        std::printf("   busiest second after: %d\n", peak(c.after));
    };
    row("lockstep (1, 2, 4 s)", lockstep);
    row("jitter (0..1, 0..2, 0..4 s)", jitter);
    const auto ratio = [](int a, int b) { return b > 0 ? static_cast<double>(a) / b : 0.0; };
    std::printf("  jitter / lockstep: first second after %.2f, busiest second after %.2f\n",
                ratio(jitter.after[0], lockstep.after[0]), ratio(peak(jitter.after), peak(lockstep.after)));
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 50;
    int outage = 20;
    int part = 0;
    const auto options = ParseOptions(argc, argv, {{"--clients", &clients}, {"--outage", &outage}, {"--part", &part}});
    if (!options) return 2;
    if (!Installed({"nginx"})) return 1;
    return RunGuarded([&] {
        const TempFolder temp("packwell-bench-updateday-");
        if (part != 2) UpdateDay(temp.path(), options->quick ? 10 : clients);
        if (part != 1) Outage(temp.path(), options->quick ? 10 : clients, outage);
    });
}

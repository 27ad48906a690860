/*
 * Runs each peer once per round in a rotating order, then reduces the per-round samples to a
 * median, minimum and maximum and prints them. RunRounds calls RunOnce for each run, which
 * prepares, times and verifies it. The wall-time and CPU-time samples are collected per peer and
 * passed through SpreadOf. Measure gives in-process work the same ChildFigures shape that a peer's
 * run returns.
 */
#include "bench/common/Rounds.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace packwell::bench {
namespace {

// Counts only this process (RUSAGE_SELF), user plus system time; time spent in child processes is
// not included.
double CpuSecondsOfThisProcess() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // Microseconds are summed before dividing, so a carry past a second is still right: 700000 +
    // 600000 gives 1.3 s.
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs one peer once; a failure names the peer and the round.
ChildFigures RunOnce(const Peer& peer, int round) {
    // The round number is printed 1-based, so r = 0 appears as "round 1".
    const std::string where = peer.name + ", round " + std::to_string(round + 1) + ": ";
    try {
        if (peer.prepare) peer.prepare();
        const ChildFigures f = peer.run();
        // A run that reports failure is turned into an exception, so it also gets the
        // peer-and-round prefix below.
        if (!f.ok) throw std::runtime_error("the program failed");
        if (peer.verify) peer.verify();
        return f;
    } catch (const std::exception& e) {
        throw std::runtime_error(where + e.what());
    }
}

}  // namespace

Spread SpreadOf(std::vector<double> values) {
    // An empty list gives a Spread of all zeros.
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // With an even count the two middle values are averaged: {3,1,2,5} sorts to 1,2,3,5, giving
    // (2+3)/2 = 2.5.
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::vector<PeerFigures> RunRounds(const std::vector<Peer>& peers, int rounds) {
    const std::size_t n = peers.size();
    std::vector<std::vector<double>> wall(n), cpu(n);
    std::vector<long> peak(n, 0);
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t k = 0; k < n; ++k) {
            // With 3 peers, round 1 runs peers 1, 2, 0. Samples are stored by peer index i, not by
            // position k, so the rotation does not mix up their figures.
            const std::size_t i = (static_cast<std::size_t>(r) + k) % n;
            const ChildFigures f = RunOnce(peers[i], r);
            wall[i].push_back(f.seconds);
            cpu[i].push_back(f.cpuSeconds);
            // Keeps the largest peak seen across all rounds.
            peak[i] = std::max(peak[i], f.peakKiB);
        }
    }
    std::vector<PeerFigures> figures;
    for (std::size_t i = 0; i < n; ++i)
        figures.push_back({peers[i].name, peers[i].ours, SpreadOf(wall[i]), SpreadOf(cpu[i]), peak[i]});
    return figures;
}

ChildFigures Measure(const std::function<void()>& work) {
    const double cpuBefore = CpuSecondsOfThisProcess();
    ChildFigures f;
    f.seconds = Seconds(work);
    f.cpuSeconds = CpuSecondsOfThisProcess() - cpuBefore;
    // ok is set without any check; peakKiB keeps the value ChildFigures starts with.
    f.ok = true;
    return f;
}

void PrintFigures(const std::string& scenario, const std::vector<PeerFigures>& figures, int rounds) {
    std::printf("%s: median of %d rounds, every program in each round, order rotating\n", scenario.c_str(), rounds);
    std::printf("  %-28s %9s %21s %9s %9s\n", "program", "wall s", "(min - max)", "cpu s", "peak MiB");
    for (const PeerFigures& f : figures) {
        char peak[32] = "-";
        // Shows "-" unless a positive peak was recorded; otherwise converts KiB to MiB.
        if (f.peakKiB > 0) std::snprintf(peak, sizeof peak, "%.1f", static_cast<double>(f.peakKiB) / 1024.0);
        std::printf("  %-28s %9.3f  (%8.3f - %8.3f) %9.3f %9s\n", f.name.c_str(), f.seconds.median, f.seconds.min,
                    f.seconds.max, f.cpuSeconds.median, peak);
    }
    // Only pairs of an "ours" peer over a peer that is not "ours" are printed, and only when the
    // divisor is positive. Ratios between two "ours" peers need PrintRatio.
    for (const PeerFigures& ours : figures)
        for (const PeerFigures& other : figures)
            if (ours.ours && !other.ours && other.seconds.median > 0)
                std::printf("  %s / %s = %.2f\n", ours.name.c_str(), other.name.c_str(),
                            ours.seconds.median / other.seconds.median);
    std::fflush(stdout);
}

void PrintRatio(const std::vector<PeerFigures>& figures, const std::string& over, const std::string& under) {
    const auto median = [&figures](const std::string& name) {
        for (const PeerFigures& f : figures)
            if (f.name == name) return f.seconds.median;
        // A name missing from the figures throws. A zero median for under is not guarded.
        throw std::runtime_error("no figures for " + name);
    };
    std::printf("  %s / %s = %.2f\n", over.c_str(), under.c_str(), median(over) / median(under));
    std::fflush(stdout);
}

}  // namespace packwell::bench

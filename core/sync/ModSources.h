#pragma once
// Where a run may fetch a mod: the server, and the copies of its layout its manifest lists. A
// copy is as good as the server for a file whose SHA-256 is known, since every byte is checked;
// files spread over the sources in use, and a source that failed twice is left for the run.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace packwell {

class ModSources {
public:
    static constexpr int kFailuresToLeave = 2;
    static constexpr std::size_t kPrimary = 0;

    // `primaryBase` and each mirror without a trailing "/"; a mirror equal to the server or to
    // another mirror is taken once.
    ModSources(std::string primaryBase, const std::vector<std::string>& mirrors);

    std::size_t Count() const { return bases_.size(); }
    const std::string& Base(std::size_t source) const { return bases_.at(source); }
    // The address of a file at `source`, given its address at the server.
    std::string UrlAt(std::size_t source, const std::string& primaryUrl) const;

    // The source for the next attempt at a file, counted in flight until Done: of those not
    // `tried` for it, not left, and `usable`, the one with the fewest files in flight, ties
    // taken in turn. None when no source is left to try. Without `anySource` (a file no hash
    // vouches for) only the server, left or not: it is the one place such a file may come from.
    template <typename Usable>
    std::optional<std::size_t> Take(const std::vector<bool>& tried, bool anySource, Usable usable);
    // The attempt at `source` is over; `faulted`: it failed through the source. The second fault
    // leaves the source for the rest of the run, unless every other one is left already.
    void Done(std::size_t source, bool faulted);
    bool Left(std::size_t source) const;

private:
    std::optional<std::size_t> TakeAmong(const std::vector<bool>& candidates, bool evenLeft);

    std::vector<std::string> bases_;
    mutable std::mutex mutex_;
    std::vector<int> inFlight_;
    std::vector<int> faults_;
    std::vector<bool> left_;
    std::size_t turn_ = 0;  // where the next tie starts, so equal sources share the files
};

template <typename Usable>
std::optional<std::size_t> ModSources::Take(const std::vector<bool>& tried, bool anySource, Usable usable) {
    std::vector<bool> candidates(bases_.size());
    for (std::size_t s = 0; s < bases_.size(); ++s)
        candidates[s] = (anySource || s == kPrimary) && !(s < tried.size() && tried[s]) && usable(s);
    return TakeAmong(candidates, !anySource);
}

}  // namespace packwell

/*
 * Keeps per-source tallies indexed alike, with the server at slot zero: files in flight, faults,
 * and whether the source is left. Take picks a source under the mutex and counts the pick in
 * flight; Done releases it and may leave the source.
 */
#include "core/sync/ModSources.h"

#include <algorithm>

namespace packwell {

ModSources::ModSources(std::string primaryBase, const std::vector<std::string>& mirrors) {
    bases_.push_back(std::move(primaryBase));
    for (const std::string& mirror : mirrors)
        if (std::find(bases_.begin(), bases_.end(), mirror) == bases_.end()) bases_.push_back(mirror);
    inFlight_.assign(bases_.size(), 0);
    faults_.assign(bases_.size(), 0);
    left_.assign(bases_.size(), false);
}

std::string ModSources::UrlAt(std::size_t source, const std::string& primaryUrl) const {
    const std::string& primary = bases_[kPrimary];
    // A URL that does not start with the server's base is returned unchanged for every source.
    if (source == kPrimary || !primaryUrl.starts_with(primary)) return primaryUrl;
    return bases_.at(source) + primaryUrl.substr(primary.size());
}

std::optional<std::size_t> ModSources::TakeAmong(const std::vector<bool>& candidates, bool evenLeft) {
    const std::lock_guard lock(mutex_);
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < bases_.size(); ++i) {
        const std::size_t s = (turn_ + i) % bases_.size();
        if (!candidates[s] || (left_[s] && !evenLeft)) continue;
        // The strict less-than keeps the first source met in rotation from turn_. With in-flight
        // counts 1, 0, 0 and turn_ 0, source 1 wins and turn_ becomes 2.
        if (!best || inFlight_[s] < inFlight_[*best]) best = s;
    }
    if (!best) return std::nullopt;
    ++inFlight_[*best];
    turn_ = (*best + 1) % bases_.size();
    return best;
}

void ModSources::Done(std::size_t source, bool faulted) {
    const std::lock_guard lock(mutex_);
    --inFlight_.at(source);
    if (!faulted || left_[source] || ++faults_[source] < kFailuresToLeave) return;
    const auto inUse = std::count(left_.begin(), left_.end(), false);
    // The last source still in use is never left, so a run always has somewhere to try.
    if (inUse > 1) left_[source] = true;
}

bool ModSources::Left(std::size_t source) const {
    const std::lock_guard lock(mutex_);
    return left_.at(source);
}

}  // namespace packwell

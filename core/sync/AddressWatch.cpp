/*
 * Counts unanswered attempts in a row per lower-cased scheme, host and port, so that workers can
 * skip an address once it is given up. One mutex guards both tables.
 */
#include "core/sync/AddressWatch.h"

#include <algorithm>
#include <cctype>

#include "core/sync/RunTexts.h"

namespace packwell {

std::string AddressOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    std::string address = url.substr(0, url.find_first_of("/?#", start));
    std::transform(address.begin(), address.end(), address.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return address;
}

bool AddressWatch::GivenUp(const std::string& url) const {
    const std::lock_guard lock(mutex_);
    return givenUp_.contains(AddressOf(url));
}

void AddressWatch::Note(const std::string& url, const FutureDownloads::DownloadResult& result) {
    const std::string address = AddressOf(url);
    {
        const std::lock_guard lock(mutex_);
        if (!FutureDownloads::IsUnanswered(result)) {
            unanswered_[address] = 0;
            return;
        }
        // The insert succeeds only the first time, so later unanswered attempts keep counting
        // without logging again.
        if (++unanswered_[address] < kUnansweredInARow || !givenUp_.insert(address).second) return;
    }
    log_.Console(run_texts::ServerGivenUpLine(address));
}

}  // namespace packwell

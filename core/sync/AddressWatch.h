#pragma once
// The addresses a run stops asking: three attempts in a row left without any answer. A server
// that accepts and never answers would otherwise cost every file left its stall time and its
// retries, hours for a pack of hundreds of mods.
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "core/log/StatusLog.h"
#include "net/FutureDownloads/FutureDownloads.h"

namespace packwell {

class AddressWatch {
public:
    static constexpr int kUnansweredInARow = 3;

    explicit AddressWatch(StatusLog& log) : log_(log) {}

    // Whether the run has given up `url`'s address (scheme, host and port).
    bool GivenUp(const std::string& url) const;
    // After every attempt, from any worker: an unanswered one counts, any answer clears the count.
    // The third in a row gives the address up, said once in the log.
    void Note(const std::string& url, const FutureDownloads::DownloadResult& result);

private:
    StatusLog& log_;
    mutable std::mutex mutex_;
    std::map<std::string, int> unanswered_;
    std::set<std::string> givenUp_;
};

// "scheme://host:port" of an address, in lower case, as the watch keys it.
std::string AddressOf(const std::string& url);

}  // namespace packwell

#pragma once
// What a 429 or 503 says about when to ask again.
#include <chrono>
#include <optional>
#include <string>

namespace FutureDownloads::detail {

// The longest wait a server can ask for: anything longer is this long (the run caps it further).
inline constexpr std::chrono::seconds kLongestRetryAfter = std::chrono::hours(24);

// Retry-After as seconds from `now`: a number of seconds, or an HTTP date ("Sun, 06 Nov 1994
// 08:49:37 GMT"; one past gives 0). None for anything else.
std::optional<std::chrono::seconds> ParseRetryAfter(const std::string& text, std::chrono::system_clock::time_point now);

}  // namespace FutureDownloads::detail

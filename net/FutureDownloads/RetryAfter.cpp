/*
 * Turns a Retry-After header into a wait measured from a given moment. Text that reads to its end
 * as a number is taken as seconds. Otherwise it must be the fixed 29-character HTTP date, which
 * HttpDate converts to seconds since the epoch. Either way the result is limited to
 * kLongestRetryAfter, and anything else yields none.
 */
#include "net/FutureDownloads/RetryAfter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace FutureDownloads::detail {
namespace {

bool Number(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole slice must be the number, so "6 " or an empty slice fails.
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// "Sun, 06 Nov 1994 08:49:37 GMT", the one form a server may send. In seconds: the clock's own
// nanoseconds reach only to 2262, and a date may be any year.
std::optional<std::chrono::sys_seconds> HttpDate(std::string_view text) {
    constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Only fixed positions are checked, and the weekday letters are never looked at. Any other
    // length or layout is refused.
    if (text.size() != 29 || text[3] != ',' || text[4] != ' ' || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    const auto month = std::find(kMonths.begin(), kMonths.end(), text.substr(8, 3));
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (month == kMonths.end() || !Number(text.substr(5, 2), day) || !Number(text.substr(12, 4), year) ||
        !Number(text.substr(17, 2), hour) || !Number(text.substr(20, 2), minute) || !Number(text.substr(23, 2), second))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month - kMonths.begin() + 1)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // second may be 60, for a leap second. date.ok() rejects impossible days such as 31 Feb.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

}  // namespace

std::optional<std::chrono::seconds> ParseRetryAfter(const std::string& text, std::chrono::system_clock::time_point now) {
    long long seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Only text read to its very end as a number takes this path. A date stops the read at its
    // first letter and falls through to HttpDate.
    if (end == text.data() + text.size() && !text.empty()) {
        // A number too large to read is as long as any.
        if (ec == std::errc::result_out_of_range && text.front() != '-') return kLongestRetryAfter;
        if (ec != std::errc{} || seconds < 0) return std::nullopt;
        // "120" gives 120 s, "90000" is capped at 86400 s, and "-5" gives none.
        return std::min(std::chrono::seconds(seconds), kLongestRetryAfter);
    }
    const auto when = HttpDate(text);
    if (!when) return std::nullopt;
    // Flooring now to whole seconds keeps the difference in seconds. A date 30 s ahead gives 30,
    // and one already past clamps to 0.
    const auto wait = *when - std::chrono::floor<std::chrono::seconds>(now);
    return std::clamp(wait, std::chrono::seconds(0), kLongestRetryAfter);
}

}  // namespace FutureDownloads::detail

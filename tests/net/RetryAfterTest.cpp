// When a busy server says to ask again: seconds or a date, never a wait that overflows.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "net/FutureDownloads/RetryAfter.h"

namespace {

using namespace std::chrono;
using FutureDownloads::detail::kLongestRetryAfter;
using FutureDownloads::detail::ParseRetryAfter;

// now is 08:49:37 GMT on 6 Nov 1994. A date two minutes on gives 120 seconds, a day on is capped
// at kLongestRetryAfter, and so are 86400 seconds, so the cap is at most a day.
TEST(RetryAfter, SecondsOrADateAndNothingTooLong) {
    // Sun, 06 Nov 1994 08:49:37 GMT
    const system_clock::time_point now = sys_days(year(1994) / November / 6) + hours(8) + minutes(49) + seconds(37);
    const struct {
        std::string text;
        // nullopt marks a refused value: negatives, suffixes, an empty text, impossible dates such
        // as 31 Feb, unknown months and the dashed weekday form.
        std::optional<seconds> wait;
    } cases[] = {
        {"0", seconds(0)},
        {"120", seconds(120)},
        {"86400", kLongestRetryAfter},
        {"9999999999999", kLongestRetryAfter},
        {"99999999999999999999999999", kLongestRetryAfter},  // beyond 64 bits
        {"Sun, 06 Nov 1994 08:51:37 GMT", seconds(120)},
        {"Mon, 07 Nov 1994 08:49:37 GMT", kLongestRetryAfter},
        {"Sun, 06 Nov 1994 08:49:00 GMT", seconds(0)},  // already past
        {"Fri, 31 Dec 9999 23:59:59 GMT", kLongestRetryAfter},
        {"-5", std::nullopt},
        {"-99999999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"12s", std::nullopt},
        {"Sun, 31 Feb 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Foo 1994 08:49:37 GMT", std::nullopt},
        {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
    };
    // Numbers too large for 64 bits must still cap or refuse, never wrap.
    for (const auto& c : cases) EXPECT_EQ(ParseRetryAfter(c.text, now), c.wait) << c.text;
}

}  // namespace

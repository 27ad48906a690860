#pragma once
// A server that sends a byte now and then never stalls outright, yet would hold a run for hours:
// a transfer slower than a floor for a whole window is given up. libcurl does this itself
// (CURLOPT_LOW_SPEED_*); WinINet only knows silence, so its reader asks this after every piece.
#include <chrono>
#include <cstdint>

namespace FutureDownloads::detail {

class SpeedFloor {
public:
    using Clock = std::chrono::steady_clock;

    SpeedFloor(std::int64_t bytesPerSecond, std::chrono::seconds window, Clock::time_point start)
        : need_(bytesPerSecond * window.count()), window_(window), since_(start) {}

    // False once a whole window has passed with fewer bytes than the floor asks for; `received`
    // counts every byte so far.
    bool Holds(std::int64_t received, Clock::time_point now) {
        if (now - since_ < window_) return true;
        if (received - at_ < need_) return false;
        since_ = now;
        at_ = received;
        return true;
    }

private:
    std::int64_t need_;
    std::chrono::seconds window_;
    Clock::time_point since_;
    std::int64_t at_ = 0;
};

}  // namespace FutureDownloads::detail

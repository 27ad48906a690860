#include "platform/win32/WideConsoleBuffer.h"

#include "platform/win32/WideText.h"

namespace platform {
namespace {

constexpr std::size_t kHeld = 4096;  // a line at most waits for its end, or this much

}  // namespace

std::streamsize WideConsoleBuffer::xsputn(const char* s, std::streamsize n) {
    const std::string_view text(s, static_cast<std::size_t>(n));
    pending_ += text;
    // A line shows when it ends, and a progress line that only returns to its start as well.
    if (text.find_first_of("\r\n") != std::string_view::npos || pending_.size() >= kHeld) Send(false);
    return n;
}

int WideConsoleBuffer::sync() {
    Send(false);
    return 0;
}

void WideConsoleBuffer::Send(bool all) {
    const std::size_t end = all ? pending_.size() : WholeCharactersEnd(pending_);
    if (end == 0) return;
    sink_(Widen(std::string_view(pending_).substr(0, end)));
    pending_.erase(0, end);
}

}  // namespace platform

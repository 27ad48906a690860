#include "platform/win32/HandleWriteBuffer.h"

#include <string_view>

namespace platform {
namespace {

constexpr std::size_t kHeld = 4096;  // held until a flush, or this much

}  // namespace

std::streamsize HandleWriteBuffer::xsputn(const char* s, std::streamsize n) {
    for (const char c : std::string_view(s, static_cast<std::size_t>(n))) {
        if (c == '\n') pending_ += '\r';  // text mode, as a Windows program's redirected output reads
        pending_ += c;
    }
    if (pending_.size() >= kHeld) Send();
    return n;
}

int HandleWriteBuffer::sync() { return Send() ? 0 : -1; }

bool HandleWriteBuffer::Send() {
    const char* data = pending_.data();
    std::size_t left = pending_.size();
    bool ok = true;
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(handle_, data, static_cast<DWORD>(left), &written, nullptr) || written == 0) {
            ok = false;
            break;
        }
        data += written;
        left -= written;
    }
    pending_.clear();
    return ok;
}

}  // namespace platform

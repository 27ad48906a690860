#include "platform/win32/HandleWriteBuffer.h"

#include <string_view>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

constexpr std::size_t kHeld = 4096;  // held until a flush, or this much

// UTF-8 in the code page. A character it lacks becomes its nearest look-alike ("—" a hyphen, «»
// angle brackets) or "?", as the system's own programs write it; should the code page be one the
// system cannot convert to, the UTF-8 stays, which loses nothing.
std::string InCodePage(std::string_view utf8, UINT codePage) {
    const std::wstring wide = Widen(utf8);
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string(utf8);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace

std::streamsize HandleWriteBuffer::xsputn(const char* s, std::streamsize n) {
    for (const char c : std::string_view(s, static_cast<std::size_t>(n))) {
        if (c == '\n') pending_ += '\r';  // text mode, as a Windows program's redirected output reads
        pending_ += c;
    }
    if (pending_.size() >= kHeld) Send(false);
    return n;
}

int HandleWriteBuffer::sync() { return Send(false) ? 0 : -1; }

bool HandleWriteBuffer::Send(bool all) {
    const bool asIs = codePage_ == CP_UTF8;
    const std::size_t end = asIs || all ? pending_.size() : WholeCharactersEnd(pending_);
    if (end == 0) return true;
    const std::string converted = asIs ? std::string() : InCodePage(std::string_view(pending_).substr(0, end), codePage_);
    const char* data = asIs ? pending_.data() : converted.data();
    std::size_t left = asIs ? end : converted.size();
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
    pending_.erase(0, end);
    return ok;
}

}  // namespace platform

#include "platform/Console.h"

#include <windows.h>

#include <iostream>

#include "platform/win32/HandleWriteBuffer.h"
#include "platform/win32/WideConsoleBuffer.h"

namespace platform {
namespace {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle && GetConsoleMode(handle, &mode);
}

// Redirected output is read back in the console it was started from ("type out.txt", "| more",
// PowerShell's pipeline), all of which take the console's code page (866 on a Russian system); a
// program with no console at all was started by another program, which gets UTF-8.
UINT RedirectedCodePage() {
    const UINT console = GetConsoleOutputCP();
    return console ? console : CP_UTF8;
}

// A console stream, written wide; a file, a pipe or NUL takes the text in the code page above,
// written straight to the handle.
class ConsoleStream {
public:
    ConsoleStream(std::ostream& stream, DWORD which) : stream_(stream) {
        const HANDLE handle = GetStdHandle(which);
        if (handle == INVALID_HANDLE_VALUE || !handle) return;
        stream_.flush();
        if (IsConsole(handle)) {
            buffer_ = std::make_unique<WideConsoleBuffer>([handle](std::wstring_view text) {
                DWORD written = 0;
                WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            });
        } else {
            buffer_ = std::make_unique<HandleWriteBuffer>(handle, RedirectedCodePage());
        }
        previous_ = stream_.rdbuf(buffer_.get());
    }
    ~ConsoleStream() {
        if (!buffer_) return;
        stream_.flush();
        stream_.rdbuf(previous_);
    }

private:
    std::ostream& stream_;
    std::unique_ptr<std::streambuf> buffer_;
    std::streambuf* previous_ = nullptr;
};

}  // namespace

struct Utf8Console::Streams {
    ConsoleStream out{std::cout, STD_OUTPUT_HANDLE};
    ConsoleStream err{std::cerr, STD_ERROR_HANDLE};
};

Utf8Console::Utf8Console() : streams_(std::make_unique<Streams>()) {}
Utf8Console::~Utf8Console() = default;

// The C runtime's isatty also says yes for NUL; only a console takes a drawn progress line.
bool ErrorIsTerminal() { return IsConsole(GetStdHandle(STD_ERROR_HANDLE)); }

std::size_t ErrorTerminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) && info.srWindow.Right > info.srWindow.Left)
        return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
    return 80;
}

}  // namespace platform

#pragma once
// The console shows the program's text as it writes it: UTF-8.
#include <cstddef>
#include <memory>

namespace platform {

// While it lives, UTF-8 written to std::cout and std::cerr reads right in a console. Windows:
// a stream that is a console is written wide (WriteConsoleW), which no code page setting can
// spoil; one sent to a file or a pipe is written in the console's code page when the program has
// a console, as UTF-8 when it has none. Elsewhere the terminal takes UTF-8 as it is.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
};

// Whether standard error is shown in a terminal or console window (not a file, a pipe or NUL).
bool ErrorIsTerminal();

// The width, in characters, of the terminal or console window standard error is shown in; 80
// when it is none or does not say.
std::size_t ErrorTerminalColumns();

}  // namespace platform

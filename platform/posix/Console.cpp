/*
 * On POSIX the console needs no setup, so Utf8Console holds nothing; only stderr's terminal state
 * and width are asked.
 */
#include "platform/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

struct Utf8Console::Streams {};

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::size_t ErrorTerminalColumns() {
    winsize size{};
    // No terminal, or a reported width of zero, gives 80 columns.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace platform

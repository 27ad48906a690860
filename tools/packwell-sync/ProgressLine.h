#pragma once
// What packwell-sync says of a run's progress: one line that fits the terminal, or, in a pipe,
// one line per finished file. Plain text from figures, so it is tested without a terminal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace packwell::cli {

struct ProgressFigures {
    std::size_t filesDone = 0;
    std::size_t filesAll = 0;
    std::int64_t bytesDone = 0;
    std::int64_t bytesAll = 0;        // 0: the manifest lists no sizes
    double bytesPerSecond = 0;        // 0: not measured yet
    std::vector<std::string> inFlight;  // in the order they started
};

// At most `columns` - 1 characters, so no terminal wraps it: the counts first; the time left,
// the speed and the names in flight give way, names shortened before they are dropped.
std::string ProgressLine(const ProgressFigures& figures, std::size_t columns);

// A finished file's line for a pipe or a log: counts and the name, never cut.
std::string FinishedFileLine(const ProgressFigures& figures, const std::string& name);

// Characters a terminal shows for UTF-8 text (one per code point: the names are Latin and Cyrillic).
std::size_t ShownWidth(std::string_view utf8);

}  // namespace packwell::cli

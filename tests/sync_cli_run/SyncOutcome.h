#pragma once
// packwell-sync run as a player runs it, its output read back line by line with the time
// stamps taken off.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Program.h"

namespace packwell::test {

struct SyncOutcome {
    int exitCode = -1;
    std::vector<std::string> out;  // time stamps written as "[t] "
    std::string err;
};

inline SyncOutcome RunSyncProgram(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
    const ProgramOutput output = RunProgram(PACKWELL_SYNC_BINARY, args, cwd);
    SyncOutcome o{output.exitCode.value_or(-1), {}, output.err};
    // The locale's long time on Windows: an English one adds AM or PM.
    static const std::regex stamp(R"(^\[\d{1,2}:\d{2}:\d{2}(?: [AP]M)?\] )");
    const std::string& text = output.out;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Windows text output ends lines with CR LF.
        const std::size_t length = end > start && text[end - 1] == '\r' ? end - start - 1 : end - start;
        o.out.push_back(std::regex_replace(text.substr(start, length), stamp, "[t] "));
    }
    return o;
}

}  // namespace packwell::test

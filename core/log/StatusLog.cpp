/*
 * Keeps the status log as lines under one mutex. Console splits each entry into lines, optionally
 * stamped with the local time, appends them, and passes the same lines to the listener. Export
 * writes every line with a CR LF ending to a file in the current folder. A null clock passed to
 * SetClock restores the system clock.
 */
#include "core/log/StatusLog.h"

#include <filesystem>

#include "platform/Utf8Path.h"
#include "platform/AtomicFile.h"
#include "platform/Desktop.h"
#include "platform/Locale.h"

namespace packwell {
namespace {

constexpr const char* kExportName = "Packwell - Статус.txt";
constexpr const char* kSeparator = " ";

// An entry's CR LF and bare LF breaks make separate lines.
void AppendSplit(std::vector<std::string>& lines, const std::string& entry) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = entry.find('\n', start);
        if (lf == std::string::npos) {
            // Text after the last LF becomes the final line, even when empty. Trace: "a\r\nb\n"
            // gives "a", "b" and "".
            lines.push_back(entry.substr(start));
            return;
        }
        // The lf > start test stops an empty line from reading back into the previous line.
        // Without it, "\r\n\n" would take the earlier CR and give a negative length.
        const std::size_t end = lf > start && entry[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back(entry.substr(start, end - start));
        start = lf + 1;
    }
}

}  // namespace

StatusLog::StatusLog() : clock_([] { return std::chrono::system_clock::now(); }) {}

void StatusLog::Console(std::uint8_t IsHead, bool NdTime, const std::string& outt) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> added;
    // A head entry (IsHead 1) gets a one-space separator line, unless it is the log's first entry.
    if (IsHead == 1 && !lines_.empty()) added.emplace_back(kSeparator);
    if (NdTime) {
        const platform::TimeOfDay t = platform::LocalTimeOfDay(clock_());
        // The platform's long time format is used when it has one; otherwise FormatLongTime builds
        // the text from hours, minutes and seconds.
        const std::string time = platform::LongTimeText(t).value_or(FormatLongTime(t.hours, t.minutes, t.seconds));
        AppendSplit(added, "[" + time + "] " + outt);
    } else {
        AppendSplit(added, outt);
    }
    lines_.insert(lines_.end(), added.begin(), added.end());
    // Still under the lock, so a window receives the entries in the log's own order.
    if (listener_) listener_(added);
}

std::vector<std::string> StatusLog::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t StatusLog::LineCount() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

void StatusLog::SetListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void StatusLog::SetClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
}

std::filesystem::path StatusLog::Export() const {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        for (const std::string& line : lines_) {
            text += line;
            text += "\r\n";
        }
    }
    const std::filesystem::path file = std::filesystem::current_path() / PathFromUtf8(kExportName);
    platform::WriteFileAtomically(file, platform::TextForTheEditor(text));
    return file;
}

}  // namespace packwell

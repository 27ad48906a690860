/*
 * Shows a run's progress on `err` while log lines go to `out`. Worker bars add bytes to the atomic
 * `received_` total, and the observer callbacks keep the in-flight names and the count of finished
 * files. Render redraws one line at most every 100 ms, and only on a terminal with bars shown.
 * Every other kind of output takes `mutex_` and first clears that line, so text and the progress
 * line never mix. Off a terminal, each finished file gets its own line instead.
 */
#include "tools/packwell-sync/TerminalProgress.h"

#include <algorithm>

namespace packwell::cli {
namespace {
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// The speed is what arrived in the last seconds: steady enough to read, quick to follow a change.
constexpr auto kSpeedWindow = std::chrono::seconds(5);
constexpr auto kShortestMeasure = std::chrono::seconds(1);
}  // namespace

void TerminalProgress::Bar::SetPosition(std::int64_t position) {
    // The exchange gives the old position atomically. Only forward moves add to the total, so a
    // bar reset for a retry subtracts nothing: 0→500→0→300 adds 800.
    const std::int64_t before = position_.exchange(position);
    if (position > before) owner_.received_ += position - before;
}

void TerminalProgress::Bar::Advance(std::int64_t delta) {
    position_ += delta;
    // A negative delta moves the bar but leaves the total as it is.
    if (delta > 0) owner_.received_ += delta;
}

TerminalProgress::TerminalProgress(std::ostream& out, std::ostream& err, bool terminal, Columns columns)
    : out_(out), err_(err), terminal_(terminal), columns_(std::move(columns)) {}

void TerminalProgress::Begin(std::size_t filesAll, std::int64_t bytesAll) {
    std::lock_guard lock(mutex_);
    filesAll_ = filesAll;
    bytesAll_ = bytesAll;
}

// There are five bars, one per element of `bars_`.
WorkerBars TerminalProgress::Bars() { return {&bars_[0], &bars_[1], &bars_[2], &bars_[3], &bars_[4]}; }

StepObserver TerminalProgress::Observer() {
    return {.started = [this](const std::string& name) { Started(name); },
            .finished = [this](const std::string& name, const StepResult& result) { Finished(name, result); }};
}

void TerminalProgress::Started(const std::string& name) {
    std::lock_guard lock(mutex_);
    inFlight_.push_back(name);
}

void TerminalProgress::Finished(const std::string& name, const StepResult& result) {
    std::lock_guard lock(mutex_);
    // Removes the first entry with that name; a name not in the list still counts as done.
    if (const auto it = std::find(inFlight_.begin(), inFlight_.end(), name); it != inFlight_.end()) inFlight_.erase(it);
    ++filesDone_;
    ClearLocked();
    std::string lines;
    if (!result.detail.empty()) lines += name + ": " + result.detail + "\n";
    // A terminal gets only the details, because its line already shows the counts; a pipe gets one
    // line per file.
    if (!terminal_) lines += FinishedFileLine(FiguresLocked(), name) + "\n";
    if (!lines.empty()) SendLocked(lines);
}

void TerminalProgress::SetLayout(BarLayout layout) {
    // Normal layout hides the line; any other layout lets Render draw it.
    barsShown_ = layout != BarLayout::Normal;
    std::lock_guard lock(mutex_);
    ClearLocked();
}

void TerminalProgress::PrintLines(const std::vector<std::string>& lines) {
    std::lock_guard lock(mutex_);
    ClearLocked();
    for (const auto& line : lines) out_ << line << "\n";
    out_.flush();
}

void TerminalProgress::Note(const std::string& text) {
    std::lock_guard lock(mutex_);
    ClearLocked();
    SendLocked(text + "\n");
}

ProgressFigures TerminalProgress::FiguresLocked() const {
    return {.filesDone = filesDone_,
            .filesAll = filesAll_,
            .bytesDone = received_.load(),
            .bytesAll = bytesAll_,
            .inFlight = inFlight_};
}

double TerminalProgress::SpeedLocked(std::chrono::steady_clock::time_point now) {
    // The newest sample has an age of 0, so the loop never empties the deque. With less than 1 s
    // of history the speed is 0, meaning not measured; 6 MB over 4 s gives 1.5 MB/s.
    samples_.emplace_back(now, received_.load());
    while (now - samples_.front().first > kSpeedWindow) samples_.pop_front();
    const auto span = now - samples_.front().first;
    if (span < kShortestMeasure) return 0;
    return static_cast<double>(samples_.back().second - samples_.front().second) /
           std::chrono::duration<double>(span).count();
}

void TerminalProgress::Render() {
    if (!terminal_ || !barsShown_) return;
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // The first draw, and the first one after a clear, happen at once because `drawnWidth_` is 0.
    if (drawnWidth_ > 0 && now - lastDrawn_ < kRedrawInterval) return;
    ProgressFigures figures = FiguresLocked();
    figures.bytesPerSecond = SpeedLocked(now);
    // The width is asked for on each draw, so a resized terminal is followed.
    WriteLocked(ProgressLine(figures, columns_()));
    lastDrawn_ = now;
}

void TerminalProgress::Clear() {
    std::lock_guard lock(mutex_);
    ClearLocked();
}

// Standard error is unbuffered: what belongs together goes out in one write (under Wine every
// write is a round trip to its server).
void TerminalProgress::SendLocked(const std::string& text) {
    err_.write(text.data(), static_cast<std::streamsize>(text.size()));
    err_.flush();
}

// Over the line drawn before: blanks cover what the new one does not, since a console without
// escape sequences (Windows) must read it too.
void TerminalProgress::WriteLocked(const std::string& text) {
    const std::size_t width = ShownWidth(text);
    std::string drawing = '\r' + text;
    // A line shorter than the last is padded with blanks and drawn again: 40 wide, then 30, sends
    // "\r", the text, 10 blanks, "\r" and the text.
    if (drawnWidth_ > width) drawing += std::string(drawnWidth_ - width, ' ') + '\r' + text;
    SendLocked(drawing);
    // At least 1, so ClearLocked still knows a line is on screen after an empty text.
    drawnWidth_ = std::max<std::size_t>(width, 1);
}

void TerminalProgress::ClearLocked() {
    if (drawnWidth_ == 0) return;
    // Blanks over the whole drawn width, with the cursor left at the line start for the next
    // output.
    SendLocked('\r' + std::string(drawnWidth_, ' ') + '\r');
    drawnWidth_ = 0;
}

}  // namespace packwell::cli

#pragma once
// The run's progress on standard error, below the log lines printed on standard output: on a
// terminal one line (files, bytes, speed, time left, the files in flight) drawn again as it
// changes; otherwise one line per finished file. Bars and steps are reported from the workers'
// threads, so everything here is locked or atomic.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "core/sync/RunHost.h"
#include "core/sync/StepObserver.h"
#include "core/sync/TurboDispatcher.h"
#include "net/FutureDownloads/ProgressBar.h"
#include "tools/packwell-sync/ProgressLine.h"

namespace packwell::cli {

class TerminalProgress {
public:
    using Columns = std::function<std::size_t()>;
    // `terminal`: standard error is a terminal `columns` wide (asked at every drawing, so a
    // resized window is followed).
    TerminalProgress(std::ostream& out, std::ostream& err, bool terminal, Columns columns);

    // The run's size, before it starts.
    void Begin(std::size_t filesAll, std::int64_t bytesAll);
    WorkerBars Bars();
    // Files starting and finishing; a finished file's detail (why it failed, or its retries) is a note.
    StepObserver Observer();
    // The line is drawn only while the run shows bars.
    void SetLayout(BarLayout layout);

    // Log lines, from any thread: the progress line is cleared first and drawn again later.
    void PrintLines(const std::vector<std::string>& lines);
    // A note in plain words on standard error, from any thread.
    void Note(const std::string& text);
    // Draws the progress line, at most ten times a second.
    void Render();
    // Leaves the terminal without a progress line.
    void Clear();

private:
    class Bar : public FutureDownloads::ProgressBar {
    public:
        explicit Bar(TerminalProgress& owner) : owner_(owner) {}
        void SetMaximum(std::int64_t) override {}
        void SetPosition(std::int64_t position) override;
        void Advance(std::int64_t delta) override;
        void ProcessPendingEvents() override { owner_.Render(); }

    private:
        TerminalProgress& owner_;
        std::atomic<std::int64_t> position_{0};
    };

    void Started(const std::string& name);
    void Finished(const std::string& name, const StepResult& result);
    ProgressFigures FiguresLocked() const;
    double SpeedLocked(std::chrono::steady_clock::time_point now);
    void SendLocked(const std::string& text);
    void WriteLocked(const std::string& text);
    void ClearLocked();

    std::ostream& out_;
    std::ostream& err_;
    const bool terminal_;
    const Columns columns_;
    std::atomic<bool> barsShown_{false};
    // Bytes that arrived, retries and kept bytes of a continued file included.
    std::atomic<std::int64_t> received_{0};

    std::mutex mutex_;
    std::size_t filesAll_ = 0;
    std::int64_t bytesAll_ = 0;
    std::size_t filesDone_ = 0;
    std::vector<std::string> inFlight_;
    std::size_t drawnWidth_ = 0;  // of the line on the terminal now; 0: none
    std::chrono::steady_clock::time_point lastDrawn_{};
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::int64_t>> samples_;  // for the speed
    std::array<Bar, kWorkerSlots> bars_{Bar(*this), Bar(*this), Bar(*this), Bar(*this), Bar(*this)};
};

}  // namespace packwell::cli

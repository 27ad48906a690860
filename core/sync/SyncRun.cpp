/*
 * Drives one run from the press to its closing steps. Start either hands the cleanup-only case to
 * the host, or writes the header and resets the counters, then runs the sequential list to its end
 * and closes, or builds the Turbo dispatcher and leaves the host's timer to call Tick. Tick closes
 * the run on the one tick the dispatcher reports Complete, and finished_ is set on every way out.
 */
#include "core/sync/SyncRun.h"

#include "core/sync/InStep.h"
#include "core/sync/RunClosing.h"
#include "core/sync/RunTexts.h"
#include "core/sync/SequentialRun.h"

namespace packwell {

SyncRun::SyncRun(RunRequest request, StatusLog& log, RunHost& host, WorkerBars bars, PostToUi post,
                 StepObserver observer)
    : request_(std::move(request)),
      log_(log),
      host_(host),
      bars_(bars),
      post_(std::move(post)),
      observer_(std::move(observer)),
      watch_(log),
      sources_(request_.paths.BaseUrl, request_.lists.Mirrors) {}

SyncRun::~SyncRun() = default;

void SyncRun::Start() {
    const auto& lists = request_.lists;
    if (lists.MissingList.empty()) {
        // The cleanup dialog gives the window back when it is done.
        if (!lists.DeleteList.empty()) host_.ShowCleanupDialog();
        else host_.EnableWindow();  // nothing to do must not leave the window disabled
        finished_ = true;
        return;
    }

    log_.Console(1, false, run_texts::kHeader);
    counters_.DoneCount = 0;
    counters_.DoneBytes = 0;
    counters_.RunStart = std::chrono::steady_clock::now();

    if (request_.turbo) {
        host_.ChngSize(BarLayout::FiveBars);
        // Pointers into request_, publisher_, watch_ and sources_, all members declared before
        // dispatcher_, so they are destroyed after it.
        dispatcher_ = std::make_unique<TurboDispatcher>(lists.MissingList, request_.paths, log_, counters_, bars_,
                                                        post_, cancel_, observer_, &publisher_,
                                                        FetchRules{&lists.Expected, &request_.retry, &watch_, &sources_});
        dispatcher_->Begin();
        host_.SetDispatcherTimer(true);
        return;
    }

    host_.ChngSize(BarLayout::OneBar);
    // The two empty fields are filled per name by RunSequential; the call returns only when the
    // whole list is done or cancelled.
    RunSequential(lists.MissingList, request_.paths, {bars_[0], &cancel_, &publisher_, {}, {}, &request_.retry, &watch_, &sources_},
                  log_, counters_, observer_, &lists.Expected);
    Close();
}

void SyncRun::Tick() {
    if (!dispatcher_ || finished_) return;
    if (dispatcher_->Tick() != TurboDispatcher::TickResult::Complete) return;
    // Stopped before the closing steps, which handle events, so the summary is written once.
    host_.SetDispatcherTimer(false);
    Close();
}

void SyncRun::Close() {
    finished_ = true;
    const auto& lists = request_.lists;
    CloseRun({lists.MissingList.size(), !lists.DeleteList.empty(), request_.setups,
              EveryListedModInPlace(lists, request_.paths.VersionModsDir)},
             counters_, log_, host_);
}

}  // namespace packwell

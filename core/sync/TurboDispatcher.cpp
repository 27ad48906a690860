/*
 * Runs Turbo downloads on up to five worker threads. HandOut gives each free slot the next name
 * from the end of the list, as a TFlow on that slot's thread; the worker fetches the file and
 * reports it unless the publisher takes it. Its end is posted to the UI thread, where FlowEnded
 * joins it, drops its claim on the target and hands out more. Tick returns Complete once nothing
 * is left to hand out or the run is cancelled, every slot is empty and the publisher is idle.
 */
#include "core/sync/TurboDispatcher.h"

#include "core/sync/RunTexts.h"

namespace fs = std::filesystem;

namespace packwell {
namespace {

std::unique_ptr<TFlow> CreateWorker(int slot, std::int32_t Numberr, const std::string& FromInet, const fs::path& SaveTo) {
    switch (slot) {
        case 0: return std::make_unique<TFlow1>(Numberr, FromInet, SaveTo);
        case 1: return std::make_unique<TFlow2>(Numberr, FromInet, SaveTo);
        case 2: return std::make_unique<TFlow3>(Numberr, FromInet, SaveTo);
        case 3: return std::make_unique<TFlow4>(Numberr, FromInet, SaveTo);
        default: return std::make_unique<TFlow5>(Numberr, FromInet, SaveTo);
    }
}

}  // namespace

TFlow::TFlow(std::int32_t Numberr, std::string FromInet, fs::path SaveTo)
    : FFromInet(std::move(FromInet)), FSaveTo(std::move(SaveTo)), FNumber(Numberr) {}

TFlow::~TFlow() { Join(); }

void TFlow::Start(WorkerThread& thread, const WorkerShared& shared, FutureDownloads::ProgressBar* bar,
                  std::function<void()> ended) {
    thread_ = &thread;
    // The body holds this and shared by reference; the dispatcher joins every worker in its
    // destructor, while shared_ still exists.
    thread.Run([this, &shared, bar, ended = std::move(ended)] {
        Execute(shared, bar);
        ended();
    });
}

void TFlow::Join() {
    if (thread_) thread_->Wait();
}

void TFlow::Execute(const WorkerShared& shared, FutureDownloads::ProgressBar* bar) const {
    // FNumber is 1-based: worker 3 reads MissingList[2].
    const std::string& name = shared.MissingList.at(static_cast<std::size_t>(FNumber - 1));
    // Also run by the publisher, possibly after this worker (and the dispatcher) are gone: it
    // holds only what the run owns.
    const auto report = [&log = shared.Log, &counters = shared.Counters, finished = shared.Observer.finished,
                         name](const StepResult& result) {
        ReportStep(result, name, log, counters);
        if (finished) finished(name, result);
    };
    if (shared.Observer.started) shared.Observer.started(name);
    const StepResult result =
        GuardedStep([&] {
            return FetchInto(FFromInet, FSaveTo,
                             {bar, &shared.Cancel, shared.Publisher, report, ExpectedOf(shared.Rules.expected, name),
                              shared.Rules.retry, shared.Rules.watch, shared.Rules.sources});
        });
    // Handed means the publisher took the file and reports it later; any other result is reported
    // here, once.
    if (result.kind != StepKind::Handed) report(result);
}

TurboDispatcher::TurboDispatcher(const std::vector<std::string>& missingList, SyncPaths paths, StatusLog& log,
                                 RunCounters& counters, WorkerBars bars, PostToUi post, std::atomic<bool>& cancel,
                                 StepObserver observer, PartFilePublisher* publisher, FetchRules rules)
    : missingList_(missingList),
      paths_(std::move(paths)),
      log_(log),
      counters_(counters),
      bars_(bars),
      post_(std::move(post)),
      cancel_(cancel),
      shared_{missingList_, log_, counters_, cancel_, std::move(observer), publisher, rules} {}

TurboDispatcher::~TurboDispatcher() {
    // Cancelling first lets the joins below end once the downloads abort; alive_ set false makes
    // end handlers still queued for the UI thread do nothing.
    cancel_ = true;
    *alive_ = false;
    for (auto& worker : slots_)
        if (worker) worker->Join();
}

void TurboDispatcher::Begin() {
    itemNumber_ = static_cast<std::int32_t>(missingList_.size());
    completed_ = false;
}

bool TurboDispatcher::AllSlotsEmpty() const {
    for (const auto& worker : slots_)
        if (worker) return false;
    return true;
}

TurboDispatcher::TickResult TurboDispatcher::Tick() {
    if (completed_) return TickResult::Idle;
    // Once cancel is set, the items left are neither handed out nor reported, and the run only
    // waits for its slots to drain.
    if (itemNumber_ > 0 && !cancel_) {
        HandOut();
        return TickResult::Dispatching;
    }
    if (!AllSlotsEmpty()) return TickResult::Draining;
    if (shared_.Publisher && !shared_.Publisher->Idle()) return TickResult::Draining;
    completed_ = true;
    return TickResult::Complete;
}

void TurboDispatcher::HandOut() {
    // A name that fails at once leaves its slot free, so the loop tries the next name for the same
    // slot.
    for (int slot = 0; slot < kWorkerSlots; ++slot)
        while (itemNumber_ > 0 && !cancel_ && !slots_[slot]) HandOutOrFail(slot);
}

void TurboDispatcher::HandOutOrFail(int slot) {
    // Items go from the end: with three names, ItemNumber 3 reads index 2.
    const std::string& name = missingList_[static_cast<std::size_t>(itemNumber_ - 1)];
    const fs::path target = IsAdmissibleModName(name) ? paths_.Target(name) : fs::path();
    if (target.empty() || claimed_.contains(target) || (shared_.Publisher && shared_.Publisher->Pending(target))) {
        --itemNumber_;
        const StepResult failed{StepKind::Failed, 0, "файл уже загружается другим потоком или имя недопустимо"};
        ReportStep(failed, name, log_, counters_);
        if (shared_.Observer.finished) shared_.Observer.finished(name, failed);
        return;
    }
    // ItemNumber is passed before FlowRun lowers it, so the worker's 1-based FNumber points at
    // this same name.
    FlowRun(slot, itemNumber_, paths_.SourceUrl(name), paths_.Target(name));
}

void TurboDispatcher::FlowRun(int slot, std::int32_t Numberr, const std::string& FromInet, const fs::path& SaveTo) {
    auto& worker = slots_[slot];
    worker = CreateWorker(slot, Numberr, FromInet, SaveTo);
    claimed_.insert(SaveTo);
    --itemNumber_;
    // Runs on the worker's thread and only posts; the copied alive flag outlives the dispatcher,
    // so a late handler sees false and leaves this alone.
    worker->Start(threads_[slot], shared_, bars_[slot], [post = post_, alive = alive_, this, slot] {
        post([alive, this, slot] {
            if (*alive) FlowEnded(slot);
        });
    });
}

void TurboDispatcher::FlowEnded(int slot) {
    auto& worker = slots_[slot];
    if (!worker) return;
    worker->Join();
    claimed_.erase(worker->FSaveTo);
    worker.reset();
    // The freed slot takes the next item now rather than on the next tick, which may be
    // 15 ms away: a run of small files would otherwise be bound by the timer.
    HandOut();
}

}  // namespace packwell

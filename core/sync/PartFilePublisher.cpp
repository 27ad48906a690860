#include "core/sync/PartFilePublisher.h"

namespace packwell {

using platform::PartFile;

PartFilePublisher::PartFilePublisher() : thread_([this] { Loop(); }) {}

PartFilePublisher::~PartFilePublisher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void PartFilePublisher::Publish(std::unique_ptr<PartFile> file, Named named) {
    file->StartWritingOut();
    {
        std::lock_guard lock(mutex_);
        pending_.insert(file->Target());
        queue_.push_back({std::move(file), std::move(named)});
    }
    changed_.notify_all();
}

bool PartFilePublisher::Pending(const std::filesystem::path& target) const {
    std::lock_guard lock(mutex_);
    return pending_.contains(target);
}

bool PartFilePublisher::Idle() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !busy_;
}

void PartFilePublisher::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || stopping_; });
}

PartFilePublisher::Syncing::Syncing(Item handed)
    : item(std::move(handed)), synced([file = item.file.get()] { return file->Sync(); }) {}

void PartFilePublisher::Loop() {
    // Up to this many syncs at once: enough for the file system to commit them together, few
    // enough that a long queue does not take as many threads.
    constexpr std::size_t kSyncsAtOnce = 32;
    // A file's sync starts as soon as it is handed over; names follow in the order of arrival.
    // Declared before the lock: when the loop ends, the syncs under way are waited for unlocked
    // and their part files removed.
    std::deque<Syncing> syncing;
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return !queue_.empty() || !syncing.empty() || stopping_; });
        if (stopping_) return;  // closing: the rest stay part files and are removed
        while (syncing.size() < kSyncsAtOnce && !queue_.empty()) {
            syncing.emplace_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        busy_ = true;
        lock.unlock();
        const bool synced = syncing.front().synced.Get();
        Item item = std::move(syncing.front().item);
        syncing.pop_front();
        lock.lock();
        if (stopping_) return;
        lock.unlock();
        const auto result = synced ? item.file->Name() : PartFile::CommitResult::Failed;
        const std::string error = item.file->Error();
        const std::filesystem::path target = item.file->Target();
        item.file.reset();  // a part file that did not take its name goes now
        item.named(result, error);
        lock.lock();
        pending_.erase(pending_.find(target));
        busy_ = !syncing.empty() || !queue_.empty();
        if (!busy_) changed_.notify_all();
    }
}

}  // namespace packwell

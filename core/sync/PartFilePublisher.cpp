#include "core/sync/PartFilePublisher.h"

#include <algorithm>

#include "platform/AsideThreads.h"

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

void PartFilePublisher::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (stopping_) return;
        // Whatever finished while the last batch was on its way to the disk goes in one batch.
        std::deque<Item> batch;
        batch.swap(queue_);
        busy_ = true;
        lock.unlock();
        NameBatch(batch);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void PartFilePublisher::NameBatch(std::deque<Item>& batch) {
    // Up to this many syncs at once: enough for the file system to commit them together, few
    // enough that a long queue does not take as many threads.
    constexpr std::size_t kSyncsAtOnce = 8;
    for (std::size_t first = 0; first < batch.size(); first += kSyncsAtOnce) {
        const std::size_t end = std::min(batch.size(), first + kSyncsAtOnce);
        std::deque<platform::AsideJob<bool>> syncs;  // waited for before the batch's files go
        for (std::size_t i = first; i < end; ++i) syncs.emplace_back([file = batch[i].file.get()] { return file->Sync(); });
        for (std::size_t i = first; i < end; ++i) {
            Item& item = batch[i];
            const bool synced = syncs[i - first].Get();
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;  // closing: the rest stay part files and are removed
            }
            const auto result = synced ? item.file->Name() : PartFile::CommitResult::Failed;
            const std::string error = item.file->Error();
            const std::filesystem::path target = item.file->Target();
            item.file.reset();  // a part file that did not take its name goes now
            item.named(result, error);
            std::lock_guard lock(mutex_);
            pending_.erase(pending_.find(target));
        }
    }
}

}  // namespace packwell

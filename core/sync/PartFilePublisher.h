#pragma once
// Gives finished part files their names, on a thread of its own, so that the next downloads go
// on while the disk works. Each file is synced on its own, several at once (the file system
// commits syncs that meet in one journal commit), so a run waits for its own bytes only, never
// for other programs' unsynced writes. A file takes its name only after its sync; a kill at any
// moment leaves part files, never a short file under a mod's name.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/AsideThreads.h"
#include "platform/PartFile.h"

namespace packwell {

class PartFilePublisher {
public:
    // Called on the publisher's thread, in the order the files were handed over, once the file
    // has its name (Done) or cannot get it; the target is no longer pending when it returns.
    using Named = std::function<void(platform::PartFile::CommitResult result, const std::string& error)>;

    PartFilePublisher();
    // Files not named yet are dropped (their part files removed) and their callbacks never run:
    // closing must not wait for the disk.
    ~PartFilePublisher();
    PartFilePublisher(const PartFilePublisher&) = delete;
    PartFilePublisher& operator=(const PartFilePublisher&) = delete;

    void Publish(std::unique_ptr<platform::PartFile> file, Named named);
    // Whether a file for this target was handed over and has not been named yet.
    bool Pending(const std::filesystem::path& target) const;
    // Nothing handed over is waiting or being named.
    bool Idle() const;
    // Returns once every file handed over so far has been named (or failed) and reported.
    void Flush();

private:
    struct Item {
        std::unique_ptr<platform::PartFile> file;
        Named named;
    };
    // A handed-over file and its sync under way.
    struct Syncing {
        explicit Syncing(Item handed);
        Item item;
        platform::AsideJob<bool> synced;
    };
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> queue_;
    std::multiset<std::filesystem::path> pending_;  // targets handed over, not named yet
    bool busy_ = false;                             // files are being synced or named
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace packwell

#include "core/check/RunLockWait.h"

#include <chrono>
#include <thread>

#include "core/check/CheckTexts.h"

namespace packwell {

std::filesystem::path RunLockPath(const std::filesystem::path& manifestPath) {
    return manifestPath.parent_path() / "Run.lock";
}

bool AwaitRunLock(platform::RunLock& lock, const std::filesystem::path& file, StatusLog& log,
                  const std::atomic<bool>* cancel) {
    bool said = false;
    for (;;) {
        if (lock.TryTake(file) != platform::RunLock::Take::Busy) return true;
        if (!said) log.Console(false, check_texts::kWaitingForOtherRun);
        said = true;
        // The system tells no one when a lock is let go; a quarter second is soon enough for a
        // person and nothing for the machine.
        for (int i = 0; i < 5; ++i) {
            if (cancel && *cancel) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

}  // namespace packwell

#pragma once
// The lock that keeps a second Packwell (a window, packwell-sync) off a game folder while one
// checks or runs on it: the two would write one manifest and one part file each under the other.
#include <atomic>
#include <filesystem>

#include "core/log/StatusLog.h"
#include "platform/RunLock.h"

namespace packwell {

// Beside the manifest, in the user's program folder: the manifest and the caches are shared by
// every game folder of that user, so one run per user.
std::filesystem::path RunLockPath(const std::filesystem::path& manifestPath);

// Returns once `lock` is held, the first wait said once in the log; false when `cancel` was set
// first. A lock file that cannot be made at all does not stop the check: it then runs unguarded,
// as the manifest beside it could not be written either.
bool AwaitRunLock(platform::RunLock& lock, const std::filesystem::path& file, StatusLog& log,
                  const std::atomic<bool>* cancel);

}  // namespace packwell

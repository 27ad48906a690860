#pragma once
// One Packwell at a time works on a user's game folder and the state beside it (the manifest,
// the caches): two runs would write one Update.ini and one part file each under the other.
// The system drops the lock when its holder ends, however it ends, so a killed run leaves none.
#include <filesystem>

namespace platform {

class RunLock {
public:
    RunLock() = default;
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    enum class Take {
        Taken,   // held from now until this object ends (or held already)
        Busy,    // another program holds it
        Failed,  // the lock file could not be made or opened
    };

    // Never waits. The file is made when missing, and left in place at the end.
    Take TryTake(const std::filesystem::path& file);
    bool Held() const;

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace platform

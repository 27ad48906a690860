/*
 * Holds a run lock as an open handle with no sharing on a lock file: while it is open, any other
 * open of that file fails, so another TryTake gets Busy; the lock ends when the RunLock is
 * destroyed.
 */
#include "platform/RunLock.h"

#include <windows.h>

#include "platform/win32/LongPath.h"

namespace platform {

RunLock::~RunLock() {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

bool RunLock::Held() const { return handle_ != nullptr; }

RunLock::Take RunLock::TryTake(const std::filesystem::path& file) {
    // A second call while held takes nothing new.
    if (handle_) return Take::Taken;
    // No sharing: while this handle is open, any other open of the file fails.
    const HANDLE h = CreateFileW(LongPath(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? Take::Busy : Take::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // A directory, a reparse point or a non-disk file is not taken as the lock.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(h);
        return Take::Failed;
    }
    handle_ = h;
    return Take::Taken;
}

}  // namespace platform

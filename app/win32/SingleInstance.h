#pragma once
// One Packwell per user session: a copy started later raises the running copy's main window and
// ends.
#include <windows.h>

#include <chrono>
#include <string>

namespace packwell::app::win32 {

// When a top-level window of className exists, it is restored if minimised and brought to the
// front, and true comes back: the caller then ends with exit code 0. False when none exists.
bool ActivateRunningInstance(const wchar_t* className);

// Which copy is the running one, decided by a named object that the first copy makes before any
// window exists: two copies started in the same instant cannot both see none. The running copy
// lets it go as soon as its window is gone, so a copy started while it still tidies up starts.
class InstanceGuard {
public:
    explicit InstanceGuard(std::wstring className, std::chrono::milliseconds windowWait = std::chrono::seconds(10));
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True when another copy runs: its window has been brought forward (once it shows, waited for
    // a while when that copy is still starting), and this one ends. False when this copy runs,
    // now or since an earlier call.
    bool AnotherCopyRuns();
    // This copy no longer answers as the running one.
    void Release();

private:
    std::wstring className_;
    std::chrono::milliseconds windowWait_;
    HANDLE object_ = nullptr;
};

}  // namespace packwell::app::win32

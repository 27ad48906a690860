#include "app/win32/SingleInstance.h"

#include <thread>

namespace packwell::app::win32 {

bool ActivateRunningInstance(const wchar_t* className) {
    HWND running = FindWindowW(className, nullptr);
    if (!running) return false;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return true;
}

InstanceGuard::InstanceGuard(std::wstring className, std::chrono::milliseconds windowWait)
    : className_(std::move(className)), windowWait_(windowWait) {}

InstanceGuard::~InstanceGuard() { Release(); }

bool InstanceGuard::AnotherCopyRuns() {
    if (object_) return false;
    // "Local\": one per logon session, so one per player at a shared computer.
    const std::wstring name = L"Local\\" + className_ + L".Running";
    object_ = CreateMutexW(nullptr, FALSE, name.c_str());
    if (object_ && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    if (object_) {
        CloseHandle(object_);
        object_ = nullptr;
    } else if (GetLastError() != ERROR_ACCESS_DENIED) {
        // No object at all (out of resources): the window is the only sign left.
        return ActivateRunningInstance(className_.c_str());
    }
    // The other copy may still be in its start-up (the update check) before its window exists.
    const auto until = std::chrono::steady_clock::now() + windowWait_;
    while (!ActivateRunningInstance(className_.c_str()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

void InstanceGuard::Release() {
    if (!object_) return;
    CloseHandle(object_);
    object_ = nullptr;
}

}  // namespace packwell::app::win32

#include "app/win32/Startup.h"

#include <exception>

#include "app/StartupOrder.h"
#include "app/UpdateDialogs.h"
#include "app/win32/SingleInstance.h"
#include "platform/win32/WideText.h"
#include "ui/win32/MainWindow.h"
#include "ui/win32/WindowServices.h"

namespace packwell::app::win32 {

namespace {

using packwell::win32::kMainWindowClass;
using packwell::win32::MainWindow;

// Once the window has faded out, what is left to do (a check or fetch ending its transfer, the
// system letting go of connections) gets this long; then the process ends all the same. Nothing
// is lost by that: files take their names only once complete, settings are replaced whole.
constexpr DWORD kTidyUpMs = 3000;

DWORD WINAPI EndAfterTidyUp(void* exitCode) {
    Sleep(kTidyUpMs);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(reinterpret_cast<UINT_PTR>(exitCode)));
    return 0;
}

int MessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

int RunProgram(HINSTANCE instance) {
    InstanceGuard guard(kMainWindowClass);
    StartupToolkit toolkit;
    toolkit.activateRunningInstance = [&guard] { return guard.AnotherCopyRuns(); };
    toolkit.updateDialogs = &MakeUpdateDialogs;
    toolkit.runMainWindow = [instance, &guard] {
        auto services = packwell::win32::WindowServices::Defaults();
        // The window has faded out: a copy started from now on is the running one, whatever
        // this process still tidies up.
        services.terminate = [&guard, end = std::move(services.terminate)] {
            guard.Release();
            end();
        };
        MainWindow mainWindow(std::move(services));
        if (!mainWindow.Create(instance)) return 1;
        mainWindow.Show();
        const int exitCode = MessageLoop();
        if (HANDLE watch = CreateThread(nullptr, 0, &EndAfterTidyUp, reinterpret_cast<void*>(static_cast<UINT_PTR>(exitCode)), 0, nullptr))
            CloseHandle(watch);
        return exitCode;
    };
    toolkit.showError = [](const std::exception& error) {
        MessageBoxW(nullptr, platform::Widen(error.what()).c_str(), nullptr, MB_OK | MB_ICONERROR);
    };
    return RunStartupOrder(toolkit);
}

}  // namespace packwell::app::win32

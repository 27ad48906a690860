#include "app/win32/Startup.h"

#include <exception>

#include "app/StartupOrder.h"
#include "app/UpdateDialogs.h"
#include "app/win32/SingleInstance.h"
#include "platform/win32/WideText.h"
#include "ui/win32/MainWindow.h"

namespace packwell::app::win32 {

namespace {

using packwell::win32::kMainWindowClass;
using packwell::win32::MainWindow;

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
    StartupToolkit toolkit;
    toolkit.activateRunningInstance = [] { return ActivateRunningInstance(kMainWindowClass); };
    toolkit.updateDialogs = &MakeUpdateDialogs;
    toolkit.runMainWindow = [instance] {
        MainWindow mainWindow;
        if (!mainWindow.Create(instance)) return 1;
        mainWindow.Show();
        return MessageLoop();
    };
    toolkit.showError = [](const std::exception& error) {
        MessageBoxW(nullptr, platform::Widen(error.what()).c_str(), nullptr, MB_OK | MB_ICONERROR);
    };
    return RunStartupOrder(toolkit);
}

}  // namespace packwell::app::win32

#include "app/qt/Startup.h"

#include <QApplication>
#include <exception>

#include "app/StartupOrder.h"
#include "app/UpdateDialogs.h"
#include "app/qt/ApplicationTitle.h"
#include "app/qt/SingleInstance.h"
#include "ui/qt/ErrorBox.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/skin/Fonts.h"
#include "ui/qt/skin/RussianTexts.h"

namespace packwell::app {

int RunStartup(int& argc, char** argv) {
    // Qt reads its own options from argv; the program reads none.
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);  // only the closing fade ends the program
    skin::InstallFontFallbacks();
    skin::InstallRussianTexts();

    return StartProgram();
}

int StartProgram() {
    StartupToolkit toolkit;
    toolkit.activateRunningInstance = [] { return ActivateRunningInstance(kMainWindowClass); };
    toolkit.updateDialogs = &MakeUpdateDialogs;
    toolkit.runMainWindow = [] {
        SetApplicationTitle();
        TVantorCompatibility mainWindow;  // creates the hidden cleanup dialog with it
        const InstanceServer server(kMainWindowClass, &mainWindow);
        mainWindow.show();
        QApplication::exec();
        return 0;
    };
    toolkit.showError = [](const std::exception& error) { ShowErrorBox(nullptr, error); };
    return RunStartupOrder(toolkit);
}

}  // namespace packwell::app

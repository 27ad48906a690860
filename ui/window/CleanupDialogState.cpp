/*
 * Ties the cleanup dialog to the main window's state: showing fills the list, deleting removes the
 * ticked files and hands the window back, and a drag starts only while no animation runs.
 */
#include "ui/window/CleanupDialogState.h"

#include <exception>

#include "ui/window/CleanupGeometry.h"
#include "ui/window/MainWindowState.h"

namespace packwell::window {

void CleanupDialogState::FormShow() { ShowItems(FillCleanupList(main_.Lists.DeleteList, main_.VersionModsDir, *main_.SettingsIni)); }

void CleanupDialogState::sButtonDelClick() {
    // A failure is caught so that HandBack always runs, and it is rethrown through Guarded only
    // afterwards.
    std::exception_ptr failure;
    try {
        DeleteTickedFiles(Items(), main_.VersionModsDir, main_.Lists.ListedMods, *main_.SettingsIni, main_.StatusLog);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    HandBack();
    // The error box then shows above the window that came back.
    if (failure) main_.Guarded([&] { std::rethrow_exception(failure); });
}

bool CleanupDialogState::sGroupBox1MouseDown() const { return !main_.Animating(); }

// The window comes back at the full width and the actions height, animated from its present place
// to the centred target.
void CleanupDialogState::HandBack() {
    main_.ReturnFromCleanup = true;
    main_.EnableWindow(true);
    main_.ShowStatusGroup();  // the full layout is the one with the status panel
    ShowMainInPlace();
    const Size screen = main_.ScreenSize();
    const MainLayouts layouts = main_.Layouts();
    const WindowRect target = HandBackTarget(screen.width, screen.height, layouts.fullWidth, layouts.actionsHeight);
    main_.AnimateWindow({.Left = target.left, .Top = target.top, .Width = target.width, .Height = target.height},
                        kLayoutSpeed, kSizeTask);
    main_.ScrollLogToEnd();
}

}  // namespace packwell::window

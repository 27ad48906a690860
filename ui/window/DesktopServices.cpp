#include "ui/window/DesktopServices.h"

#include "core/log/StatusLogExport.h"
#include "platform/Desktop.h"

namespace packwell::window {

// Fills each desktop service with the platform's own: opening folders and programs, the text file
// opener, and the game guard platform.
DesktopServices DesktopServices::System() {
    DesktopServices s;
    s.openFolder = &platform::OpenFolder;
    s.openTextFile = TextEditorOpener();
    s.gamePlatform = GameGuardPlatform::System();
    s.openProgram = &platform::OpenProgram;
    return s;
}

}  // namespace packwell::window

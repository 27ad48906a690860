#pragma once
// Packwell.exe from process start to the end of the message loop: the start-up order both
// programs follow (app/StartupOrder.h) with the native window.
#include <windows.h>

namespace packwell::app::win32 {

// Returns the exit code: 0 on every orderly path, 1 when an error escapes the start-up (it is
// shown in an error box first).
int RunProgram(HINSTANCE instance);

}  // namespace packwell::app::win32

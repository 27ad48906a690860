#pragma once
// The start-up's order, the same for the Qt program and Packwell.exe: a copy already running
// is brought forward instead; the data folder; the update check, which may end the program; the
// running copy looked for once more (one may have made its window meanwhile); then the window
// and its message loop. Each toolkit gives the steps only it can take.
#include <exception>
#include <functional>
#include <memory>

#include "core/update/UpdateMessages.h"

namespace packwell::app {

struct StartupToolkit {
    // True when another copy runs: it has been brought forward, and this one ends.
    std::function<bool()> activateRunningInstance;
    // The boxes the update check shows.
    std::function<std::unique_ptr<UpdateDialogs>()> updateDialogs;
    // Makes and shows the main window and runs the message loop; returns the exit code.
    std::function<int()> runMainWindow;
    // The standard error box, for an error that escapes the start-up.
    std::function<void(const std::exception&)> showError;
};

// Returns the exit code: 0 on every orderly path, 1 when an error escapes (shown first).
int RunStartupOrder(const StartupToolkit& toolkit);

}  // namespace packwell::app

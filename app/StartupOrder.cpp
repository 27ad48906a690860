#include "app/StartupOrder.h"

#include <system_error>

#include "core/settings/SharedValues.h"
#include "core/trust/TrustKeys.h"
#include "core/update/ReplacedProgram.h"
#include "core/update/SelfUpdate.h"
#include "platform/Processes.h"

namespace packwell::app {
namespace {

// The old file an exchange could not remove goes now, or the player is told of it once.
void TidyAfterExchange(UpdateDialogs& dialogs) {
    std::filesystem::path self;
    try {
        self = platform::OwnExecutablePath();
    } catch (const std::system_error&) {
        return;  // which file is this one is unknown: the note waits for a start that knows
    }
    if (const auto left = ReplacedProgram(AppDataDir()).Tidy(self)) dialogs.Show(*left);
}

int StartupSequence(const StartupToolkit& toolkit) {
    if (toolkit.activateRunningInstance()) return 0;
    EnsureAppDataDir();
    // On the start-up thread: no window exists yet that could freeze, the boxes are modal there,
    // and the start-up cannot go on before the answer.
    const auto dialogs = toolkit.updateDialogs();
    TidyAfterExchange(*dialogs);
    if (StartupUpdateEndsProgram(AppDataDir(), *dialogs, BuiltInTrustKeys())) return 0;
    // A copy that created its window while this one looked for an update wins.
    if (toolkit.activateRunningInstance()) return 0;
    return toolkit.runMainWindow();
}

}  // namespace

int RunStartupOrder(const StartupToolkit& toolkit) {
    try {
        return StartupSequence(toolkit);
    } catch (const std::exception& error) {
        toolkit.showError(error);
        return 1;
    }
}

}  // namespace packwell::app

#include "app/StartupOrder.h"

#include "core/settings/SharedValues.h"
#include "core/trust/TrustKeys.h"
#include "core/update/SelfUpdate.h"

namespace packwell::app {
namespace {

int StartupSequence(const StartupToolkit& toolkit) {
    if (toolkit.activateRunningInstance()) return 0;
    EnsureAppDataDir();
    // On the start-up thread: no window exists yet that could freeze, the boxes are modal there,
    // and the start-up cannot go on before the answer.
    if (StartupUpdateEndsProgram(AppDataDir(), *toolkit.updateDialogs(), BuiltInTrustKeys())) return 0;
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

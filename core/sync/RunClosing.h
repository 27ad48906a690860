#pragma once
// The closing steps every run ends with, sequential or Turbo.
#include <cstddef>

#include "core/log/StatusLog.h"
#include "core/sync/RunCounters.h"
#include "core/sync/RunHost.h"

namespace packwell {

struct ClosingFacts {
    std::size_t listLength = 0;  // items of MissingList
    bool hasDeletable = false;   // DeleteList not empty
    bool setups = false;         // "Setups" checked
    // Every listed mod in place after the downloads (EveryListedModInPlace): one a run could
    // not bring (a refused name, a held file) must not end in a summary without the warning.
    bool everyListedModInPlace = true;
};

// Setups (or the normal layout), the summary with the elapsed time, the warning when files are
// missing or a listed mod is not in place, the cleanup dialog, and the window enabled. The
// summary comes after Setups, so the elapsed time includes its download. A failing Setups step
// does not stop the others.
void CloseRun(const ClosingFacts& facts, const RunCounters& counters, StatusLog& log, RunHost& host);

}  // namespace packwell

#pragma once
// Lets a caller follow the files of a run (the log line only names a finished file). Both are
// called on the thread that runs the step; `finished` after the file's line was logged.
#include <functional>
#include <string>
#include <utility>

#include "core/sync/FileStep.h"

namespace packwell {

struct StepObserver {
    std::function<void(const std::string& name)> started;  // before its download begins
    // Why it failed, or that it took retries, is in the result's detail.
    std::function<void(const std::string& name, const StepResult& result)> finished;
};

// Only the files' ends.
inline StepObserver OnFinished(std::function<void(const std::string& name, const StepResult& result)> finished) {
    return {{}, std::move(finished)};
}

}  // namespace packwell

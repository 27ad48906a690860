// Jobs handed over together run together, on kept threads as on new ones, and a job's result
// or exception comes back to whoever waits for it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/AsideThreads.h"

namespace platform {
namespace {

// Each job waits until all have started: a job queued behind another's whole run never starts.
struct Meeting {
    std::mutex lock;
    std::condition_variable arrived;
    int present = 0;

    bool ArriveAndWaitFor(int all) {
        std::unique_lock hold(lock);
        ++present;
        arrived.notify_all();
        // Bounded only so that a fault fails instead of hanging the run.
        return arrived.wait_for(hold, std::chrono::seconds(60), [&] { return present >= all; });
    }
};

TEST(AsideThreads, JobsHandedOverTogetherRunTogether) {
    constexpr int kJobs = 6;
    for (int round = 0; round < 3; ++round) {  // the later rounds find the first round's threads waiting
        SCOPED_TRACE(round);
        Meeting meeting;
        std::vector<std::unique_ptr<AsideJob<bool>>> jobs;
        for (int i = 0; i < kJobs; ++i)
            jobs.push_back(std::make_unique<AsideJob<bool>>([&meeting] { return meeting.ArriveAndWaitFor(kJobs); }));
        for (auto& job : jobs) EXPECT_TRUE(job->Get());
    }
}

TEST(AsideThreads, WhatAJobRaisesReachesTheOneWhoWaits) {
    AsideJob<int> job([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(job.Get(), std::runtime_error);
}

}  // namespace
}  // namespace platform

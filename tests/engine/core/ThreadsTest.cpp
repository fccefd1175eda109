// Blocking work on the main thread: the pump runs while it waits, the work's result and its end
// are seen here, and a front end can tell that a wait is under way (a web page skips its frames
// then), also while waits nest.
#include "engine/core/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

TEST(ThreadsTest, BlockingWorkPumpsWhileItRunsAndIsSeenUnderWayUntilItEnds) {
    EXPECT_FALSE(engine::BlockingWorkUnderWay());
    std::atomic<int> pumps{0};
    bool underWayInPump = true;
    bool nestedSeen = false;
    engine::RunBlockingWork(
        [&] {
            engine::RunBlockingWork([] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }, {});
            nestedSeen = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        },
        [&] {
            ++pumps;
            underWayInPump = underWayInPump && engine::BlockingWorkUnderWay();
        });
    EXPECT_TRUE(nestedSeen);
    EXPECT_GT(pumps.load(), 0);
    EXPECT_TRUE(underWayInPump);
    EXPECT_FALSE(engine::BlockingWorkUnderWay());
}

TEST(ThreadsTest, WorkThatThrowsEndsTheWaitAndThrowsHere) {
    EXPECT_THROW(engine::RunBlockingWork([] { throw std::runtime_error("no network"); }, {}),
                 std::runtime_error);
    EXPECT_FALSE(engine::BlockingWorkUnderWay());
}

TEST(ThreadsTest, WaitWhileBlockedLooksUntilDoneAndThereIsAThread) {
    std::atomic<bool> done{false};
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        done = true;
    });
    engine::WaitWhileBlocked([&] { return done.load(); });
    setter.join();
    EXPECT_TRUE(done.load());
    EXPECT_GE(engine::HardwareThreads(), 1u);
}

} // namespace

// The thread home's rules: a pool's end cancels its tasks and waits for them
// (not for those let go), a task sees its cancel, helpers that give way run
// below the frame loop, and a build without threads does the work in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/task_pool.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using sv::TaskPool;

namespace {

// A task that runs until it is asked to stop, then notes that it returned.
TaskPool::Work untilStopped(std::shared_ptr<std::atomic<bool>> returned) {
    return [returned](const TaskPool::Stop& stop) {
        while (!stop.asked()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a unit of work still finished
        returned->store(true);
    };
}

}  // namespace

TEST(TaskPool, EndCancelsAndWaitsButNotForTasksLetGo) {
    if (!TaskPool::threaded()) GTEST_SKIP() << "a build without threads";
    auto waited = std::make_shared<std::atomic<bool>>(false), letGo = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<std::atomic<bool>>(false);
    {
        TaskPool pool;
        ASSERT_NE(pool.start(TaskPool::Priority::AsFrames, untilStopped(waited)), 0u);
        // Let go: ends only once released, long after its pool.
        ASSERT_NE(pool.start(
                      TaskPool::Priority::GiveWay,
                      [letGo, release](const TaskPool::Stop&) {
                          while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                          letGo->store(true);
                      },
                      TaskPool::Ending::LetGo),
                  0u);
        EXPECT_EQ(pool.running(), 2);
    }
    EXPECT_TRUE(waited->load()) << "the pool's end waits for its tasks";
    EXPECT_FALSE(letGo->load()) << "and never for one let go";
    release->store(true);
    for (int i = 0; i < 2000 && !letGo->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(letGo->load());
}

TEST(TaskPool, CancelWaitAndDone) {
    TaskPool pool;
    auto returned = std::make_shared<std::atomic<bool>>(false);
    const TaskPool::Id id = pool.start(TaskPool::Priority::AsFrames, untilStopped(returned));
    if (!TaskPool::threaded()) {
        EXPECT_EQ(id, 0u) << "nothing starts without threads";
        int ran = 0;
        EXPECT_EQ(pool.startOrRun(TaskPool::Priority::GiveWay, [&](const TaskPool::Stop&) { ++ran; }), 0u);
        EXPECT_EQ(ran, 1) << "done here and now";
        return;
    }
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(pool.done(id));
    pool.cancel(id);
    pool.wait(id);
    EXPECT_TRUE(returned->load());
    EXPECT_TRUE(pool.done(id));
    EXPECT_EQ(pool.running(), 0);
    pool.wait(id);  // already waited for: at once
    pool.wait(0);
}

#if defined(__linux__)
TEST(TaskPool, GiveWayTasksRunBelowTheFrameLoop) {
    if (!TaskPool::threaded()) GTEST_SKIP() << "a build without threads";
    TaskPool pool;
    std::atomic<int> asFrames{-100}, givingWay{-100};
    auto niceness = [](std::atomic<int>& into) {
        return [&into](const TaskPool::Stop&) { into = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid))); };
    };
    pool.start(TaskPool::Priority::AsFrames, niceness(asFrames));
    pool.start(TaskPool::Priority::GiveWay, niceness(givingWay));
    pool.waitAll();
    const int mine = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
    EXPECT_EQ(asFrames.load(), mine);
    if (mine < 10) {
        EXPECT_GT(givingWay.load(), mine);
    }
}
#endif

TEST(TaskPool, HelpersLeaveTheFrameLoopItsCore) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_GE(TaskPool::helpers(64), 1);
    EXPECT_LE(TaskPool::helpers(64), std::max(1, cores - 1));
    EXPECT_EQ(TaskPool::helpers(1), 1);
}

// A waiter can tell a task the system is not running from one at work: a task's thread
// that spends its time off the cores (here asleep) lags once a few milliseconds have
// passed; a thread that has ended does not (its work is done, nothing to take over).
TEST(TaskPool, ATaskOffTheCoresLags) {
    if (!TaskPool::threaded()) GTEST_SKIP() << "a build without threads";
    TaskPool pool;
    std::atomic<bool> clocked{false}, release{false};
    sv::ThreadClock clock;
    const TaskPool::Id id = pool.start(TaskPool::Priority::AsFrames, [&](const TaskPool::Stop&) {
        clock = sv::ThreadClock::here();
        clocked.store(true);
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_NE(id, 0u);
    while (!clocked.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::duration<double>(4 * sv::ThreadClock::kLagAfterSeconds));
    EXPECT_TRUE(clock.lagging()) << "asleep all along";
    release.store(true);
    pool.wait(id);
    // The system lets go of an ended thread's clock a moment after the join returns.
    bool lagging = true;
    for (int i = 0; i < 1000 && (lagging = clock.lagging()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(lagging) << "ended";
}

#pragma once
// The one home of the game's helper threads. Whatever runs beside the frame
// loop (pictures made ahead, a scene's pictures made during its load, the
// picture cache's trim, music streams opened, the network library opened,
// screenshots written, saves retried) is started here, so every thread of the
// game follows the same few rules:
//
// - Priority. `Priority::AsFrames` runs as the frame loop does: work somebody
//   waits for right now (the pictures of a scene being loaded). `Priority::GiveWay`
//   is work that is not needed yet: its thread is lowered below the frame loop
//   and the sound, so it only takes a core nobody else wants.
// - Cancel. Every task is handed a `Stop` it looks at between its units of
//   work; `cancel` (and the pool's end) sets it. A task that never looks simply
//   runs to its end.
// - Shutdown, the one rule: a pool's end cancels all its tasks and waits for
//   each of them to return, except tasks started as `Ending::LetGo`. Those are
//   neither waited for nor kept: such a task holds (by shared_ptr) everything
//   it touches, so it may end whenever it likes, after its owner is gone (the
//   picture helpers: closing the game never waits for a picture nobody will see).
//
// Builds without threads (the CMake option SV_THREADS off, as in the browser)
// start nothing: `start` hands back 0 and the caller does the work itself (or
// `startOrRun` does it at once on the calling thread).
//
// A thread waiting for a task's result can tell a task at work from one the
// system is not running (every core busy with other programs, or a GiveWay task
// below them): `ThreadClock` reads how much of the time since the task began its
// thread spent on a core, so the waiter can do the work itself instead.
//
// A pool is an ordinary object: each owner (a back end, a cache, the writer of
// the screenshots) holds its own, and its tasks end with it. The calls of one
// pool may come from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if !defined(SV_THREADS)
#error "SV_THREADS is set by the build (the CMake option of that name)"
#endif

namespace sv {

// The CPU time of the thread that made it, from when it was made: read from any
// thread while that thread lives. Plain data, copied freely.
class ThreadClock {
public:
    // A task lags once this long has passed and its thread ran less than a third of it.
    static constexpr double kLagAfterSeconds = 0.005;

    // The calling thread's clock, starting now.
    static ThreadClock here();
    // Whether the thread has had less than a third of the time since `here` on a core,
    // once kLagAfterSeconds have passed (false when it cannot be read: it ended, or a
    // build without threads).
    bool lagging() const;

private:
    bool valid_ = false;  // whether the clock below was read
    int clock_ = 0;       // the thread's CPU clock (a clockid_t)
    double wallAt_ = 0;   // seconds on the monotonic clock at `here`
    double cpuAt_ = 0;    // the thread's CPU seconds at `here`
};

class TaskPool {
public:
    enum class Priority { AsFrames, GiveWay };
    enum class Ending { Wait, LetGo };
    // What a task is told while it runs: whether it was asked to stop.
    class Stop {
    public:
        // Whether the task's owner (or the pool's end) asked it to stop.
        bool asked() const { return flag_ && flag_->load(std::memory_order_relaxed); }

    private:
        friend class TaskPool;
        std::shared_ptr<std::atomic<bool>> flag_;
    };
    using Work = std::function<void(const Stop&)>;
    using Id = uint64_t;  // 0: no task

    TaskPool() = default;
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;
    // Cancels every task and waits for those not let go (the shutdown rule above).
    ~TaskPool();

    // Starts `work` on a thread of its own; 0 when no thread can be had (a build
    // without threads, or the system has none to give): the caller then does it itself.
    Id start(Priority priority, Work work, Ending ending = Ending::Wait);
    // Starts `work` on a thread, or does it here and now when no thread can be had;
    // the task (0 when it was done here).
    Id startOrRun(Priority priority, Work work, Ending ending = Ending::Wait);
    // Whether a task has returned (true for 0 and for tasks already waited for).
    bool done(Id id) const;
    // Waits for a task to return (at once for 0, one let go or one already waited for).
    void wait(Id id);
    // Waits for every task not let go.
    void waitAll();
    // Asks a task (or all of them) to stop; nothing is waited for.
    void cancel(Id id);
    void cancelAll();
    // Tasks started and not yet returned (let go ones included).
    int running() const;

    // Whether this build starts threads at all.
    static constexpr bool threaded() { return SV_THREADS != 0; }
    // Helper threads for this machine: the cores this process may run on (a
    // process pinned with taskset counts only those), less the frame loop's own,
    // at most `cap` and at least one.
    static int helpers(int cap);
    // Lowers the calling thread below the frame loop and the sound (a helper
    // doing work not needed yet). GiveWay tasks do it themselves as they start.
    static void giveWay();

private:
    struct Entry {
        Id id = 0;
        std::thread thread;  // empty once let go
        std::shared_ptr<std::atomic<bool>> stop, finished;
    };
    // Joins and forgets the finished entries (caller holds the lock).
    void reap();

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Id next_ = 1;
};

}  // namespace sv

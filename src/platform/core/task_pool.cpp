/*
 * Runs each started piece of work on its own thread and lists it, under a mutex, until it is
 * reaped, waited for or the pool ends. Thread and pool share two flags: stop asks the work to end,
 * and finished is set by the thread as its last step. Waits for work that may still be running
 * happen outside the lock, so other calls can go on meanwhile. Where no thread can be had,
 * startOrRun does the work in the caller. ThreadClock separately compares a thread's processor
 * time with elapsed time.
 */
#include "platform/core/task_pool.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace sv {

TaskPool::~TaskPool() {
    std::vector<std::unique_ptr<Entry>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& e : entries_) e->stop->store(true);
        // The list is emptied under the lock but joined after it, so work that calls the pool
        // while ending cannot deadlock on the mutex.
        all.swap(entries_);
    }
    // Detached threads are not joinable and may outlive the pool.
    for (auto& e : all)
        if (e->thread.joinable()) e->thread.join();
}

TaskPool::Id TaskPool::start(Priority priority, Work work, Ending ending) {
#if SV_THREADS
    auto entry = std::make_unique<Entry>();
    entry->stop = std::make_shared<std::atomic<bool>>(false);
    entry->finished = std::make_shared<std::atomic<bool>>(false);
    Stop stop;
    stop.flag_ = entry->stop;
    std::lock_guard<std::mutex> lock(mutex_);
    reap();
    try {
        // The thread captures its own shares of both flags and nothing of the pool or the entry,
        // so a detached one can run on after its entry is gone.
        entry->thread = std::thread([priority, work = std::move(work), stop, finished = entry->finished] {
            if (priority == Priority::GiveWay) giveWay();
            work(stop);
            // The release store pairs with the acquire loads in done, reap and running: whoever
            // sees true also sees what the work wrote.
            finished->store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        return 0;  // no thread to be had
    }
    if (ending == Ending::LetGo) entry->thread.detach();
    entry->id = next_++;
    const Id id = entry->id;
    entries_.push_back(std::move(entry));
    return id;
#else
    (void)priority;
    (void)work;
    (void)ending;
    return 0;
#endif
}

TaskPool::Id TaskPool::startOrRun(Priority priority, Work work, Ending ending) {
    if (threaded()) {
        // Kept aside: a refused start hands the work back untouched.
        Work kept = work;
        if (const Id id = start(priority, std::move(kept), ending)) return id;
    }
    // The work has ended by the time this returns, and its Stop is tied to no entry, so cancel and
    // cancelAll do not reach it.
    work(Stop{});
    return 0;
}

// The caller must hold mutex_, as start does. Finished detached entries are simply dropped.
void TaskPool::reap() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        if (!e->finished->load(std::memory_order_acquire)) return false;
        if (e->thread.joinable()) e->thread.join();  // returned already: at once
        return true;
    });
}

bool TaskPool::done(Id id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& e : entries_)
        if (e->id == id) return e->finished->load(std::memory_order_acquire);
    // An id no longer listed counts as done, because reap and wait remove entries.
    return true;
}

void TaskPool::wait(Id id) {
    std::unique_ptr<Entry> entry;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
        // A task that was let go cannot be joined, so waiting for it returns at once.
        if (it == entries_.end() || !(*it)->thread.joinable()) return;
        // Taking the entry out under the lock makes this caller the only one to join the thread.
        entry = std::move(*it);
        entries_.erase(it);
    }
    entry->thread.join();
}

void TaskPool::waitAll() {
    std::vector<std::unique_ptr<Entry>> waited;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            // Detached tasks stay listed, so cancelAll and running still cover them.
            if ((*it)->thread.joinable()) {
                waited.push_back(std::move(*it));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& e : waited) e->thread.join();
}

void TaskPool::cancel(Id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // This only raises the flag; the work ends when it looks at its Stop and returns.
    for (auto& e : entries_)
        if (e->id == id) e->stop->store(true);
}

void TaskPool::cancelAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : entries_) e->stop->store(true);
}

int TaskPool::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const auto& e) { return !e->finished->load(std::memory_order_acquire); }));
}

int TaskPool::helpers(int cap) {
    int cores = int(std::max(1u, std::thread::hardware_concurrency()));
#if defined(__linux__)
    cpu_set_t set;
    // The affinity mask counts the cores this thread may use, which can be fewer than the machine
    // has.
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = std::max(1, CPU_COUNT(&set));
#endif
    // One core is left for the caller: 8 cores with a cap of 4 give 4 helpers, and a single core
    // still gives 1.
    return std::clamp(cores - 1, 1, std::max(1, cap));
}

namespace {
// Seconds a clock reads; negative when it cannot be read.
double clockSeconds(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return -1;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

ThreadClock ThreadClock::here() {
    ThreadClock c;
#if SV_THREADS && defined(__linux__)
    clockid_t id;
    // On failure the clock stays invalid, and lagging then answers false.
    if (pthread_getcpuclockid(pthread_self(), &id) != 0) return c;
    c.wallAt_ = clockSeconds(CLOCK_MONOTONIC);
    c.cpuAt_ = clockSeconds(id);
    c.clock_ = int(id);
    c.valid_ = c.wallAt_ >= 0 && c.cpuAt_ >= 0;
#endif
    return c;
}

bool ThreadClock::lagging() const {
#if SV_THREADS && defined(__linux__)
    if (!valid_) return false;
    const double wall = clockSeconds(CLOCK_MONOTONIC) - wallAt_;
    if (wall < kLagAfterSeconds) return false;
    const double cpu = clockSeconds(clockid_t(clock_));
    // Lagging means under a third of the elapsed time was spent on a core: 0.9 s in 3 s counts,
    // 1.5 s does not. Time spent asleep counts against the thread too.
    return cpu >= 0 && cpu - cpuAt_ < wall / 3;
#else
    return false;
#endif
}

// On Linux the thread's own id is passed, so only the calling thread's priority drops; a refusal
// is ignored and the work runs at its old priority.
void TaskPool::giveWay() {
#if defined(__linux__)
    (void)setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace sv

#pragma once
// Screenshots compressed and written off the frame loop. Squeezing a 1280x720
// frame into a PNG takes longer than several frames, so the frame only copies
// its pixels and goes on; a thread of the shot's own encodes them into a
// temporary file that is renamed at the end, so a file under the asked name is
// always complete. How each shot went is told on the frame's thread, in the
// next poll. Each shot is a TaskPool task of the writer's own pool, waited
// for when the writer goes. Builds without threads write at once.
#include <SDL.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/task_pool.h"

namespace sv {

class Log;

class ShotWriter {
public:
    ShotWriter() = default;
    ShotWriter(const ShotWriter&) = delete;
    ShotWriter& operator=(const ShotWriter&) = delete;
    // Waits for the shots still being written.
    ~ShotWriter();
    // Writes `shot` (which it takes over and frees) to `file` as a PNG, off this thread.
    void write(SDL_Surface* shot, const std::string& file);
    // Logs how the finished shots went and joins their threads.
    void poll(Log& log);
    // Waits for every shot, then polls.
    void finish(Log& log);
    // Waits for every shot without telling how they went.
    void join();
    // Shots still being written.
    int pending();

    // Encodes and writes one shot through a temporary file; the error text ("" when written).
    static std::string save(SDL_Surface* shot, const std::string& file);

private:
    struct Job {
        TaskPool::Id task = 0;
        std::string file, error;
        bool done = false;
    };
    std::mutex mutex_;
    std::vector<Job*> jobs_;  // owned; a job's task sets done under the mutex
    TaskPool pool_;           // last: its end waits for the tasks before the jobs go
};

}  // namespace sv

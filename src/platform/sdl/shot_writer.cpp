/*
 * Saves screenshots as PNG files on pool tasks. write() puts a Job in jobs_ and starts a task that
 * runs save() and marks the Job done; poll() later takes the done ones out, logs how they went and
 * deletes them. mutex_ guards jobs_ and what a task writes into its Job.
 */
#include "platform/sdl/shot_writer.h"

#include <SDL_image.h>

#include <cstdio>

#include "platform/core/log.h"

namespace sv {

ShotWriter::~ShotWriter() {
    // The tasks hold plain pointers to the jobs, so the deletes have to come after the wait.
    pool_.waitAll();
    for (Job* j : jobs_) delete j;
}

std::string ShotWriter::save(SDL_Surface* shot, const std::string& file) {
    const std::string tmp = file + ".part";
    std::string error;
    if (IMG_SavePNG(shot, tmp.c_str()) != 0)
        error = SDL_GetError();
    else if (std::rename(tmp.c_str(), file.c_str()) != 0)
        error = "cannot rename the finished file";
    if (!error.empty()) std::remove(tmp.c_str());
    // Reached on success and failure alike, so the caller never frees the surface.
    SDL_FreeSurface(shot);
    return error;
}

void ShotWriter::write(SDL_Surface* shot, const std::string& file) {
    auto* job = new Job;
    job->file = file;
    {
        // Released before the task starts: a task run right here locks mutex_ itself and would
        // deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(job);
    }
    // Written as the frames go (here and now when no thread can be had).
    const TaskPool::Id task = pool_.startOrRun(TaskPool::Priority::AsFrames, [this, job, shot](const TaskPool::Stop&) {
        std::string error = save(shot, job->file);
        std::lock_guard<std::mutex> lock(mutex_);
        job->error = std::move(error);
        job->done = true;
    });
    std::lock_guard<std::mutex> lock(mutex_);
    job->task = task;
}

void ShotWriter::poll(Log& log) {
    std::vector<Job*> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if ((*it)->done) {
                finished.push_back(*it);
                it = jobs_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Job* j : finished) {
        // done is set inside the task, which may not have returned yet when its Job is taken out.
        pool_.wait(j->task);
        if (j->error.empty())
            log.info("screenshot saved: " + j->file);
        else
            log.error("Screenshot could not be written: " + j->file + " (" + j->error + ")");
        delete j;
    }
}

void ShotWriter::join() { pool_.waitAll(); }

void ShotWriter::finish(Log& log) {
    join();
    poll(log);
}

int ShotWriter::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const Job* j : jobs_) n += !j->done;
    return n;
}

}  // namespace sv

#include "platform/sdl/shot_writer.h"

#include <SDL_image.h>

#include <cstdio>
#include <system_error>

#include "platform/core/log.h"

#ifndef SV_THREADS
#define SV_THREADS 1
#endif

namespace sv {

ShotWriter::~ShotWriter() {
    for (Job* j : jobs_) {
        if (j->thread.joinable()) j->thread.join();
        delete j;
    }
}

std::string ShotWriter::save(SDL_Surface* shot, const std::string& file) {
    const std::string tmp = file + ".part";
    std::string error;
    if (IMG_SavePNG(shot, tmp.c_str()) != 0)
        error = SDL_GetError();
    else if (std::rename(tmp.c_str(), file.c_str()) != 0)
        error = "cannot rename the finished file";
    if (!error.empty()) std::remove(tmp.c_str());
    SDL_FreeSurface(shot);
    return error;
}

void ShotWriter::write(SDL_Surface* shot, const std::string& file) {
    auto* job = new Job;
    job->file = file;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(job);
    }
#if SV_THREADS
    try {
        job->thread = std::thread([this, job, shot] {
            std::string error = save(shot, job->file);
            std::lock_guard<std::mutex> lock(mutex_);
            job->error = std::move(error);
            job->done = true;
        });
        return;
    } catch (const std::system_error&) {
        // No thread to be had: written here and now.
    }
#endif
    job->error = save(shot, file);
    job->done = true;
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
        if (j->thread.joinable()) j->thread.join();
        if (j->error.empty())
            log.info("screenshot saved: " + j->file);
        else
            log.error("Screenshot could not be written: " + j->file + " (" + j->error + ")");
        delete j;
    }
}

void ShotWriter::join() {
    std::vector<Job*> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all = jobs_;
    }
    for (Job* j : all)
        if (j->thread.joinable()) j->thread.join();
}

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

#pragma once
// Pictures made on helper threads while frames go on. A scene shows only some
// of its pictures at first; the rest (looks switched to later, templates that
// are cloned, hidden panels) and the pictures of a scene the player is about
// to enter are rasterised (or read back from the disk cache) here, at a lower
// priority than the frame loop, into surfaces the renderer's thread turns into
// textures when it has time. A frame that needs one of them before it is done
// takes it: a job nobody has started is done on the asking thread at once, a
// running one is waited for, so a picture is never drawn half made; but when
// the helper on it is not being run (every core busy elsewhere: helpers give
// way), the asking thread makes it itself and the helper's copy is dropped.
//
// The made pictures waiting to become textures are bounded in bytes: helpers
// start a job only while what is made and being made stays within the bound
// (one picture at a time when it alone is larger), so the memory they hold
// never runs far ahead of the frames turning their pictures into textures.
//
// The helpers are TaskPool tasks that give way to the frame loop and are let
// go at the end (they hold only the shared state). Builds without threads have
// no helpers: jobs wait in the queue until a frame takes them or `runQueued`
// does them on the caller.
#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/task_pool.h"
#include "platform/media/row_bands.h"

namespace sv {

class PictureCache;

// One picture to make, and once made, what came of it.
struct PictureJob {
    uint64_t key = 0;  // the video back end's own name for it (one job per key)
    int id = -1;
    bool particle = false;
    int w = 0, h = 0;
    std::shared_ptr<const std::string> svg;  // the picture's text (shared: a helper may outlive its owner)
    std::string svgFile;  // else the SVG file the maker reads itself (neither: a bitmap, loaded by the owner)
    float scale = 1;      // the renderer's scale, for the disk key of an SVG file read by the maker
    uint64_t diskKey = 0;
    int preview = 1;                 // > 1: when it is not on disk, make it this many times smaller for now
    bool isPreview = false;          // what was made is that smaller stand-in
    SDL_Surface* surface = nullptr;  // the made picture, owned by whoever holds the job
    bool opaque = false;
    bool fromDisk = false;
    std::string error;
    Uint64 ticks = 0;  // performance counter ticks it took
    // > 0: the made picture is then scaled to fitW x fitH exactly as the software
    // renderer copies it (a large picture composed off the frame), with its row bands.
    int fitW = 0, fitH = 0;
    RowBands bands;
};

// An SVG picture at w x h: read back from the disk cache when it was drawn
// before, else rasterised (and kept there). Safe on any thread.
SDL_Surface* makeSvgPicture(PictureCache* disk, uint64_t key, const std::string& svg, int w, int h, bool& opaque,
                            bool& fromDisk);
// Whether a surface has no see-through pixel (a backdrop is copied without blending).
bool surfaceOpaque(SDL_Surface* s);
// Makes a job's picture on this thread (a bitmap is left to the owner).
void makePicture(PictureCache* disk, PictureJob& job);

// Keeps SDL's shared descriptions of the pixel formats our pictures use alive.
// SDL makes one description per format the first time a surface of it is made
// and shares it with every later surface; made on a helper while another thread
// reads a surface of the same format, the description's filling and those reads
// are ordered only by a lock inside SDL. Held by the thread that starts the
// helpers, before it starts them, every description is filled before any helper
// exists and stays the same one for as long as the holder lives.
class PixelFormatHold {
public:
    PixelFormatHold();
    ~PixelFormatHold();
    PixelFormatHold(const PixelFormatHold&) = delete;
    PixelFormatHold& operator=(const PixelFormatHold&) = delete;

private:
    std::vector<SDL_PixelFormat*> held_;
};

class PictureJobs {
public:
    // `helpers` threads (none without thread support or when 0); `disk` may be null;
    // `keptBytes`: what the helpers' made and making pictures may hold at once.
    PictureJobs(int helpers, std::shared_ptr<PictureCache> disk, size_t keptBytes = SIZE_MAX);
    PictureJobs(const PictureJobs&) = delete;
    PictureJobs& operator=(const PictureJobs&) = delete;
    // Drops what is queued and made, and lets the helpers go without waiting
    // for them: a picture being made is thrown away when it is done, so
    // closing the game never waits for pictures nobody will see.
    ~PictureJobs();

    // Whether helper threads make the jobs (else only takers and runQueued do).
    bool threaded() const { return helpers_ > 0; }
    // Jobs are added, claimed, taken and retained from one thread (the renderer's).
    // Queues a job unless one of its key is already known; false when it was.
    // `first`: ahead of those queued (a picture the frames already show in a makeshift form).
    bool add(const PictureJob& job, bool first = false);
    // Whether a job of this key is queued, being made or made and not yet taken.
    bool has(uint64_t key) const;
    // What a caller that needs a job's picture soon gets of it.
    enum class Claim { Unknown, Given, Made, Making };
    // Given: it was only queued and is handed back to be made by the caller;
    // Made: `out` is the made job; Making: a helper is on it (take it later).
    Claim claim(uint64_t key, PictureJob& out);
    // The job of this key, made: done here when nobody started it, waited for
    // when a helper is on it (and done here after all once that helper lags).
    // False (and nothing waited for) for an unknown key.
    bool take(uint64_t key, PictureJob& out);
    // A made job not yet taken, oldest first; false when none is made yet.
    bool takeMade(PictureJob& out);
    // Forgets queued and made jobs whose key `keep` turns down (made pictures
    // are freed); jobs being made are kept.
    template <class Keep>
    void retain(Keep&& keep) {
        std::vector<SDL_Surface*> freed;
        {
            std::lock_guard<std::mutex> lock(st_->mutex);
            std::erase_if(st_->queue, [&](uint64_t k) { return !keep(k) && st_->forget(k, freed); });
            std::erase_if(st_->made, [&](uint64_t k) { return !keep(k) && st_->forget(k, freed); });
        }
        st_->wake.notify_all();
        for (SDL_Surface* s : freed) SDL_FreeSurface(s);
    }
    // Makes queued jobs on this thread until none is left or `ms` have passed (at least one).
    void runQueued(double ms);
    // Waits until nothing is queued or being made (tests, screenshots).
    void finish();
    // Waits until the helpers are making nothing and may start nothing more (tests).
    void settle();
    // While paused the helpers start no job (those running finish; takers still make theirs).
    void pause(bool on);
    // Bytes of the made pictures not yet taken.
    size_t madeBytes() const;
    // Jobs queued, being made or made and not yet taken.
    size_t pending() const;

private:
    enum class State { Queued, Making, Made };
    struct Slot {
        PictureJob job;  // while Making: what it is made from (the helper works on a copy)
        State state = State::Queued;
        uint64_t serial = 0;  // tells a later job of the same key from this one
        ThreadClock maker;    // while Making: the helper's
    };
    // What the helpers share with the owner; the last of them to go frees it.
    struct Shared {
        PixelFormatHold formats;  // made before the helpers start
        std::shared_ptr<PictureCache> disk;
        std::mutex mutex;
        std::condition_variable wake;    // helpers: a job was queued, or stop
        std::condition_variable signal;  // takers: a job was made
        std::deque<uint64_t> queue;      // keys in the order they are made
        std::deque<uint64_t> made;       // keys made, not yet taken, in the order made
        std::unordered_map<uint64_t, Slot> slots;
        int making = 0;
        uint64_t serials = 0;
        bool stop = false;
        bool paused = false;
        size_t keptBytes = SIZE_MAX;
        size_t madeBytes = 0;    // made pictures not yet taken
        size_t makingBytes = 0;  // what those being made are expected to take
        // Whether a helper may start the front of the queue (not paused, within `keptBytes`).
        bool roomForNext() const;
        // Takes a made slot's picture off the count (caller holds the lock).
        void untake(const Slot& slot);
        // Removes a known key's slot (caller holds the lock); true when it was there.
        bool forget(uint64_t key, std::vector<SDL_Surface*>& freed);
        // Makes the queued slot of `key` on this thread (caller holds `lock`, let go meanwhile).
        void makeHere(uint64_t key, std::unique_lock<std::mutex>& lock);
    };
    static void work(std::shared_ptr<Shared> st);

    std::shared_ptr<Shared> st_;
    int helpers_ = 0;
    TaskPool pool_;  // the helpers, let go at the end
};

// What a job's picture is expected to take before it is made.
size_t expectedBytes(const PictureJob& job);
// What a made surface takes (0 for none).
size_t surfaceBytes(const SDL_Surface* s);

}  // namespace sv

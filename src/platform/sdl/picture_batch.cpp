#include "platform/sdl/picture_batch.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/media/picture_cache.h"

namespace sv {

namespace {

// Bounds the bytes of pictures made and not yet turned into textures while a
// scene is prepared: the threads making them wait for room, so surfaces never
// pile up beside the textures the frame's thread makes of them.
class MadeBytes {
public:
    explicit MadeBytes(size_t limit) : limit_(limit) {}
    // Waits until `bytes` fit (at once when nothing is held), then holds them.
    void enter(size_t bytes) {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return fits(bytes); });
        held_ += bytes;
    }
    // Holds `bytes` when they fit now; false (nothing held) when they do not.
    bool tryEnter(size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fits(bytes)) return false;
        held_ += bytes;
        return true;
    }
    // Holds `bytes` whether they fit or not (a picture that is already made).
    void hold(size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ += bytes;
    }
    // Lets go of `bytes` held.
    void leave(size_t bytes) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ -= std::min(bytes, held_);
        }
        room_.notify_all();
    }

private:
    bool fits(size_t bytes) const { return held_ == 0 || held_ + bytes <= limit_; }
    std::mutex mutex_;
    std::condition_variable room_;
    size_t limit_;
    size_t held_ = 0;
};

}  // namespace

// What the batch's threads share with it; the last of them to go frees it.
struct PictureBatch::Shared {
    Shared(const std::vector<PictureJob>& jobs, size_t keptBytes)
        : inputs(jobs),
          made(jobs.size()),
          stage(new std::atomic<uint8_t>[jobs.size()]),
          clocked(new std::atomic<bool>[jobs.size()]),
          given(new std::atomic<bool>[jobs.size()]),
          clocks(jobs.size()),
          held(keptBytes) {}
    PixelFormatHold formats;  // made before the threads start (see PixelFormatHold)
    std::shared_ptr<PictureCache> disk;
    std::vector<PictureJob> inputs;  // what each is made from; never written once threads run
    std::vector<PictureJob> made;    // written once, by whoever finishes it first
    // Per picture: 0 nobody started it, 1 being made, 2 made (or made already: not this batch's).
    std::unique_ptr<std::atomic<uint8_t>[]> stage;
    std::unique_ptr<std::atomic<bool>[]> clocked;  // its thread's clock is set
    std::unique_ptr<std::atomic<bool>[]> given;    // somebody gave it (the others drop theirs)
    std::vector<ThreadClock> clocks;               // the thread that started it
    std::atomic<size_t> next{0}, madeCount{0};
    MadeBytes held;
};

PictureBatch::PictureBatch(const std::vector<PictureJob>& jobs, const std::vector<uint8_t>& made,
                           std::shared_ptr<PictureCache> disk, size_t keptBytes)
    : st_(std::make_shared<Shared>(jobs, keptBytes)), copied_(jobs.size(), 0) {
    st_->disk = std::move(disk);
    for (size_t i = 0; i < jobs.size(); ++i) {
        st_->stage[i] = made[i] ? 2 : 0;
        st_->clocked[i] = false;
        st_->given[i] = made[i] != 0;
        // Made already: this batch only holds its bytes until it is a texture.
        if (made[i]) st_->held.hold(surfaceBytes(jobs[i].surface));
        if (made[i]) st_->inputs[i].surface = nullptr;
    }
}

PictureBatch::~PictureBatch() {
    st_->next.store(st_->inputs.size());  // threads still looking start nothing more
    for (size_t i = 0; i < st_->inputs.size(); ++i)
        if (st_->stage[i].load(std::memory_order_acquire) == 2 && st_->made[i].surface)
            SDL_FreeSurface(st_->made[i].surface);
}

size_t PictureBatch::start(size_t threads) {
    size_t started = 0;
    for (; started < threads; ++started) {
        auto st = st_;
        if (!pool_.start(
                TaskPool::Priority::AsFrames, [st](const TaskPool::Stop&) { work(st); }, TaskPool::Ending::LetGo))
            break;
    }
    return started;
}

void PictureBatch::work(const std::shared_ptr<Shared>& st) {
    for (size_t i; (i = st->next.fetch_add(1)) < st->inputs.size();) {
        if (st->stage[i].load(std::memory_order_acquire) != 0) continue;
        const size_t bytes = expectedBytes(st->inputs[i]);
        st->held.enter(bytes);
        uint8_t nobody = 0;
        if (!st->stage[i].compare_exchange_strong(nobody, 1)) {
            st->held.leave(bytes);  // the frame's thread took it meanwhile
            continue;
        }
        st->clocks[i] = ThreadClock::here();
        st->clocked[i].store(true, std::memory_order_release);
        make(*st, i);
    }
}

void PictureBatch::make(Shared& st, size_t i) {
    PictureJob job = st.inputs[i];
    makePicture(st.disk.get(), job);
    bool first = false;
    if (st.given[i].compare_exchange_strong(first, true)) {
        st.held.hold(surfaceBytes(job.surface));
        st.made[i] = std::move(job);
        st.madeCount.fetch_add(1);
        st.stage[i].store(2, std::memory_order_release);
    } else if (job.surface) {
        SDL_FreeSurface(job.surface);  // the other copy was first
    }
    st.held.leave(expectedBytes(st.inputs[i]));
}

bool PictureBatch::ready(size_t i) const { return st_->stage[i].load(std::memory_order_acquire) == 2; }

void PictureBatch::take(size_t i, PictureJob& out) {
    out = std::move(st_->made[i]);
    st_->made[i] = PictureJob{};
}

void PictureBatch::turned(size_t bytes) { st_->held.leave(bytes); }

bool PictureBatch::makeOne(bool always) {
    Shared& st = *st_;
    const size_t n = st.inputs.size();
    // The next picture nobody started.
    for (; cursor_ < n; ++cursor_) {
        if (st.stage[cursor_].load(std::memory_order_acquire) != 0) continue;
        const size_t bytes = expectedBytes(st.inputs[cursor_]);
        if (always)
            st.held.hold(bytes);
        else if (!st.held.tryEnter(bytes))
            break;  // no room now: the made ones are to become textures first
        uint8_t nobody = 0;
        if (st.stage[cursor_].compare_exchange_strong(nobody, 1)) {
            make(st, cursor_++);
            return true;
        }
        st.held.leave(bytes);  // a thread took it meanwhile
    }
    // One a thread started but the system is not running: made here as well.
    for (size_t i = 0; i < n; ++i) {
        if (copied_[i] || st.stage[i].load(std::memory_order_acquire) != 1 ||
            !st.clocked[i].load(std::memory_order_acquire) || !st.clocks[i].lagging())
            continue;
        copied_[i] = 1;
        st.held.hold(expectedBytes(st.inputs[i]));
        make(st, i);
        return true;
    }
    return false;
}

size_t PictureBatch::madeCount() const { return st_->madeCount.load(); }

}  // namespace sv

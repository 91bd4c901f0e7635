#include "platform/sdl/picture_jobs.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "platform/media/picture_cache.h"

namespace sv {

namespace {

SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h) {
    if (svg.empty()) return nullptr;
    // The stream reads the string's own bytes without copying them, so `svg` must outlive the
    // load. The loader leaves the stream open, hence the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

}  // namespace

// The entry of `key` read back from the disk cache; nullptr for a miss (or a damaged entry).
static SDL_Surface* loadSvgPicture(PictureCache* disk, uint64_t key, bool& opaque) {
    if (!disk) return nullptr;
    SDL_Surface* s = nullptr;
    // Read straight into a new surface (32-bit rows are packed).
    auto into = [&](const PictureCache::Entry& e) -> uint32_t* {
        s = SDL_CreateRGBSurfaceWithFormat(0, e.w, e.h, 32, e.format);
        // The cache fills the pixels as one run of w * 4 byte rows, so a surface with padded rows
        // is refused by returning null.
        if (s && s->pitch != e.w * 4) {
            SDL_FreeSurface(s);
            s = nullptr;
        }
        opaque = e.opaque;
        return s ? static_cast<uint32_t*>(s->pixels) : nullptr;
    };
    if (disk->load(key, into)) return s;
    if (s) SDL_FreeSurface(s);  // a damaged entry
    return nullptr;
}

// A disk hit brings its opacity along and skips the pixel scan. A fresh picture is scanned first,
// because the opacity is stored with it. The caller owns the surface; null means the text could
// not be drawn.
SDL_Surface* makeSvgPicture(PictureCache* disk, uint64_t key, const std::string& svg, int w, int h, bool& opaque,
                            bool& fromDisk) {
    SDL_Surface* s = loadSvgPicture(disk, key, opaque);
    fromDisk = s != nullptr;
    if (s) return s;
    s = rasteriseSvg(svg, w, h);
    if (!s) return nullptr;
    opaque = surfaceOpaque(s);
    // The store gets a bare pointer and a size, no pitch, so only packed four-byte rows that can
    // be read without locking are kept. Other surfaces are still returned, just not cached.
    if (disk && s->format->BytesPerPixel == 4 && s->pitch == s->w * 4 && !SDL_MUSTLOCK(s))
        disk->store(key, {s->w, s->h, s->format->format, opaque}, static_cast<const uint32_t*>(s->pixels));
    return s;
}

bool surfaceOpaque(SDL_Surface* s) {
    // False also covers surfaces that were not examined: no alpha mask, another pixel size, or a
    // failed lock.
    if (s->format->BytesPerPixel != 4 || !s->format->Amask || SDL_LockSurface(s) != 0) return false;
    bool all = true;
    for (int y = 0; y < s->h && all; ++y) {
        // Rows are found by pitch, since they may be longer than the visible width.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                all = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return all;
}

PixelFormatHold::PixelFormatHold() {
    // The rasteriser's byte order, and the renderer's (textures, composing, the disk cache).
    for (Uint32 f : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888})
        if (SDL_PixelFormat* format = SDL_AllocFormat(f)) held_.push_back(format);
}

PixelFormatHold::~PixelFormatHold() {
    for (SDL_PixelFormat* format : held_) SDL_FreeFormat(format);
}

// The job's picture scaled to its fit size as the software renderer's scaled copy into
// a composing texture makes it: stretched linearly, each channel on its own, and in the
// texture's format. The renderer converts a picture in the rasteriser's byte order
// before stretching it; swapping red and blue afterwards gives the same pixels, and
// stretching first leaves the smaller picture to convert, in place.
static void fitPicture(PictureJob& job) {
    SDL_Surface* src = job.surface;
    const bool swap = src->format->format == SDL_PIXELFORMAT_ABGR8888;
    if (src->w == job.fitW && src->h == job.fitH) {
        // Already at its size: the renderer copies it unscaled, only converting it.
        SDL_Surface* fit = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(src);
        job.surface = fit && fit->pitch == job.fitW * 4 ? fit : nullptr;
        if (job.surface)
            job.bands = rowBandsOf(static_cast<const unsigned*>(fit->pixels), job.fitW, job.fitH, job.fitW);
        else if (fit)
            SDL_FreeSurface(fit);
        if (!job.surface) job.error = SDL_GetError();
        return;
    }
    SDL_Surface* from = src->format->format == SDL_PIXELFORMAT_ARGB8888 || swap
                            ? src
                            : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* fit =
        from ? SDL_CreateRGBSurfaceWithFormat(0, job.fitW, job.fitH, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    // The stretch wants both in one format: it writes the fit's pixels through a view in the source's.
    SDL_Surface* into =
        fit && fit->pitch == job.fitW * 4
            ? SDL_CreateRGBSurfaceWithFormatFrom(fit->pixels, job.fitW, job.fitH, 32, fit->pitch, from->format->format)
            : nullptr;
    const bool ok = into && SDL_SoftStretchLinear(from, nullptr, into, nullptr) == 0;
    if (into) SDL_FreeSurface(into);  // the view only: the pixels are the fit's
    auto* px = ok ? static_cast<Uint32*>(fit->pixels) : nullptr;
    if (ok && swap)
        for (size_t i = 0, n = size_t(job.fitW) * size_t(job.fitH); i < n; ++i)
            px[i] = (px[i] & 0xFF00FF00u) | ((px[i] & 0xFFu) << 16) | ((px[i] >> 16) & 0xFFu);
    if (ok) job.bands = rowBandsOf(px, job.fitW, job.fitH, job.fitW);
    if (from != src) SDL_FreeSurface(from);
    SDL_FreeSurface(src);
    if (!ok && fit) SDL_FreeSurface(fit);
    job.surface = ok ? fit : nullptr;
    if (!ok) job.error = SDL_GetError();
}

void makePicture(PictureCache* disk, PictureJob& job) {
    if (!job.svg && job.svgFile.empty()) return;
    const Uint64 t0 = SDL_GetPerformanceCounter();
    std::string own;
    if (!job.svg) {
        std::ifstream in(job.svgFile, std::ios::binary);
        own.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The key comes from the bytes just read, so it can only be set here and not when the job
        // was queued.
        job.diskKey = PictureCache::key(PictureCache::hash(own.data(), own.size()), job.w, job.h, job.scale);
    }
    const std::string& svg = job.svg ? *job.svg : own;
    // The whole picture on disk is preferred even for a preview. On a miss, 800 x 600 with preview
    // 4 is drawn at 200 x 150; a side of 3 would divide to 0 and is held at 1.
    if (job.preview > 1) {
        job.surface = loadSvgPicture(disk, job.diskKey, job.opaque);
        job.fromDisk = job.surface != nullptr;
        if (!job.surface) {
            // A stand-in, never kept on disk: the whole picture follows.
            job.surface = rasteriseSvg(svg, std::max(1, job.w / job.preview), std::max(1, job.h / job.preview));
            job.isPreview = job.surface != nullptr;
            if (job.surface) job.opaque = surfaceOpaque(job.surface);
        }
    }
    if (!job.surface) job.surface = makeSvgPicture(disk, job.diskKey, svg, job.w, job.h, job.opaque, job.fromDisk);
    if (!job.surface) job.error = svg.empty() ? "cannot be read" : IMG_GetError();
    if (job.surface && job.fitW > 0) fitPicture(job);
    job.ticks = SDL_GetPerformanceCounter() - t0;
}

// A stand-in counts as whole: it may be read back whole from the disk.
size_t expectedBytes(const PictureJob& job) { return size_t(std::max(job.w, 1)) * size_t(std::max(job.h, 1)) * 4; }

size_t surfaceBytes(const SDL_Surface* s) { return s ? size_t(s->pitch) * size_t(s->h) : 0; }

// --- The helpers ---------------------------------------------------------------------

PictureJobs::PictureJobs(int helpers, std::shared_ptr<PictureCache> disk, size_t keptBytes)
    : st_(std::make_shared<Shared>()) {
    st_->disk = std::move(disk);
    st_->keptBytes = keptBytes;
    // Helpers do work that is not needed yet: they give way to the frame loop
    // (and the sound) when both want the same core. When no more threads are
    // to be had, those started (or the takers) do it all.
    for (int i = 0; i < helpers; ++i) {
        auto st = st_;
        if (!pool_.start(
                TaskPool::Priority::GiveWay, [st](const TaskPool::Stop&) { work(st); }, TaskPool::Ending::LetGo))
            break;
        ++helpers_;
    }
}

PictureJobs::~PictureJobs() {
    std::vector<SDL_Surface*> freed;
    {
        std::lock_guard<std::mutex> lock(st_->mutex);
        st_->stop = true;
        // Slots being made are left alone: makeHere erases them and frees their pictures when it
        // sees `stop`. The other surfaces are collected here and freed after the lock is let go.
        for (auto& [key, slot] : st_->slots)
            if (slot.state != State::Making && slot.job.surface) freed.push_back(slot.job.surface);
        std::erase_if(st_->slots, [](const auto& kv) { return kv.second.state != State::Making; });
        st_->queue.clear();
        st_->made.clear();
    }
    st_->wake.notify_all();
    for (SDL_Surface* s : freed) SDL_FreeSurface(s);
}

void PictureJobs::work(std::shared_ptr<Shared> st) {
    std::unique_lock<std::mutex> lock(st->mutex);
    for (;;) {
        st->wake.wait(lock, [&] { return st->stop || (!st->queue.empty() && st->roomForNext()); });
        if (st->stop) return;
        st->makeHere(st->queue.front(), lock);
    }
}

void PictureJobs::Shared::makeHere(uint64_t key, std::unique_lock<std::mutex>& lock) {
    std::erase(queue, key);
    Slot& slot = slots.at(key);  // nodes stay put while others come and go
    slot.state = State::Making;
    slot.maker = ThreadClock::here();
    const uint64_t serial = slot.serial;
    ++making;
    const size_t expected = expectedBytes(slot.job);
    makingBytes += expected;
    PictureJob job = slot.job;
    lock.unlock();
    makePicture(disk.get(), job);
    lock.lock();
    --making;
    makingBytes -= expected;
    // A Making slot is only ever forgotten by a taker that made the picture itself
    // (this thread lagged); then, or when the owner is gone, nobody wants this one.
    auto mine = slots.find(key);
    if (stop || mine == slots.end() || mine->second.serial != serial) {
        if (stop && mine != slots.end() && mine->second.serial == serial) slots.erase(mine);
        if (job.surface) SDL_FreeSurface(job.surface);
        signal.notify_all();
        return;
    }
    Slot& done = mine->second;
    done.job = std::move(job);
    done.state = State::Made;
    madeBytes += surfaceBytes(done.job.surface);
    made.push_back(key);
    signal.notify_all();
}

bool PictureJobs::add(const PictureJob& job, bool first) {
    {
        std::lock_guard<std::mutex> lock(st_->mutex);
        if (!st_->slots.emplace(job.key, Slot{job, State::Queued, ++st_->serials, {}}).second) return false;
        if (first)
            st_->queue.push_front(job.key);
        else
            st_->queue.push_back(job.key);
    }
    st_->wake.notify_one();
    return true;
}

bool PictureJobs::has(uint64_t key) const {
    std::lock_guard<std::mutex> lock(st_->mutex);
    return st_->slots.count(key) != 0;
}

PictureJobs::Claim PictureJobs::claim(uint64_t key, PictureJob& out) {
    std::lock_guard<std::mutex> lock(st_->mutex);
    auto it = st_->slots.find(key);
    if (it == st_->slots.end()) return Claim::Unknown;
    if (it->second.state == State::Making) return Claim::Making;
    const bool made = it->second.state == State::Made;
    st_->untake(it->second);
    out = std::move(it->second.job);
    std::erase(made ? st_->made : st_->queue, key);
    st_->slots.erase(it);
    // Taking a job out may free room or bring a smaller picture to the front, so sleeping helpers
    // must look again.
    st_->wake.notify_all();
    return made ? Claim::Made : Claim::Given;
}

bool PictureJobs::take(uint64_t key, PictureJob& out) {
    Shared& st = *st_;
    std::unique_lock<std::mutex> lock(st.mutex);
    auto it = st.slots.find(key);
    if (it == st.slots.end()) return false;
    if (it->second.state == State::Queued) st.makeHere(key, lock);
    // Only this thread forgets slots, so the one taken stays while it is waited for.
    while (st.slots.at(key).state != State::Made) {
        if (Slot& making = st.slots.at(key); making.maker.lagging()) {
            // The system is not running the helper on it: made here, the helper's dropped.
            out = making.job;
            st.slots.erase(key);
            lock.unlock();
            makePicture(st.disk.get(), out);
            return true;
        }
        st.signal.wait_for(lock, std::chrono::milliseconds(1));
    }
    st.untake(st.slots.at(key));
    out = std::move(st.slots.at(key).job);
    std::erase(st.made, key);
    st.slots.erase(key);
    st.wake.notify_all();
    return true;
}

bool PictureJobs::takeMade(PictureJob& out) {
    std::lock_guard<std::mutex> lock(st_->mutex);
    if (st_->made.empty()) return false;
    const uint64_t key = st_->made.front();
    st_->made.pop_front();
    st_->untake(st_->slots.at(key));
    out = std::move(st_->slots.at(key).job);
    st_->slots.erase(key);
    st_->wake.notify_all();
    return true;
}

// Leaves the key in `queue` or `made`, since the caller is erasing from that deque as it walks it.
// Surfaces are only collected, to be freed outside the lock.
bool PictureJobs::Shared::forget(uint64_t key, std::vector<SDL_Surface*>& freed) {
    auto it = slots.find(key);
    if (it == slots.end()) return false;
    untake(it->second);
    if (it->second.job.surface) freed.push_back(it->second.job.surface);
    slots.erase(it);
    return true;
}

void PictureJobs::runQueued(double ms) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    std::unique_lock<std::mutex> lock(st_->mutex);
    do {
        if (st_->queue.empty()) return;
        // Time is checked between jobs, never within one: with 5 ms allowed and jobs of 3 ms, two
        // are made and 6 ms pass.
        st_->makeHere(st_->queue.front(), lock);
    } while (double(SDL_GetPerformanceCounter() - start) * 1e3 / freq < ms);
}

void PictureJobs::finish() {
    Shared& st = *st_;
    std::unique_lock<std::mutex> lock(st.mutex);
    while (!st.queue.empty()) st.makeHere(st.queue.front(), lock);
    st.signal.wait(lock, [&] { return st.making == 0; });
}

void PictureJobs::settle() {
    // Without helpers nobody would work off the queue, and the wait might never end.
    if (helpers_ == 0) return;
    Shared& st = *st_;
    std::unique_lock<std::mutex> lock(st.mutex);
    st.signal.wait(lock, [&] { return st.making == 0 && (st.queue.empty() || !st.roomForNext()); });
}

size_t PictureJobs::madeBytes() const {
    std::lock_guard<std::mutex> lock(st_->mutex);
    return st_->madeBytes;
}

void PictureJobs::pause(bool on) {
    bool resumed = false;
    {
        std::lock_guard<std::mutex> lock(st_->mutex);
        resumed = st_->paused && !on;
        st_->paused = on;
    }
    // Asked every frame: the helpers are woken only when they may start again.
    if (resumed) st_->wake.notify_all();
}

bool PictureJobs::Shared::roomForNext() const {
    if (paused) return false;
    const size_t held = madeBytes + makingBytes;
    // Needs the lock and a queue that is not empty. With a bound of 10,000,000 and 6,000,000 held,
    // a 1000 x 1000 picture (4,000,000) just fits.
    return held == 0 || held + expectedBytes(slots.at(queue.front()).job) <= keptBytes;
}

void PictureJobs::Shared::untake(const Slot& slot) {
    // Queued slots were never counted. Must run before the slot is erased, while its surface still
    // has the size that was added.
    if (slot.state == State::Made) madeBytes -= surfaceBytes(slot.job.surface);
}

size_t PictureJobs::pending() const {
    std::lock_guard<std::mutex> lock(st_->mutex);
    return st_->slots.size();
}

}  // namespace sv

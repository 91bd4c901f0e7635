#include "platform/sdl/scene_preparer.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>

#include "platform/core/task_pool.h"
#include "platform/media/picture_cache.h"
#include "platform/sdl/picture_batch.h"
#include "platform/sdl/picture_steps.h"
#include "platform/sdl/sdl_window.h"

namespace sv {

namespace {

constexpr size_t kPrepareBytes = TextureStore::kCacheBytes / 2;
constexpr size_t kPrepareEntries = TextureStore::kCacheEntries / 2;
constexpr int kPrepareThreads = 6;  // threads besides the caller
// A picture this large that is not on disk yet is first drawn from a stand-in
// this many times smaller, so a first start shows its first frame sooner.
constexpr int kPreviewPixels = 40000;
constexpr int kPreviewDivisor = 4;
constexpr double kAdoptMillis = 2.0;  // a frame's time for turning pictures made ahead into textures
// How often a load shows its loading screen again between its steps: half a frame's
// budget, so a step of up to as much again still keeps every gap within one frame.
constexpr Uint64 kLoadingPaceMs = 8;
// How long a load behind the loading screen waits for its large pictures composed aside;
// past it they are drawn as they are until the helpers are done.
constexpr Uint64 kComposeWaitMs = 3000;

}  // namespace

ScenePreparer::ScenePreparer(SdlWindow& window, TextureStore& store, ShowLoading showLoading)
    : window_(window), store_(store), showLoading_(std::move(showLoading)) {
    if (window.renderer() && window.software()) composer_ = std::make_unique<LayerComposer>(window.renderer());
    composedSources_.reserve(16);
}

ScenePreparer::~ScenePreparer() {
    later_.reset();  // its pictures are SDL surfaces
    for (auto& [k, j] : deferred_)
        if (j.surface) SDL_FreeSurface(j.surface);
}

void ScenePreparer::frameDrawn(const Engine& engine) {
    if (composer_ && store_.frame() % 60 == 0) composer_->forgetUnused(store_.frame());
    loadingShown_ = engine.isLoading();
    loadingFrame_ = engine.frameCount();
}

void ScenePreparer::beginComposingAhead(Engine& engine) {
    composingAhead_ = true;
    shownAt_ = 0;
    keepShowing_ = [this, &engine] {
        if (SDL_GetTicks64() - shownAt_ < kLoadingPaceMs) return;
        showLoading_(engine, 1.0f);
        shownAt_ = SDL_GetTicks64();
    };
}

void ScenePreparer::endComposingAhead(Engine& engine, const std::function<bool(SDL_Texture*)>& drawnAsIs) {
    composingAhead_ = false;
    waitComposed(engine);
    keepShowing_ = nullptr;
    dropComposedSources(drawnAsIs);
}

void ScenePreparer::beforeFrame(Engine& engine) {
    if (later_) adoptMade(engine, kAdoptMillis);
}

const LayerComposer::Composed* ScenePreparer::composed(Engine& engine, int id, const SpriteInfo& info, int step, int w,
                                                       int h) {
    const LayerComposer::Composed* found = composer_->find(id, w, h, store_.frame());
    if (!found && LayerComposer::wanted(w, h) && (composingAhead_ || composer_->ripe(id, w, h, store_.frame()))) {
        // Never from a stand-in: the whole picture is composed once it is made.
        const uint64_t key = cacheKey(id, step);
        // Where there are helpers, one composes it from the picture's pixels while the
        // frames draw the picture as it is; else this thread composes it with the renderer.
        const bool aside = later_ && composeAside_ && info.svg;
        if (aside && !previews_.count(key)) composeAside(engine, id, step, key, w, h);
        SDL_Texture* source = aside ? nullptr : pictureAt(engine, id, step);
        if (source && !previews_.count(key)) {
            if (keepShowing_) keepShowing_();
            found = composingAhead_ ? composer_->compose(id, source, w, h, store_.frame(), true, keepShowing_)
                                    : composer_->compose(id, source, w, h, store_.frame());
            if (found) composedSources_.push_back({key, source});
            if (found) store_.noteMade();
            if (found && !composingAhead_) ++composedInFrames_;
        }
    }
    return found;
}

SDL_Texture* ScenePreparer::tinted(int id, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return composer_ ? composer_->tinted(id, w, h, r, g, b, a, store_.frame()) : nullptr;
}

SDL_Texture* ScenePreparer::picture(Engine& engine, int id, float pw, float ph, bool* opaque) {
    if (id < 0 || id >= engine.assets().count()) return nullptr;
    return pictureAt(engine, id, sizeStep(engine.assets().info(id), pw, ph), opaque);
}

bool ScenePreparer::madeAtItsPixels(const SpriteInfo& info, float pw, float ph, bool upright) const {
    return upright && composer_ && info.svg && (pw >= 256 || ph >= 256) &&
           LayerComposer::wanted(int(std::lround(pw)), int(std::lround(ph)));
}

int ScenePreparer::spriteStep(const SpriteInfo& info, int id, float pw, float ph, bool upright) const {
    const int step = sizeStep(info, pw, ph);
    if (!madeAtItsPixels(info, pw, ph, upright)) return step;
    const int w = int(std::lround(pw)), h = int(std::lround(ph));
    // Only one prepared (or on its way): a size met for the first time in a frame (a
    // sprite that grows) is drawn from its size step, never rasterised at every size.
    // Drawn plainly (the benchmarks' reference), the picture is always made at its pixels.
    const uint64_t key = cacheKey(id, exactStep(w, h));
    return plain_ || store_.has(key) || (later_ && later_->has(key)) ? exactStep(w, h) : step;
}

SDL_Texture* ScenePreparer::pictureAt(Engine& engine, int id, int bucket, bool* opaque) {
    const SpriteInfo& info = engine.assets().info(id);
    if (store_.failed(id)) return nullptr;
    const uint64_t key = cacheKey(id, bucket);
    if (SDL_Texture* held = store_.find(key, opaque)) return held;
    if (PictureJob ahead; later_ && later_->take(key, ahead)) {
        // Being made ahead: needed now, so finished (or waited for) here.
        SDL_Texture* t = finishJob(engine, ahead);
        if (opaque) *opaque = ahead.opaque;
        return t;
    }
    int w = 0, h = 0;
    if (info.svg) stepPixels(info, bucket, w, h);
    bool solid = false;
    SDL_Texture* t = store_.rasterise(engine, id, w, h, &solid);
    if (!t) return nullptr;
    if (opaque) *opaque = solid;
    return store_.store(key, t, solid);
}

SDL_Texture* ScenePreparer::particlePicture(Engine& engine, int id, SDL_Texture* fallback) {
    if (id < 0 || id >= engine.assets().count()) return fallback;
    if (const TextureStore::Tex* held = store_.particle(id)) return held->tex ? held->tex : fallback;
    if (PictureJob ahead; later_ && later_->take(particleKey(id), ahead)) {
        SDL_Texture* t = finishJob(engine, ahead);
        if (!t) store_.setParticle(id, nullptr, 0, 0);
        return t ? t : fallback;
    }
    int w = 0, h = 0;
    particlePixels(engine.assets().info(id), w, h);
    SDL_Texture* t = store_.failed(id) ? nullptr : store_.rasterise(engine, id, w, h);
    store_.setParticle(id, t, w, h);
    return t ? t : fallback;
}

PictureJobs* ScenePreparer::laterJobs(Engine& engine) {
    if (!laterChecked_) {
        laterChecked_ = true;
        store_.diskCache(engine);
        later_ = std::make_unique<PictureJobs>(TaskPool::helpers(kPrepareThreads), store_.disk(), kAheadBytes);
        if (!later_->threaded()) later_.reset();  // one thread: everything is made while preparing
    }
    return later_.get();
}

bool ScenePreparer::jobFor(Engine& engine, int id, int step, bool particle, bool ownText, PictureJob& job) {
    const SpriteInfo& info = engine.assets().info(id);
    job = PictureJob{};
    job.id = id;
    job.particle = particle;
    if (particle) {
        job.key = particleKey(id);
        if (store_.particle(id)) return false;
        particlePixels(info, job.w, job.h);
    } else {
        job.key = cacheKey(id, step);
        if (store_.has(job.key) || deferred_.count(job.key)) return false;
        job.w = int(info.width);
        job.h = int(info.height);
        if (info.svg) stepPixels(info, step, job.w, job.h);
    }
    if (!info.svg) return true;
    if (ownText) {
        // Read, hashed and made on a helper, so asking costs this thread nothing.
        job.svgFile = info.file;
        job.scale = store_.renderScale();
    } else {
        job.svg = store_.svgText(info, id);
        job.diskKey = store_.diskKey(info, id, job.w, job.h);
    }
    return true;
}

void ScenePreparer::chooseJobs(Engine& engine, bool loading) {
    Assets& assets = engine.assets();
    PictureJobs* later = laterJobs(engine);
    seen_.clear();
    wantedKeys_.clear();
    jobs_.clear();
    laterJobs_.clear();
    plan_.clear();
    size_t bytes = 0, chosen = 0;
    // What the first frame shows first, then the rest, within the bounds.
    for (bool now : {true, false})
        for (const Wanted& w : wanted_) {
            if (w.now != now) continue;
            if (int(chosen) >= kPreparePictures || chosen >= kPrepareEntries) return;
            if (store_.failed(w.id)) continue;
            const SpriteInfo& info = assets.info(w.id);
            const int step = w.particle ? 0
                             : w.exact  ? exactStep(int(std::lround(w.pw)), int(std::lround(w.ph)))
                                        : sizeStep(info, w.pw, w.ph);
            const uint64_t key = w.particle ? particleKey(w.id) : cacheKey(w.id, step);
            if (!seen_.insert(key).second) continue;
            int pw = 0, ph = 0;
            if (w.particle)
                particlePixels(info, pw, ph);
            else if (info.svg)
                stepPixels(info, step, pw, ph);
            else
                pw = int(info.width), ph = int(info.height);
            // A picture that does not fit what preparing may use is left to the frame that shows it.
            const size_t b = size_t(pw) * size_t(ph) * 4;
            if (bytes + b > kPrepareBytes) continue;
            bytes += b;
            ++chosen;
            wantedKeys_.insert(key);
            plan_.push_back({info.path, step, w.particle, now});
            PictureJob job;
            if (!jobFor(engine, w.id, step, w.particle, later && !now, job)) continue;
            // A large picture drawn for the first time shows a smaller stand-in while
            // it is made, unless a loading screen is up anyway.
            if (now && later && !loading && store_.disk() && info.svg && pw * ph >= kPreviewPixels)
                job.preview = kPreviewDivisor;
            (now || !later ? jobs_ : laterJobs_).push_back(std::move(job));
        }
}

void ScenePreparer::prepare(Engine& engine, bool loading) {
    Uint64 shownAt = 0;
    if (loading) {
        showLoading_(engine, 0.9f);
        shownAt = SDL_GetTicks64();
    }
    collectWanted(
        engine, window_.width(), window_.height(),
        [this](const SpriteInfo& info, float pw, float ph, bool upright) {
            return madeAtItsPixels(info, pw, ph, upright);
        },
        wanted_);
    chooseJobs(engine, loading);
    prepared_ = int(jobs_.size() + laterJobs_.size());
    keepPlan(engine);
    // Pictures started for another scene than this one or the one asked for next are let go.
    if (askedScene_ == engine.sceneName()) {
        askedScene_.clear();
        askedKeys_.clear();
    }
    // Pictures composed aside for the scene before are not waited for (one being made is taken when done).
    fitting_.clear();
    if (later_) retainAhead([this](uint64_t key) { return wantedKeys_.count(key) || askedKeys_.count(key); });
    // A scene shown at once (no loading screen) has its first frame to itself: what it
    // hides is made once that frame is shown, never beside it.
    if (later_) later_->pause(!loading);
    preparedAt_ = engine.frameCount();
    makeNow(engine, loading, shownAt);
    // The rest waits for the first frame to be shown, so its pictures never add to what that frame holds.
    if (!later_) laterJobs_.clear();
    finishDeferred(engine, loading);
}

void ScenePreparer::finishPreparing(Engine& engine, bool loading) {
    PictureCache* disk = store_.diskCache(engine);
    if (disk && loading && (!later_ || later_->pending() == 0)) disk->trim();
    store_.reportDisk(engine);
}

void ScenePreparer::makeNow(Engine& engine, bool loading, Uint64 shownAt) {
    if (jobs_.empty()) return;
    // Those already started ahead are taken from the helpers.
    jobFrom_.assign(jobs_.size(), 0);
    if (later_)
        for (size_t i = 0; i < jobs_.size(); ++i) {
            if (auto d = deferred_.find(jobs_[i].key); d != deferred_.end()) {
                jobs_[i] = std::move(d->second);
                deferred_.erase(d);
                jobFrom_[i] = 1;
                continue;
            }
            PictureJob ahead;
            const PictureJobs::Claim c = later_->claim(jobs_[i].key, ahead);
            if (c == PictureJobs::Claim::Made) jobs_[i] = std::move(ahead);
            jobFrom_[i] = c == PictureJobs::Claim::Made ? 1 : c == PictureJobs::Claim::Making ? 2 : 0;
        }
    // Rasterising touches no renderer, so helper threads do it; this thread
    // turns finished pictures into textures in the order chosen and keeps the
    // loading screen moving. The made pictures waiting to become textures are
    // bounded; those made ahead are held already, and ready at once: turning them
    // into textures frees the room the others may be waiting for.
    store_.diskCache(engine);
    PictureBatch batch(jobs_, jobFrom_, store_.disk(), kAheadBytes);
    size_t ahead = 0;
    for (uint8_t from : jobFrom_) ahead += from != 0;
    auto done = [&] { return ahead + batch.madeCount(); };
    const size_t helpers = std::min<size_t>(size_t(TaskPool::helpers(kPrepareThreads)), jobs_.size());
    // Never waited for: a thread the system does not run holds nothing up (see PictureBatch).
    const size_t started = batch.start(helpers);
    // Made pictures are turned into textures as they come, so few wait as surfaces at once.
    jobTurned_.assign(jobs_.size(), 0);
    size_t turned = 0;
    auto finishReady = [&] {
        size_t before = turned;
        for (size_t i = 0; i < jobs_.size(); ++i) {
            // Behind a loading screen, a frame's time is up for it even with more made.
            if (loading && turned > before && SDL_GetTicks64() - shownAt >= kLoadingPaceMs) break;
            if (jobTurned_[i] || !batch.ready(i)) continue;
            if (jobFrom_[i] == 0) batch.take(i, jobs_[i]);
            if (jobFrom_[i] == 2) later_->take(jobs_[i].key, jobs_[i]);
            const size_t bytes = jobFrom_[i] == 2 ? 0 : surfaceBytes(jobs_[i].surface);
            if (loading && largeJob(jobs_[i]) && SDL_GetTicks64() - shownAt >= 1) {
                showLoading_(engine, 0.9f + 0.1f * float(turned) / float(jobs_.size()));
                shownAt = SDL_GetTicks64();
            }
            finishJob(engine, jobs_[i]);
            batch.turned(bytes);
            jobTurned_[i] = 1;
            ++turned;
        }
        return turned > before;
    };
    auto tick = [&] {
        if (loading && SDL_GetTicks64() - shownAt >= kLoadingPaceMs) {
            showLoading_(engine, 0.9f + 0.1f * float(done()) / float(jobs_.size()));
            shownAt = SDL_GetTicks64();
        }
    };
    if (started == 0) {
        // One thread: a picture at a time between loading frames.
        do {
            finishReady();
            tick();
        } while (batch.makeOne(true));
    } else {
        // Behind a loading screen this thread only keeps it moving; else it
        // makes pictures too, one at a time, between turning the made ones into
        // textures, and those of threads the system is not running.
        while (turned < jobs_.size()) {
            const bool some = finishReady();
            tick();
            if (turned >= jobs_.size()) break;
            if (!(loading ? false : batch.makeOne(false)) && !some) SDL_Delay(1);
        }
    }
    finishReady();
    jobs_.clear();
}

template <class Keep>
void ScenePreparer::retainAhead(Keep&& keep) {
    later_->retain(keep);
    // A stand-in stays in the cache only while its whole picture is on its way: once that
    // is let go, the next scene that shows the picture makes it whole.
    for (auto it = previews_.begin(); it != previews_.end();) {
        if (later_->has(*it)) {
            ++it;
            continue;
        }
        store_.forget(*it);
        it = previews_.erase(it);
    }
}

void ScenePreparer::releaseLater() {
    if (!later_) return;
    later_->pause(false);
    for (PictureJob& j : laterJobs_)
        if (j.particle ? !store_.particle(j.id) : !store_.has(j.key)) later_->add(j);
    laterJobs_.clear();
}

void ScenePreparer::finishAhead(Engine& engine) {
    if (!later_) return;
    releaseLater();
    later_->finish();
    adoptMade(engine, 1e9);
}

void ScenePreparer::adoptMade(Engine& engine, double ms) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    PictureJob j;
    // While the loading screen counts down over the world, a large picture for the scene
    // to come waits as it is: its texture (milliseconds to make) is made behind the loading
    // screen alone, while the scene is prepared.
    const bool counting = loadingShown_ && engine.isLoading();
    while (later_->takeMade(j)) {
        if (counting && j.fitW == 0 && !j.particle && j.surface && largeJob(j)) {
            PictureJob& kept = deferred_[j.key];
            if (kept.surface) SDL_FreeSurface(kept.surface);  // made twice: the later one is kept
            kept = std::move(j);
            j = PictureJob{};
            continue;
        }
        finishJob(engine, j);
        if (double(SDL_GetPerformanceCounter() - start) * 1e3 / freq >= ms) break;
    }
}

void ScenePreparer::finishDeferred(Engine& engine, bool loading) {
    for (auto& [key, j] : deferred_) {
        if (loading) showLoading_(engine, 1.0f);
        finishJob(engine, j);
    }
    deferred_.clear();
}

void ScenePreparer::composeAside(Engine& engine, int id, int step, uint64_t key, int w, int h) {
    const uint64_t fit = fitKey(id, w, h);
    if (fitting_.count(fit) || unfit_.count(fit)) return;
    const SpriteInfo& info = engine.assets().info(id);
    PictureJob job;
    job.key = fit;
    job.id = id;
    stepPixels(info, step, job.w, job.h);
    job.svgFile = info.file;  // read (or its pixels read back from disk) on the helper
    job.scale = store_.renderScale();
    job.fitW = w;
    job.fitH = h;
    // Ahead of the pictures made for later: the frames draw this one the slow way until then.
    if (later_->add(job, true)) fitting_[fit] = key;
}

void ScenePreparer::adoptComposed(PictureJob& j) {
    uint64_t key = 0;
    if (auto it = fitting_.find(j.key); it != fitting_.end()) {
        key = it->second;
        fitting_.erase(it);
    }
    SDL_Texture* t = j.surface && composer_ ? surfaceTexture(window_.renderer(), j.surface) : nullptr;
    if (j.surface && !t) SDL_FreeSurface(j.surface);
    j.surface = nullptr;
    if (!t) {
        unfit_.insert(j.key);
        return;
    }
    SDL_Texture* source = key ? store_.peek(key) : nullptr;
    composer_->adopt(j.id, t, source, j.fitW, j.fitH, j.bands, store_.frame());
    store_.noteMade();
    // Its picture is let go after the next frame drawn (unless a flipped copy draws it).
    if (source) composedSources_.push_back({key, source});
    ++composedAside_;
}

void ScenePreparer::waitComposed(Engine& engine) {
    if (!later_) return;
    const Uint64 start = SDL_GetTicks64();
    PictureJob j;
    while (!fitting_.empty() && SDL_GetTicks64() - start < kComposeWaitMs) {
        if (later_->takeMade(j)) {
            if (largeJob(j) && SDL_GetTicks64() - shownAt_ >= 1) {
                showLoading_(engine, 1.0f);
                shownAt_ = SDL_GetTicks64();
            }
            finishJob(engine, j);
        } else {
            SDL_Delay(1);
        }
        keepShowing_();
    }
}

SDL_Texture* ScenePreparer::finishJob(Engine& engine, PictureJob& j) {
    if (j.fitW > 0) {
        adoptComposed(j);
        return nullptr;
    }
    SDL_Surface* surf = j.surface;
    const bool svg = j.svg || !j.svgFile.empty();
    if (!svg) surf = IMG_Load(engine.assets().info(j.id).file.c_str());  // the rare bitmap
    if (!svg && surf) j.opaque = surfaceOpaque(surf);
    store_.countMade(j.fromDisk, j.isPreview, j.ticks);
    SDL_Texture* t = store_.finishPicture(engine, j.id, surf, surf ? "" : (svg ? j.error.c_str() : IMG_GetError()));
    j.surface = nullptr;
    if (!t) return nullptr;
    if (j.isPreview && later_) {
        // The stand-in is drawn until the whole picture, made next, takes its place.
        PictureJob whole = j;
        whole.svg = nullptr;
        whole.svgFile = engine.assets().info(j.id).file;
        whole.scale = store_.renderScale();
        whole.preview = 1;
        whole.isPreview = false;
        whole.fromDisk = false;
        if (later_->add(whole, true)) previews_.insert(j.key);
    } else if (auto it = previews_.find(j.key); it != previews_.end()) {
        previews_.erase(it);
        store_.forget(j.key);
    }
    if (j.particle) {
        store_.setParticle(j.id, t, j.w, j.h);
        return t;
    }
    if (SDL_Texture* held = store_.peek(j.key)) {
        // Made twice (drawn before the helpers were done): keep the first.
        SDL_DestroyTexture(t);
        return held;
    }
    return store_.store(j.key, t, j.opaque);
}

std::string ScenePreparer::planName(const std::string& scene) const {
    return "plan " + scene + " " + std::to_string(window_.width()) + "x" + std::to_string(window_.height());
}

const std::vector<ScenePreparer::PlanItem>* ScenePreparer::planOf(Engine& engine, const std::string& scene) {
    const std::string name = planName(scene);
    if (auto it = plans_.find(name); it != plans_.end()) return &it->second;
    PictureCache* disk = store_.diskCache(engine);
    if (!disk) return nullptr;
    // A note is a hint written by an earlier start: every line is checked and
    // those that do not name a picture of the game are passed over.
    std::istringstream in(disk->loadNote(name));
    std::vector<PlanItem> plan;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        PlanItem item;
        int particle = 0, now = 0;
        if (!(ls >> item.step >> particle >> now >> item.path)) continue;
        if ((item.step < -100 || item.step > 100) &&
            (!isExact(item.step) || item.step > exactStep(kExactMax, kExactMax)))
            continue;
        if (item.path.find("..") != std::string::npos || item.path.front() == '/') continue;
        if (engine.assets().spriteId(item.path) < 0) continue;
        item.particle = particle != 0;
        item.now = now != 0;
        plan.push_back(std::move(item));
    }
    return &plans_.emplace(name, std::move(plan)).first->second;
}

void ScenePreparer::keepPlan(Engine& engine) {
    const std::string name = planName(engine.sceneName());
    const std::vector<PlanItem>* known = planOf(engine, engine.sceneName());
    auto same = [](const PlanItem& a, const PlanItem& b) {
        return a.path == b.path && a.step == b.step && a.particle == b.particle && a.now == b.now;
    };
    if (known && std::equal(known->begin(), known->end(), plan_.begin(), plan_.end(), same)) return;
    std::string text;
    for (const PlanItem& p : plan_)
        text += std::to_string(p.step) + (p.particle ? " 1 " : " 0 ") + (p.now ? "1 " : "0 ") + p.path + "\n";
    plans_[name] = plan_;
    if (PictureCache* disk = store_.diskCache(engine)) disk->storeNote(name, text);
}

void ScenePreparer::sceneAsked(Engine& engine, const std::string& scene) {
    if (!window_.renderer() || !prepareOn_) return;
    PictureJobs* later = laterJobs(engine);
    if (!later) return;
    if (scene != askedScene_) {
        // A newer ask: what was started for the one before is let go.
        askedScene_ = scene;
        askedKeys_.clear();
        retainAhead([this](uint64_t key) { return wantedKeys_.count(key) || fitting_.count(key); });
    }
    const std::vector<PlanItem>* plan = planOf(engine, scene);
    if (!plan) return;
    PictureJob job;
    for (const PlanItem& p : *plan) {
        const int id = engine.assets().spriteId(p.path);
        if (id < 0 || store_.failed(id)) continue;
        const uint64_t key = p.particle ? particleKey(id) : cacheKey(id, p.step);
        askedKeys_.insert(key);
        if (!later->has(key) && jobFor(engine, id, p.step, p.particle, true, job)) later->add(job);
    }
}

void ScenePreparer::frameNotDrawn(Engine& engine) {
    if (!later_) return;
    // Frames after the scene's first go on making (and taking in) what it hides, drawn or not.
    if (engine.frameCount() > preparedAt_ + 1) releaseLater();
    adoptMade(engine, kAdoptMillis);
}

}  // namespace sv

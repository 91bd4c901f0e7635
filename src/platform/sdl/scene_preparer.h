#pragma once
// The scene preparer of the video back end: what a scene is about to show,
// and making it before it is needed. Once a scene has started, the pictures
// its first frame shows are made before that frame (on a load's own threads,
// while this thread keeps the loading screen moving and turns finished
// pictures into textures), the rest on the helpers of PictureJobs while frames
// go on; a scene about to be entered has its pictures started there as soon
// as it is asked for, from the plan kept of it the last time (also on disk).
// A large picture not on disk yet is first shown from a smaller stand-in.
// The work is bounded, so a scene with many pictures loads in fair time and
// the cache keeps room for what the frames themselves ask for.
//
// On the software renderer, large upright pictures are composed at their drawn
// size (LayerComposer), on a helper from the picture's pixels where there are
// helpers ("composing aside"), else with the renderer. This is the only owner
// of the PictureJobs and of the LayerComposer; the frame drawer asks it for
// every picture it draws.
//
// Threads: the calls are the frame's thread's; the helpers (TaskPool tasks
// giving way, let go at the end) and a load's threads (TaskPool tasks as the
// frames, waited for before the load goes on) only make surfaces.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdl/layer_composer.h"
#include "platform/sdl/picture_jobs.h"
#include "platform/sdl/scene_wants.h"
#include "platform/sdl/texture_store.h"

namespace sv {

class SdlWindow;

class ScenePreparer {
public:
    // Shows the loading screen on its own at this progress (between the steps of a load).
    using ShowLoading = std::function<void(Engine& engine, float progress)>;
    // What preparing a scene may rasterise: a number of pictures, and at most half
    // the cache, so the textures the frames themselves add never push the prepared
    // ones out before they are shown.
    static constexpr int kPreparePictures = 250;
    // What the pictures made ahead may hold before the frames turn them into
    // textures: the helpers wait rather than pile up surfaces beside the textures.
    static constexpr size_t kAheadBytes = size_t(4) << 20;

    ScenePreparer(SdlWindow& window, TextureStore& store, ShowLoading showLoading);
    ~ScenePreparer();
    ScenePreparer(const ScenePreparer&) = delete;
    ScenePreparer& operator=(const ScenePreparer&) = delete;

    // --- Pictures for the frames ---
    // The picture of a sprite at about this pixel size.
    SDL_Texture* picture(Engine& engine, int id, float pw, float ph, bool* opaque = nullptr);
    // The picture of a sprite at this size step (or whole-pixel size, see exactStep).
    SDL_Texture* pictureAt(Engine& engine, int id, int step, bool* opaque = nullptr);
    // The one texture of a particle picture (`fallback` when it has none).
    SDL_Texture* particlePicture(Engine& engine, int id, SDL_Texture* fallback);
    // The step a sprite drawn at (pw, ph) is drawn from: its whole pixels when a large
    // upright one was prepared at them, else its size step.
    int spriteStep(const SpriteInfo& info, int id, float pw, float ph, bool upright) const;
    // Whether a sprite drawn at (pw, ph) is a large upright one (a backdrop tile), made at the whole pixels it covers.
    bool madeAtItsPixels(const SpriteInfo& info, float pw, float ph, bool upright) const;
    // Whether large upright pictures are drawn composed (software renderer, not drawn plainly).
    bool composes() const { return composer_ && !plain_; }
    // The composed picture of sprite `id` (size step `step`) at w x h, composed now or
    // asked for aside when it is ripe; nullptr while it is drawn as it is.
    const LayerComposer::Composed* composed(Engine& engine, int id, const SpriteInfo& info, int step, int w, int h);
    // That composed picture with a steady tint taken in (LayerComposer::tinted), or nullptr.
    SDL_Texture* tinted(int id, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    // Forgets the pictures composed this frame that no sprite drew as they are
    // (`drawnAsIs(texture)`: whether a sprite of the frame drew that texture uncomposed).
    template <class DrawnAsIs>
    void dropComposedSources(DrawnAsIs&& drawnAsIs) {
        for (const auto& [key, tex] : composedSources_) {
            if (!drawnAsIs(tex) && store_.peek(key) == tex) store_.forget(key);
        }
        composedSources_.clear();
    }
    // After a drawn frame: the loading screen's state, and composed pictures not drawn for a while forgotten.
    void frameDrawn(const Engine& engine);

    // --- Preparing ---
    // Whether a load is behind the loading screen (the last frame showed it).
    bool behindLoadingScreen(const Engine& engine) const {
        return loadingShown_ && engine.frameCount() <= loadingFrame_ + 1;
    }
    // The scene just built: chooses its pictures and makes those of its first frame
    // (`loading`: behind the loading screen, kept moving).
    void prepare(Engine& engine, bool loading);
    // The end of a preparation, once large pictures were composed ahead.
    void finishPreparing(Engine& engine, bool loading);
    // Placing sprites while preparing: large pictures are composed at once, the loading screen kept moving.
    void beginComposingAhead(Engine& engine);
    // And waits for those composed aside (within a bound); `drawnAsIs` as for dropComposedSources.
    void endComposingAhead(Engine& engine, const std::function<bool(SDL_Texture*)>& drawnAsIs);
    // A change to this scene was asked for: its pictures are started from its plan.
    void sceneAsked(Engine& engine, const std::string& scene);
    // Before a frame is drawn: pictures the helpers made turned into textures, for a while.
    void beforeFrame(Engine& engine);
    // A logic frame not drawn: what is made for later frames goes on.
    void frameNotDrawn(Engine& engine);
    // Hands the scene's pictures not in its first frame to the helpers (once that frame is shown).
    void releaseLater();
    // Waits for every picture being made ahead and turns them all into textures.
    void finishAhead(Engine& engine);

    // --- Switches and counts (tests and benchmarks) ---
    void setPrepare(bool on) { prepareOn_ = on; }
    bool prepareOn() const { return prepareOn_; }
    void setPlain(bool on) { plain_ = on; }
    bool plain() const { return plain_; }
    void setComposeAside(bool on) { composeAside_ = on; }
    int preparedCount() const { return prepared_; }
    void clearPrepared() { prepared_ = 0; }
    void waitAhead() {
        releaseLater();
        if (later_) later_->finish();
    }
    size_t aheadCount() const { return later_ ? later_->pending() : 0; }
    void settleAhead() {
        if (later_) later_->settle();
    }
    size_t aheadBytes() const { return later_ ? later_->madeBytes() : 0; }
    size_t standInCount() const { return previews_.size(); }
    long composedInFrames() const { return composedInFrames_; }
    long composedAside() const { return composedAside_; }
    // Whether the helpers are still on a picture a frame shows in a makeshift form.
    bool showsStandIns() const { return !previews_.empty(); }
    // Whether the helpers hold a job of this key (queued, being made or made).
    bool ahead(uint64_t key) const { return later_ && later_->has(key); }

private:
    struct PlanItem {
        std::string path;
        int step = 0;
        bool particle = false, now = false;
    };
    // The helpers that make pictures while frames go on (none without threads).
    PictureJobs* laterJobs(Engine& engine);
    // Chooses the pictures to make for the scene just built, into jobs_ (first frame) and laterJobs_.
    void chooseJobs(Engine& engine, bool loading);
    // Makes jobs_ now, on a load's threads and this one, keeping a loading screen moving.
    void makeNow(Engine& engine, bool loading, Uint64 shownAt);
    // A job for a picture at a size step (particle: its one texture); false when none is needed.
    bool jobFor(Engine& engine, int id, int step, bool particle, bool ownText, PictureJob& job);
    // Lets go of the helpers' jobs that `keep` turns down, and of the stand-ins whose whole picture went with them.
    template <class Keep>
    void retainAhead(Keep&& keep);
    // Turns pictures the helpers made into textures, for up to `ms` (at least one).
    void adoptMade(Engine& engine, double ms);
    // Turns the large pictures kept back during a loading screen's countdown into textures.
    void finishDeferred(Engine& engine, bool loading);
    // Asks a helper to compose the picture of `key` (sprite `id`, size step `step`) at w x h.
    void composeAside(Engine& engine, int id, int step, uint64_t key, int w, int h);
    // Takes a picture a helper composed into the composer.
    void adoptComposed(PictureJob& j);
    // Waits for the pictures being composed aside (a loading screen kept moving), within a bound.
    void waitComposed(Engine& engine);
    // Turns a prepared picture into its texture (and caches it), on the renderer's thread.
    SDL_Texture* finishJob(Engine& engine, PictureJob& j);
    // The plan of a scene at this window size: memory, else the disk cache's note.
    const std::vector<PlanItem>* planOf(Engine& engine, const std::string& scene);
    // Keeps the plan of the scene just prepared (on disk when it changed).
    void keepPlan(Engine& engine);
    std::string planName(const std::string& scene) const;

    PixelFormatHold formats_;  // held before this preparer starts any helper
    SdlWindow& window_;
    TextureStore& store_;
    ShowLoading showLoading_;
    std::unique_ptr<LayerComposer> composer_;  // large pictures composed at their drawn size (software)
    std::vector<std::pair<uint64_t, SDL_Texture*>> composedSources_;  // pictures composed this frame, dropped after it
    bool plain_ = false;           // draw every visible picture whole and on its own (the benchmark's reference)
    bool composingAhead_ = false;  // placing sprites while preparing: large pictures composed at once
    long composedInFrames_ = 0;    // large pictures composed while a frame was drawn
    long composedAside_ = 0;       // large pictures composed on a helper
    bool composeAside_ = true;     // helpers compose large pictures (where there are helpers)
    std::unordered_map<uint64_t, uint64_t> fitting_;  // pictures being composed aside: their job, their picture's key
    std::unordered_set<uint64_t> unfit_;              // jobs that could not be composed aside (drawn as they are)
    std::unordered_map<uint64_t, PictureJob> deferred_;  // large pictures made during a countdown, by key
    std::function<void()> keepShowing_;                  // shows the loading screen again between composing steps
    Uint64 shownAt_ = 0;                                 // when composing ahead last showed it
    // The last frame showed the loading screen (engine frame count then).
    bool loadingShown_ = false;
    uint64_t loadingFrame_ = 0;
    bool prepareOn_ = true;
    int prepared_ = 0;         // pictures the last prepare rasterised
    uint64_t preparedAt_ = 0;  // the engine's frame count when the last scene was prepared
    std::vector<Wanted> wanted_;
    std::vector<PictureJob> jobs_, laterJobs_;
    std::vector<uint8_t> jobFrom_;    // per job: 0 made now, 1 made ahead, 2 being made ahead
    std::vector<uint8_t> jobTurned_;  // per job: turned into a texture
    std::unordered_set<uint64_t> seen_, wantedKeys_;
    std::unique_ptr<PictureJobs> later_;
    bool laterChecked_ = false;
    std::unordered_set<uint64_t> previews_;   // cache keys holding a stand-in until the whole picture is made
    std::string askedScene_;                  // the scene asked for, not built yet
    std::unordered_set<uint64_t> askedKeys_;  // and the pictures started for it
    std::unordered_map<std::string, std::vector<PlanItem>> plans_;  // by scene name
    std::vector<PlanItem> plan_;                                    // the scene being prepared
};

}  // namespace sv

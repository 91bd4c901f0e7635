// The SDL video back end: the window (or an offscreen surface when headless),
// the sprites of the scene sorted into layers, particles, the widgets of the
// canvas and the loading screen.
//
// Pictures are SVGs rasterised at the size they are drawn on this display, so
// they stay sharp on any screen. Rasterising is slow, so each picture keeps a
// few textures in size steps of about 10% and is only drawn again when its
// drawn size leaves the step; the cache is capped and forgets the least
// recently used textures. Text is rendered once per label and text change and
// tinted when drawn, so colour changes cost nothing.
//
// Once a scene has started, the pictures it is about to show are rasterised
// ahead at the step they will be drawn at: the objects' own sprites, every
// look their animators can switch to, the templates that are cloned later
// (bosses, shots, coins) with their children, the rest of a sheet a picture
// belongs to and the sizes a scaling clip passes through. Without it the first
// level-up, boss or explosion stalls its frame while the picture is drawn.
// The work is bounded, so a scene with many pictures loads in fair time and
// the cache keeps room for what the frames themselves ask for.
//
// Rasterised pixels are also kept on disk (PictureCache), so a picture drawn
// once at a size is read back on every later start instead of drawn again.
// While a scene is prepared the work runs on helper threads and this thread
// only keeps the loading screen moving and turns finished pictures into
// textures, so no shown frame waits long; without threads it does the work
// itself between loading frames.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/task_pool.h"
#include "platform/media/picture_cache.h"
#include "platform/media/row_bands.h"
#include "platform/sdl/layer_composer.h"
#include "platform/sdl/particle_atlas.h"
#include "platform/sdl/picture_jobs.h"
#include "platform/sdl/render_probe.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/shot_writer.h"
#include "platform/sdl/window_identity.h"
#include "platform/store/game_files.h"
#include "platform/ui/ui.h"
#include "platform/ui/window_options.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sv {

namespace {

constexpr Uint8 kSky[3] = {0x7e, 0xc8, 0xf0};
constexpr Color kLoadingDim{0.06f, 0.05f, 0.12f, 0.82f};  // the loading screen's veil over the world
constexpr double kStepLog = 0.09531017980432493;          // ln(1.1): one size step
constexpr size_t kCacheBytes = size_t(192) << 20;
constexpr size_t kCacheEntries = 768;
// What preparing a scene may rasterise: a number of pictures, and at most half
// the cache, so the textures the frames themselves add never push the prepared
// ones out before they are shown.
constexpr int kPreparePictures = 250;
constexpr size_t kPrepareBytes = kCacheBytes / 2;
constexpr size_t kPrepareEntries = kCacheEntries / 2;
constexpr int kPrepareThreads = 6;  // threads besides the caller
// A picture this large that is not on disk yet is first drawn from a stand-in
// this many times smaller, so a first start shows its first frame sooner.
constexpr int kPreviewPixels = 40000;
constexpr int kPreviewDivisor = 4;
constexpr double kAdoptMillis = 2.0;  // a frame's time for turning pictures made ahead into textures
// What the pictures made ahead may hold before the frames turn them into
// textures: the helpers wait rather than pile up surfaces beside the textures.
constexpr size_t kAheadBytes = size_t(4) << 20;
// How often a load shows its loading screen again between its steps: half a frame's
// budget, so a step of up to as much again still keeps every gap within one frame.
constexpr Uint64 kLoadingPaceMs = 8;
// How long a load behind the loading screen waits for its large pictures composed aside;
// past it they are drawn as they are until the helpers are done.
constexpr Uint64 kComposeWaitMs = 3000;

struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    size_t bytes = 0;
    bool opaque = false;
};

struct TextEntry {
    ObjectRef owner;
    std::string text;
    int px = 0, wrap = 0, align = 0;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
};

// Particles change size all the time: one texture of a fixed size serves them all.
void particlePixels(const SpriteInfo& info, int& w, int& h) {
    float f = 128.0f / std::max(info.width, info.height);
    w = std::max(1, int(info.width * f));
    h = std::max(1, int(info.height * f));
}

// A picture a scene is about to show, at its drawn pixel size.
struct Wanted {
    int id;
    float pw, ph;
    bool particle;       // particles share one texture per picture
    bool now;            // shown by the scene's first frame
    bool exact = false;  // a large upright sprite: made at the whole pixels it covers
};

// The key a particle picture's one texture is prepared under (apart from every cacheKey).
uint64_t particleKey(int id) { return ~uint64_t(uint32_t(id)); }
// Whether a made picture is large enough that its texture takes a millisecond or more to make
// (the memory of a new texture is cleared first): a load shows its loading screen before it.
bool largeJob(const PictureJob& j) {
    const int w = j.fitW > 0 ? j.fitW : j.w, h = j.fitW > 0 ? j.fitH : j.h;
    return w * h >= 512 * 512;
}
// The job of a picture composed off the frame at w x h: bit 61, apart from the size steps'
// keys (below bit 48), the whole-pixel ones (bit 62) and the particles' (bit 63).
uint64_t fitKey(int id, int w, int h) {
    return (uint64_t(1) << 61) | (uint64_t(uint32_t(id) & 0x3FFFF) << 26) | (uint64_t(w & 0x1FFF) << 13) |
           uint64_t(h & 0x1FFF);
}

// The size step a picture drawn at (pw, ph) is rasterised at.
int sizeStep(const SpriteInfo& info, float pw, float ph) {
    if (!info.svg) return 0;
    float fx = pw / std::max(1.0f, info.width), fy = ph / std::max(1.0f, info.height);
    float f = std::clamp(std::max(fx, fy), 0.01f, 8.0f);
    double steps = std::log(double(f)) / kStepLog;
    // A picture stretched far along one axis (a growing beam) changes size
    // all the time: it is rasterised again only at doublings, never smaller
    // than drawn.
    float lo = std::max(1e-4f, std::min(fx, fy));
    return std::max(fx, fy) > 4 * lo ? 7 * int(std::ceil(steps / 7 - 1e-6)) : int(std::lround(steps));
}

// A large upright sprite on the software renderer is made at exactly the whole
// pixels it covers instead of at a size step: it is then copied unscaled (a
// scaled, blended copy of a backdrop costs three times as much) and composed
// as it is. Such a "step" carries the size itself, above every size step.
constexpr int kExactStep = 1 << 24;
constexpr int kExactMax = 4095;  // each side
int exactStep(int w, int h) { return kExactStep + (std::clamp(w, 1, kExactMax) << 12) + std::clamp(h, 1, kExactMax); }
bool isExact(int step) { return step >= kExactStep; }

uint64_t cacheKey(int id, int step) {
    if (isExact(step)) return (uint64_t(1) << 62) | (uint64_t(uint32_t(id)) << 24) | uint32_t(step - kExactStep);
    return (uint64_t(uint32_t(id)) << 16) | uint16_t(step + 1000);
}

// The pixel size of a step's texture.
void stepPixels(const SpriteInfo& info, int step, int& w, int& h) {
    if (isExact(step)) {
        w = ((step - kExactStep) >> 12) & kExactMax;
        h = (step - kExactStep) & kExactMax;
        return;
    }
    double f = std::exp(step * kStepLog);
    w = std::clamp(int(std::ceil(info.width * f)), 1, 2048);
    h = std::clamp(int(std::ceil(info.height * f)), 1, 2048);
}

// The pixel size a sprite renderer's picture is drawn at, for an object of this world scale.
// The rotation a sprite is drawn at: its own and its parents'.
float drawnRotation(const GameObject& o) {
    float rot = 0;
    for (const GameObject* p = &o; p; p = p->parent()) rot += p->transform().rotation;
    return rot;
}

// Whether a sprite turned by `rot` at this scale is drawn as it is: not turned, not mirrored.
bool drawnUpright(float rot, const SpriteRenderer& sr, const Vec3& scale) {
    return rot == 0 && sr.flipX == (scale.x < 0) && !(scale.y < 0);
}

void drawnSize(const Camera& cam, const SpriteInfo& info, const SpriteRenderer& sr, const Vec3& scale, float& pw,
               float& ph) {
    float uw = sr.size.x > 0 ? sr.size.x : info.width / 100.0f;
    float uh = sr.size.y > 0 ? sr.size.y : info.height / 100.0f;
    float ppu = cam.pixelsPerUnit();
    pw = uw * std::fabs(scale.x) * ppu;
    ph = uh * std::fabs(scale.y) * ppu;
}

// Where a sprite is drawn this frame.
struct SpritePlace {
    SDL_Texture* tex = nullptr;
    SDL_FRect dst{};
    double angle = 0;
    int flags = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Color color;
    float flash = 0;
    const LayerComposer::Composed* composed = nullptr;  // drawn from its composed picture at (x, y)
    int x = 0, y = 0;
};

struct DrawItem {
    int layer;
    float z;
    int order;
    int scene;
    GameObject* obj;
    bool particles;
    bool placed = false;
    SpritePlace at;
};

struct Recorded {
    SDL_Texture* tex;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    Uint8 r, g, b, a;
    SDL_BlendMode blend;
    SDL_Rect src;
    bool hasSrc;
};

Uint8 to8(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Texture* surfaceTexture(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Pictures, their textures and the renderer's scratch copies are large blocks:
// each comes straight from the system and goes back to it when freed. (Left to
// itself, glibc raises that threshold to the largest block freed so far, keeps
// later ones in its heaps, and memory freed once a scene's pictures are
// textures stays with the process.)
void largeBlocksFromTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// A white picture made by a function of the pixel (alpha only).
template <class F>
SDL_Texture* makeAlphaTexture(SDL_Renderer* r, int w, int h, F&& alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 a = to8(alpha(x, y));
            row[x] = (a << 24) | 0xFFFFFFu;
        }
    }
    return surfaceTexture(r, s);
}

class SdlVideo final : public VideoBackend {
public:
    SdlVideo(bool headless, int width, int height, bool fullscreen) : headless_(headless), fullscreen_(fullscreen) {
        largeBlocksFromTheSystem();
        if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        nameTheApplication();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error_ = std::string("SDL video: ") + SDL_GetError();
        } else {
            videoUp_ = true;
        }
        if (TTF_Init() == 0) ttfUp_ = true;
        if (headless || !videoUp_) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        } else {
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            window_ =
                SDL_CreateWindow("Stormvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
            if (window_) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
                if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
                SDL_SetWindowMinimumSize(window_, 480, 270);
                setWindowIcon(window_, GameFiles::locate().assets + "/ui/app_icon.svg");
            } else {
                error_ = std::string("SDL window: ") + SDL_GetError();
            }
        }
        if (renderer_) {
            SDL_RendererInfo ri;
            software_ = SDL_GetRendererInfo(renderer_, &ri) == 0 && (ri.flags & SDL_RENDERER_SOFTWARE) != 0;
            if (software_) composer_ = std::make_unique<LayerComposer>(renderer_);
            if (software_) atlas_ = std::make_unique<ParticleAtlas>(renderer_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            updateSize();
            white_ = makeAlphaTexture(renderer_, 4, 4, [](int, int) { return 1.0f; });
            dot_ = makeAlphaTexture(renderer_, 64, 64, [](int x, int y) {
                float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                return a * a;
            });
            round_ = makeAlphaTexture(renderer_, 2 * kCorner, 2 * kCorner, [](int x, int y) {
                float dx = std::max(0.0f, std::fabs(x + 0.5f - kCorner) - 0.0f);
                float dy = std::max(0.0f, std::fabs(y + 0.5f - kCorner) - 0.0f);
                float d = std::sqrt(dx * dx + dy * dy);
                return std::clamp(kCorner - d + 0.5f, 0.0f, 1.0f);
            });
        } else if (error_.empty()) {
            error_ = std::string("SDL renderer: ") + SDL_GetError();
        }
        if (videoUp_) SDL_StopTextInput();
        if (videoUp_) keysAndPads_ = std::make_unique<SdlInput>();
        items_.reserve(1024);
        occluders_.reserve(64);
        composedSources_.reserve(16);
        recorded_.reserve(4096);
    }

    ~SdlVideo() override {
        shots_.join();
        later_.reset();  // its pictures are SDL surfaces
        for (auto& [k, j] : deferred_)
            if (j.surface) SDL_FreeSurface(j.surface);
        for (auto& [k, t] : cache_) SDL_DestroyTexture(t.tex);
        for (auto& [k, t] : particleTex_)
            if (t.tex) SDL_DestroyTexture(t.tex);
        for (auto& [k, t] : text_) SDL_DestroyTexture(t.tex);
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        for (SDL_Texture* t : {white_, dot_, round_})
            if (t) SDL_DestroyTexture(t);
        composer_.reset();
        atlas_.reset();
        keysAndPads_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (ttfUp_) TTF_Quit();
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool pollEvents(Engine& engine, Input& input) override;
    void render(Engine& engine) override;
    void frameNotDrawn(Engine& engine) override;
    bool screenshot(Engine& engine, const std::string& file) override;
    bool screenshotInBackground(Engine& engine, const std::string& file) override;
    void finishScreenshots(Engine& engine) override { shots_.finish(engine.log()); }
    int screenshotsPending() override { return shots_.pending(); }
    int width() const override { return width_; }
    int height() const override { return height_; }
    // SDL falls back to drivers that draw nowhere when there is no display.
    bool hasWindow() const override {
        const char* driver = SDL_GetCurrentVideoDriver();
        bool visible = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
        return window_ && renderer_ && visible;
    }
    std::string failure() const override { return error_; }
    bool readPixels(std::vector<uint32_t>& argb, int& w, int& h) override {
        if (!renderer_) return false;
        argb.resize(size_t(width_) * size_t(height_));
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width_ * 4) != 0)
            return false;
        for (uint32_t& p : argb) p |= 0xFF000000u;
        w = width_;
        h = height_;
        return true;
    }
    void startTextInput() override {
        if (videoUp_) SDL_StartTextInput();
    }
    void stopTextInput() override {
        if (videoUp_) SDL_StopTextInput();
    }

    void prepareScene(Engine& engine) override;
    void sceneAsked(Engine& engine, const std::string& scene) override;
    void loadProgress(Engine& engine) override;

    // Benchmark and test hooks.
    void setRecording(bool on) { recording_ = on; }
    int recordedCount() const { return int(recorded_.size()); }
    void replay();
    void recordedQuads(std::vector<sdlprobe::Quad>& out) const;
    void setPlain(bool on) { plain_ = on; }
    void setPlainParticles(bool on) { plainParticles_ = on; }
    void setPrepare(bool on) { prepareOn_ = on; }
    int preparedCount() const { return prepared_; }
    void settle(Engine& engine) { finishAhead(engine); }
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
    void setComposeAside(bool on) { composeAside_ = on; }
    // The longest time between two shown frames (loading screens included) since the last call.
    double takeLongestGap() {
        const double ms = double(longestGap_) * 1e3 / double(SDL_GetPerformanceFrequency());
        longestGap_ = 0;
        lastPresent_ = 0;
        return ms;
    }
    uint64_t rasterisedCount() const { return rasterised_; }
    uint64_t fromDiskCount() const { return fromDisk_; }
    double rasterisedMillis() const { return double(rasteriseTicks_) * 1e3 / double(SDL_GetPerformanceFrequency()); }
    size_t cachedCount() const { return cache_.size() + particleTex_.size(); }
    bool holds(Engine& engine, int id, float pw, float ph) const {
        if (id < 0 || id >= engine.assets().count()) return false;
        const int exact = exactStep(int(std::lround(pw)), int(std::lround(ph)));
        return cache_.count(cacheKey(id, sizeStep(engine.assets().info(id), pw, ph))) ||
               cache_.count(cacheKey(id, exact));
    }

private:
    static constexpr int kCorner = 16;
    static constexpr int kRegular = 1 << 16;

    // Toggles fullscreen and remembers the choice.
    void toggleFullscreen(Engine& engine) {
        fullscreen_ = !fullscreen_;
        if (!window_) return;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        WindowOptions::rememberFullscreen(engine.settings(), fullscreen_);
    }
    // Notes the windowed size the player dragged the window to.
    void noteResize() {
        if (!window_ || headless_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
            return;
        SDL_GetWindowSize(window_, &pendingW_, &pendingH_);
        resizedAt_ = SDL_GetTicks();
    }
    // Writes a noted size once the window has kept it for half a second (or now, at the end).
    void rememberSize(Engine& engine, bool now) {
        if (pendingW_ <= 0 || (!now && SDL_GetTicks() - resizedAt_ < 500)) return;
        WindowOptions::rememberSize(engine.settings(), pendingW_, pendingH_);
        pendingW_ = pendingH_ = 0;
    }
    void updateSize() {
        int w = 0, h = 0;
        if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }
    void reportOnce(Engine& engine) {
        if (!error_.empty() && !errorLogged_) {
            engine.log().error(error_);
            errorLogged_ = true;
        }
    }
    void drawFrame(Engine& engine);
    // What is shown now, as an opaque surface (nullptr when it cannot be read).
    SDL_Surface* grab(Engine& engine);
    // Where a sprite is drawn this frame; false when it is not (off the screen, no picture).
    bool placeSprite(Engine& engine, GameObject& o, SpritePlace& at);
    // Forgets the pictures composed this frame that no sprite drew as they are.
    void dropComposedSources();
    // Composes the large pictures the scene's first frame shows, keeping the loading screen moving.
    void composeAhead(Engine& engine);
    // Draws a placed sprite, the `order`-th of the frame (later solid bands may hide rows of it).
    void drawPlaced(const SpritePlace& at, int order);
    // Fills the sky behind everything, leaving out the rows the backdrop covers.
    void clearSky();
    void drawParticles(Engine& engine, GameObject& o);
    void drawWidgets(Engine& engine);
    void drawFocusRing(Engine& engine, const Rect& rect);
    void drawWidget(Engine& engine, GameObject& o, const Rect& r);
    // The loading screen; over the world drawn this frame, or over a sky already dimmed.
    void drawLoading(Engine& engine, float progress, bool overWorld = true);
    // Shows the loading screen on its own while a scene's pictures are prepared.
    void showLoading(Engine& engine, float progress);
    // The pictures the current scene is about to show, into wanted_.
    void collectWanted(Engine& engine);

    // One textured quad, the only way anything reaches the renderer.
    void copy(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, const Color& c,
              SDL_BlendMode blend = SDL_BLENDMODE_BLEND, const SDL_Rect* src = nullptr) {
        if (!tex || c.a <= 0.002f || dst.w <= 0 || dst.h <= 0) return;
        Uint8 r = to8(c.r), g = to8(c.g), b = to8(c.b), a = to8(c.a);
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
        SDL_SetTextureBlendMode(tex, blend);
        SDL_FRect at = dst;
        if (angle == 0) {
            // Whole pixels with shared edges, so pictures that meet leave no seams or slivers.
            float x0 = std::round(dst.x), y0 = std::round(dst.y);
            at = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
            if (at.w <= 0 || at.h <= 0) return;
        }
        if (angle == 0 && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, tex, src, &at);
        else
            SDL_RenderCopyExF(renderer_, tex, src, &at, angle, nullptr, flip);
        if (recording_)
            recorded_.push_back({tex, at, angle, flip, r, g, b, a, blend, src ? *src : SDL_Rect{}, src != nullptr});
    }
    void fillRect(const SDL_FRect& dst, const Color& c) { copy(white_, dst, 0, SDL_FLIP_NONE, c); }
    // A blended fill of the whole canvas: the same pixels as a tinted copy of the white
    // picture, but the software renderer's fill is several times faster than a scaled copy.
    void veil(const Color& c) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, to8(c.r), to8(c.g), to8(c.b), to8(c.a));
        SDL_RenderFillRect(renderer_, nullptr);
    }
    void roundRect(const SDL_FRect& d, const Color& c, float radius);
    // A canvas rectangle (reference px, origin bottom left) in window pixels (origin top left).
    SDL_FRect toScreen(const Rect& r) const {
        float s = float(height_) / UiSystem::kRefHeight;
        return {r.x * s, float(height_) - (r.y + r.h) * s, r.w * s, r.h * s};
    }

    // The picture of a sprite at about this pixel size.
    SDL_Texture* picture(Engine& engine, int id, float pw, float ph, bool* opaque = nullptr);
    // The picture of a sprite at this size step (or whole-pixel size, see exactStep).
    SDL_Texture* pictureAt(Engine& engine, int id, int step, bool* opaque = nullptr);
    // The step a sprite drawn at (pw, ph) is drawn from: its whole pixels when a large
    // upright one was prepared at them, else its size step.
    int spriteStep(const SpriteInfo& info, int id, float pw, float ph, bool upright) const;
    // Whether a sprite drawn at (pw, ph) is a large upright one (a backdrop tile), made at the whole pixels it covers.
    bool madeAtItsPixels(const SpriteInfo& info, float pw, float ph, bool upright) const;
    SDL_Texture* particlePicture(Engine& engine, int id);
    SDL_Texture* rasterise(Engine& engine, int id, int w, int h, bool* opaque = nullptr);
    // The disk cache of rasterised pictures (none without a cache folder).
    PictureCache* diskCache(Engine& engine);
    // The disk cache key of an SVG picture at this pixel size.
    uint64_t diskKey(const SpriteInfo& info, int id, int w, int h);
    // One line when the disk cache could not be written to.
    void reportDisk(Engine& engine);
    // The text of an SVG picture, read once.
    const std::string& svgText(const SpriteInfo& info, int id);
    // The texture of a rasterised surface (which it frees); nullptr and one error line for none.
    SDL_Texture* finishPicture(Engine& engine, int id, SDL_Surface* s, const char* error);
    // Puts a picture's texture into the cache under its size step.
    SDL_Texture* store(uint64_t key, SDL_Texture* t, bool opaque);
    void trimCache();
    // Drops a picture's texture from the cache (its composed copy is drawn instead).
    void forget(uint64_t key);
    TTF_Font* font(Engine& engine, int px);
    // The texture of a text (cached per owner); w and h receive its size.
    SDL_Texture* textTexture(Engine& engine, uint64_t key, const GameObject* owner, const std::string& text, int px,
                             int wrap, TextAlign align, int& w, int& h);
    void drawText(Engine& engine, uint64_t key, const GameObject* owner, const std::string& text, int fontSize,
                  const Color& color, TextAlign align, const SDL_FRect& box, bool wrap, bool bold = true);

    bool headless_;
    bool videoUp_ = false, ttfUp_ = false;
    std::string error_;
    bool errorLogged_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* dot_ = nullptr;
    SDL_Texture* round_ = nullptr;
    int width_ = 1280, height_ = 720;
    bool fullscreen_ = false;
    std::unique_ptr<SdlInput> keysAndPads_;  // keys and gamepads through the bindings
    int pendingW_ = 0, pendingH_ = 0;        // a window size the player gave, not yet remembered
    Uint32 resizedAt_ = 0;                   // when it last changed (remembered once it settles)
    bool software_ = false;
    uint64_t frame_ = 0;

    std::unordered_map<uint64_t, Tex> cache_;
    size_t cacheBytes_ = 0;
    std::unordered_map<int, Tex> particleTex_;
    std::unordered_map<int, std::string> svgData_;  // file contents, read once per picture
    std::unordered_map<int, bool> failed_;
    std::unordered_map<uint64_t, TextEntry> text_;
    std::unordered_map<int, TTF_Font*> fonts_;
    bool fontFailed_ = false;
    std::vector<DrawItem> items_;
    std::vector<Occluder> occluders_;                                 // this frame's solid bands
    std::vector<std::pair<uint64_t, SDL_Texture*>> composedSources_;  // pictures composed this frame, dropped after it
    std::unique_ptr<LayerComposer> composer_;  // large pictures composed at their drawn size (software)
    std::unique_ptr<ParticleAtlas> atlas_;     // particles' looks drawn once per step of life (software)
    ParticleAtlas::Cells cellsWanted_;         // the cells one effect needs this frame
    std::vector<Recorded> recorded_;
    bool recording_ = false;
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
    bool plainParticles_ = false;                        // the same for the particles alone
    // The last frame showed the loading screen (engine frame count then).
    bool loadingShown_ = false;
    uint64_t loadingFrame_ = 0;
    bool prepareOn_ = true;
    int prepared_ = 0;                    // pictures the last prepareScene rasterised
    uint64_t preparedAt_ = 0;             // the engine's frame count when the last scene was prepared
    uint64_t rasterised_ = 0;             // every picture rasterised so far
    uint64_t fromDisk_ = 0;               // every picture read back from the disk cache
    std::shared_ptr<PictureCache> disk_;  // shared with the helpers of later_
    bool diskChecked_ = false, diskFailureLogged_ = false;
    std::unordered_map<int, uint64_t> svgHash_;  // content hash per picture
    Uint64 rasteriseTicks_ = 0;                  // and the time that took (performance counter)
    std::vector<Wanted> wanted_;
    // Preparing a scene: what its first frame shows is made before it (jobs_),
    // the rest on the helpers of later_ while frames go on; a scene about to be
    // entered has its pictures started there as soon as it is asked for, from
    // the plan kept of it the last time (plans_, also on disk).
    std::vector<PictureJob> jobs_, laterJobs_;
    Uint64 lastPresent_ = 0, longestGap_ = 0;  // performance counter: frames shown (benchmarks)
    std::vector<uint8_t> jobFrom_;             // per job: 0 made now, 1 made ahead, 2 being made ahead
    std::vector<uint8_t> jobTurned_;           // per job: turned into a texture
    std::unordered_set<uint64_t> seen_, wantedKeys_;
    std::unique_ptr<PictureJobs> later_;
    bool laterChecked_ = false;
    std::unordered_set<uint64_t> previews_;   // cache keys holding a stand-in until the whole picture is made
    std::string askedScene_;                  // the scene asked for, not built yet
    std::unordered_set<uint64_t> askedKeys_;  // and the pictures started for it
    struct PlanItem {
        std::string path;
        int step = 0;
        bool particle = false, now = false;
    };
    std::unordered_map<std::string, std::vector<PlanItem>> plans_;  // by scene name
    std::vector<PlanItem> plan_;                                    // the scene being prepared
    ShotWriter shots_;
    TaskPool tasks_;  // the disk cache's trim (let go)
    // Turns a prepared picture into its texture (and caches it), on the renderer's thread.
    SDL_Texture* finishJob(Engine& engine, PictureJob& j);
    // Asks a helper to compose the picture of `key` (sprite `id`, size step `step`) at w x h.
    void composeAside(Engine& engine, int id, int step, uint64_t key, int w, int h);
    // Takes a picture a helper composed into the composer.
    void adoptComposed(PictureJob& j);
    // Waits for the pictures being composed aside (a loading screen kept moving), within a bound.
    void waitComposed(Engine& engine);
    // Turns the large pictures kept back during a loading screen's countdown into textures.
    void finishDeferred(Engine& engine, bool loading);
    // The helpers that make pictures while frames go on (none without threads).
    PictureJobs* laterJobs(Engine& engine);
    // Hands the scene's pictures not in its first frame to the helpers (once that frame is shown).
    void releaseLater();
    // Chooses the pictures to make for the scene just built, into jobs_ (first frame) and laterJobs_.
    void chooseJobs(Engine& engine, bool loading);
    // Makes jobs_ now, on helpers and this thread, keeping a loading screen moving.
    void makeNow(Engine& engine, bool loading, Uint64 shownAt);
    void notePresented() {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (lastPresent_) longestGap_ = std::max(longestGap_, now - lastPresent_);
        lastPresent_ = now;
    }
    // Waits for every picture being made ahead and turns them all into textures.
    void finishAhead(Engine& engine);
    // Lets go of the helpers' jobs that `keep` turns down, and of the stand-ins whose whole picture went with them.
    template <class Keep>
    void retainAhead(Keep&& keep);
    // Turns pictures the helpers made into textures, for up to `ms` (at least one).
    void adoptMade(Engine& engine, double ms);
    // A job for a picture at a size step (particle: its one texture); false when none is needed.
    bool jobFor(Engine& engine, int id, int step, bool particle, bool ownText, PictureJob& job);
    // The plan of a scene at this window size: memory, else the disk cache's note.
    const std::vector<PlanItem>* planOf(Engine& engine, const std::string& scene);
    // Keeps the plan of the scene just prepared (on disk when it changed).
    void keepPlan(Engine& engine);
    std::string planName(const Engine& engine, const std::string& scene) const;
};

// --- Events --------------------------------------------------------------------------

bool SdlVideo::pollEvents(Engine& engine, Input& input) {
    reportOnce(engine);
    shots_.poll(engine.log());
    if (!videoUp_) return true;
    SDL_Event ev;
    bool open = true;
    int winW = width_, winH = height_;
    if (window_) SDL_GetWindowSize(window_, &winW, &winH);
    const float sx = winW > 0 ? float(width_) / float(winW) : 1.0f;
    const float sy = winH > 0 ? float(height_) / float(winH) : 1.0f;
    auto mousePos = [&](int x, int y) { return Vec2{float(x) * sx, float(height_) - float(y) * sy}; };
    auto buttonIndex = [](Uint8 b) {
        return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
    };
    const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
    // The gamepads are started after the first frame: a start shows its title sooner.
    if (keysAndPads_ && engine.frameCount() > 0) keysAndPads_->startPads();
    while (SDL_PollEvent(&ev)) {
        if (keysAndPads_ && keysAndPads_->handle(ev, engine, input, typing) && ev.type != SDL_KEYDOWN) continue;
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                rememberSize(engine, true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                input.focusLost = true;
                engine.audio().pauseAll(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine.audio().pauseAll(false);
                break;
            case SDL_WINDOWEVENT:
                // A hidden browser tab counts as the app going to the background.
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    ev.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    input.focusLost = true;
                    engine.audio().pauseAll(true);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN) {
                    engine.audio().pauseAll(false);
                } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    updateSize();
                    noteResize();
                }
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = ev.key.keysym.sym;
                bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                    input.keyDown[int(Key::Back)] = true;
                else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && alt) {
                    if (!ev.key.repeat) toggleFullscreen(engine);
                } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                    input.keyDown[int(Key::Enter)] = true;
                else if (k == SDLK_BACKSPACE)
                    input.keyDown[int(Key::Backspace)] = true;
                else if (k == SDLK_F11) {
                    input.keyDown[int(Key::F11)] = true;
                    if (!ev.key.repeat) toggleFullscreen(engine);
                } else if (k == SDLK_F12) {
                    input.keyDown[int(Key::F12)] = true;
                    if (!ev.key.repeat) {
                        std::string dir = engine.options().pictureDir.empty() ? "." : engine.options().pictureDir;
                        char stamp[32];
                        std::time_t now = std::time(nullptr);
                        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
                        std::string file = dir + "/stormvane-" + stamp + ".png";
                        screenshotInBackground(engine, file);  // logged once written
                    }
                } else if (k == SDLK_LEFT)
                    input.keyDown[int(Key::Left)] = true;
                else if (k == SDLK_RIGHT)
                    input.keyDown[int(Key::Right)] = true;
                else if (k == SDLK_UP)
                    input.keyDown[int(Key::Up)] = true;
                else if (k == SDLK_DOWN)
                    input.keyDown[int(Key::Down)] = true;
                else if (k == SDLK_SPACE)
                    input.keyDown[int(Key::Space)] = true;
                break;
            }
            case SDL_TEXTINPUT:
                input.textTyped += ev.text.text;
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) input.mousePosition = mousePos(ev.motion.x, ev.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                int b = buttonIndex(ev.button.button);
                if (b < 0) break;
                input.mousePosition = mousePos(ev.button.x, ev.button.y);
                bool downNow = ev.type == SDL_MOUSEBUTTONDOWN;
                if (downNow) input.lastDevice = Device::Pointer;
                (downNow ? input.mouseDown : input.mouseUp)[b] = true;
                input.mouseHeld[b] = downNow;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int id = int(ev.tfinger.fingerId & 0x7fffffff);
                Vec2 p{ev.tfinger.x * float(width_), (1.0f - ev.tfinger.y) * float(height_)};
                Touch* t = nullptr;
                for (Touch& each : input.touches)
                    if (each.id == id) t = &each;
                if (ev.type == SDL_FINGERDOWN) {
                    input.lastDevice = Device::Pointer;
                    if (!t) {
                        input.touches.push_back({});
                        t = &input.touches.back();
                    }
                    t->id = id;
                    t->position = p;
                    t->phase = Touch::Phase::Began;
                } else if (t) {
                    t->position = p;
                    if (ev.type == SDL_FINGERUP)
                        t->phase = Touch::Phase::Ended;
                    else if (t->phase != Touch::Phase::Began)
                        t->phase = Touch::Phase::Moved;
                }
                break;
            }
            default:
                break;
        }
    }
    if (keysAndPads_) keysAndPads_->finishEvents(engine, input);
    rememberSize(engine, false);
    engine.camera().pixelWidth = width_;
    engine.camera().pixelHeight = height_;
    return open;
}

// --- Pictures ------------------------------------------------------------------------

const std::string& SdlVideo::svgText(const SpriteInfo& info, int id) {
    auto it = svgData_.find(id);
    if (it == svgData_.end()) {
        std::ifstream in(info.file, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        it = svgData_.emplace(id, std::move(data)).first;
    }
    return it->second;
}

SDL_Texture* SdlVideo::finishPicture(Engine& engine, int id, SDL_Surface* s, const char* error) {
    if (!s) {
        if (!failed_[id])
            engine.log().error("Picture could not be drawn: " + engine.assets().info(id).file + " (" + error + ")");
        failed_[id] = true;
        return nullptr;
    }
    return surfaceTexture(renderer_, s);
}

SDL_Texture* SdlVideo::rasterise(Engine& engine, int id, int w, int h, bool* opaque) {
    const SpriteInfo& info = engine.assets().info(id);
    const Uint64 started = SDL_GetPerformanceCounter();
    bool solid = false, fromDisk = false;
    SDL_Surface* s = nullptr;
    if (info.svg) {
        s = makeSvgPicture(diskCache(engine), diskKey(info, id, w, h), svgText(info, id), w, h, solid, fromDisk);
    } else {
        s = IMG_Load(info.file.c_str());
        if (s) solid = surfaceOpaque(s);
    }
    if (opaque) *opaque = solid;
    if (fromDisk)
        ++fromDisk_;
    else
        ++rasterised_;
    rasteriseTicks_ += SDL_GetPerformanceCounter() - started;
    reportDisk(engine);
    return finishPicture(engine, id, s, s ? "" : IMG_GetError());
}

PictureCache* SdlVideo::diskCache(Engine& engine) {
    if (!diskChecked_) {
        diskChecked_ = true;
        const std::string& folder = engine.options().cacheDir;
        if (!folder.empty()) {
            disk_ = std::make_shared<PictureCache>(folder);
            // Looking through a full folder takes a while: off the start-up's path
            // (trimming only ever removes whole entries, so it may run beside loads),
            // never waited for (the cache is shared with the task).
            tasks_.startOrRun(
                TaskPool::Priority::AsFrames, [disk = disk_](const TaskPool::Stop&) { disk->trim(); },
                TaskPool::Ending::LetGo);
        }
    }
    return disk_.get();
}

uint64_t SdlVideo::diskKey(const SpriteInfo& info, int id, int w, int h) {
    auto it = svgHash_.find(id);
    if (it == svgHash_.end()) {
        const std::string& text = svgText(info, id);
        it = svgHash_.emplace(id, PictureCache::hash(text.data(), text.size())).first;
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return PictureCache::key(it->second, w, h, sx);
}

void SdlVideo::reportDisk(Engine& engine) {
    if (disk_ && disk_->failedWrites() > 0 && !diskFailureLogged_) {
        diskFailureLogged_ = true;
        engine.log().info("Picture cache " + disk_->folder() + " cannot be written; pictures are drawn afresh");
    }
}

SDL_Texture* SdlVideo::picture(Engine& engine, int id, float pw, float ph, bool* opaque) {
    if (id < 0 || id >= engine.assets().count()) return nullptr;
    return pictureAt(engine, id, sizeStep(engine.assets().info(id), pw, ph), opaque);
}

bool SdlVideo::madeAtItsPixels(const SpriteInfo& info, float pw, float ph, bool upright) const {
    return upright && composer_ && info.svg && (pw >= 256 || ph >= 256) &&
           LayerComposer::wanted(int(std::lround(pw)), int(std::lround(ph)));
}

int SdlVideo::spriteStep(const SpriteInfo& info, int id, float pw, float ph, bool upright) const {
    const int step = sizeStep(info, pw, ph);
    if (!madeAtItsPixels(info, pw, ph, upright)) return step;
    const int w = int(std::lround(pw)), h = int(std::lround(ph));
    // Only one prepared (or on its way): a size met for the first time in a frame (a
    // sprite that grows) is drawn from its size step, never rasterised at every size.
    // Drawn plainly (the benchmarks' reference), the picture is always made at its pixels.
    const uint64_t key = cacheKey(id, exactStep(w, h));
    return plain_ || cache_.count(key) || (later_ && later_->has(key)) ? exactStep(w, h) : step;
}

SDL_Texture* SdlVideo::pictureAt(Engine& engine, int id, int bucket, bool* opaque) {
    const SpriteInfo& info = engine.assets().info(id);
    if (failed_.count(id)) return nullptr;
    const uint64_t key = cacheKey(id, bucket);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.lastUsed = frame_;
        if (opaque) *opaque = it->second.opaque;
        return it->second.tex;
    }
    if (PictureJob ahead; later_ && later_->take(key, ahead)) {
        // Being made ahead: needed now, so finished (or waited for) here.
        SDL_Texture* t = finishJob(engine, ahead);
        if (opaque) *opaque = ahead.opaque;
        return t;
    }
    int w = 0, h = 0;
    if (info.svg) stepPixels(info, bucket, w, h);
    bool solid = false;
    SDL_Texture* t = rasterise(engine, id, w, h, &solid);
    if (!t) return nullptr;
    if (opaque) *opaque = solid;
    return store(key, t, solid);
}

void SdlVideo::forget(uint64_t key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    SDL_DestroyTexture(it->second.tex);
    cacheBytes_ -= it->second.bytes;
    cache_.erase(it);
}

SDL_Texture* SdlVideo::store(uint64_t key, SDL_Texture* t, bool opaque) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    Tex& e = cache_[key];
    e = {t, w, h, frame_, size_t(w) * size_t(h) * 4, opaque};
    cacheBytes_ += e.bytes;
    if (cacheBytes_ > kCacheBytes || cache_.size() > kCacheEntries) trimCache();
    return t;
}

void SdlVideo::trimCache() {
    // Forget the least recently used textures until well under the cap; never
    // the ones drawn this frame.
    while ((cacheBytes_ > kCacheBytes * 3 / 4 || cache_.size() > kCacheEntries * 3 / 4) && !cache_.empty()) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->second.lastUsed < frame_ &&
                (oldest == cache_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == cache_.end()) break;
        SDL_DestroyTexture(oldest->second.tex);
        cacheBytes_ -= oldest->second.bytes;
        cache_.erase(oldest);
    }
}

SDL_Texture* SdlVideo::particlePicture(Engine& engine, int id) {
    if (id < 0 || id >= engine.assets().count()) return dot_;
    auto it = particleTex_.find(id);
    if (it != particleTex_.end()) return it->second.tex ? it->second.tex : dot_;
    if (PictureJob ahead; later_ && later_->take(particleKey(id), ahead)) {
        SDL_Texture* t = finishJob(engine, ahead);
        if (!t) particleTex_[id] = {};
        return t ? t : dot_;
    }
    int w = 0, h = 0;
    particlePixels(engine.assets().info(id), w, h);
    SDL_Texture* t = failed_.count(id) ? nullptr : rasterise(engine, id, w, h);
    particleTex_[id] = {t, w, h, 0, 0};
    return t ? t : dot_;
}

// `px` is the pixel size, plus kRegular for the regular (not bold) face.
TTF_Font* SdlVideo::font(Engine& engine, int px) {
    px = std::clamp(px & ~kRegular, 4, 400) | (px & kRegular);
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    if (fontFailed_ || !ttfUp_) return nullptr;
    std::string file = engine.assets().fontFile();
    if (px & kRegular) {
        // The regular face next to the bold one, when there is one.
        std::string regular = file;
        size_t at = regular.rfind("-Bold");
        if (at != std::string::npos) regular.erase(at, 5);
        std::error_code ec;
        if (std::filesystem::is_regular_file(regular, ec)) file = regular;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), px & ~kRegular);
    if (!f) {
        engine.log().error("Font could not be opened: " + file + " (" + TTF_GetError() + ")");
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[px] = f;
    return f;
}

SDL_Texture* SdlVideo::textTexture(Engine& engine, uint64_t key, const GameObject* owner, const std::string& text,
                                   int px, int wrap, TextAlign align, int& w, int& h) {
    TextEntry& e = text_[key];
    e.lastUsed = frame_;
    if (e.tex && e.px == px && e.wrap == wrap && e.align == int(align) && e.text == text) {
        w = e.w;
        h = e.h;
        return e.tex;
    }
    if (e.tex) SDL_DestroyTexture(e.tex);
    e.tex = nullptr;
    e.owner = ObjectRef(owner);
    e.text = text;
    e.px = px;
    e.wrap = wrap;
    e.align = int(align);
    TTF_Font* f = font(engine, px);
    if (!f || text.empty()) return nullptr;
    // `wrap` is the width of the box a label may wrap in: only a text that
    // does not fit on one line is wrapped.
    int wrapPx = 0;
    if (wrap > (px & ~kRegular) && text.find('\n') == std::string::npos) {
        int one = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &one, nullptr) == 0 && one > wrap) wrapPx = wrap;
    }
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapPx));
    if (!s) return nullptr;
    e.w = s->w;
    e.h = s->h;
    e.tex = surfaceTexture(renderer_, s);
    w = e.w;
    h = e.h;
    return e.tex;
}

void SdlVideo::drawText(Engine& engine, uint64_t key, const GameObject* owner, const std::string& text, int fontSize,
                        const Color& color, TextAlign align, const SDL_FRect& box, bool wrap, bool bold) {
    if (text.empty()) return;
    float s = float(height_) / UiSystem::kRefHeight;
    int px = std::max(4, int(std::lround(float(fontSize) * s)));
    int tw = 0, th = 0;
    SDL_Texture* t =
        textTexture(engine, key, owner, text, px | (bold ? 0 : kRegular), wrap ? int(box.w) : 0, align, tw, th);
    if (!t) return;
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.w - float(tw)
                                          : box.x + (box.w - float(tw)) * 0.5f;
    float y = box.y + (box.h - float(th)) * 0.5f;
    copy(t, {std::floor(x), std::floor(y), float(tw), float(th)}, 0, SDL_FLIP_NONE, color);
}

void SdlVideo::roundRect(const SDL_FRect& d, const Color& c, float radius) {
    float r = std::min({radius, d.w * 0.5f, d.h * 0.5f});
    if (r < 1) {
        fillRect(d, c);
        return;
    }
    const int k = kCorner;
    SDL_Rect tl{0, 0, k, k}, tr{k, 0, k, k}, bl{0, k, k, k}, br{k, k, k, k};
    copy(round_, {d.x, d.y, r, r}, 0, SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, &tl);
    copy(round_, {d.x + d.w - r, d.y, r, r}, 0, SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, &tr);
    copy(round_, {d.x, d.y + d.h - r, r, r}, 0, SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, &bl);
    copy(round_, {d.x + d.w - r, d.y + d.h - r, r, r}, 0, SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, &br);
    fillRect({d.x + r, d.y, d.w - 2 * r, d.h}, c);
    fillRect({d.x, d.y + r, r, d.h - 2 * r}, c);
    fillRect({d.x + d.w - r, d.y + r, r, d.h - 2 * r}, c);
}

// --- The scene -------------------------------------------------------------------------

void SdlVideo::dropComposedSources() {
    // Only once the frame is drawn, and only a picture no other sprite of the
    // frame drew as it is (a flipped or turned copy keeps it).
    for (const auto& [key, tex] : composedSources_) {
        const bool drawn = std::any_of(items_.begin(), items_.end(), [tex = tex](const DrawItem& it) {
            return it.placed && !it.at.composed && it.at.tex == tex;
        });
        auto held = cache_.find(key);
        if (!drawn && held != cache_.end() && held->second.tex == tex) forget(key);
    }
    composedSources_.clear();
}

void SdlVideo::composeAhead(Engine& engine) {
    if (!composer_ || plain_) return;
    // Placed as the first frame will place them; the large upright ones are
    // composed now, behind the loading screen, instead of in the frames after it.
    composingAhead_ = true;
    shownAt_ = 0;
    keepShowing_ = [this, &engine] {
        if (SDL_GetTicks64() - shownAt_ < kLoadingPaceMs) return;
        showLoading(engine, 1.0f);
        shownAt_ = SDL_GetTicks64();
    };
    items_.clear();
    for (const auto& up : engine.objects()) {
        GameObject& o = *up;
        if (o.isTemplate() || o.destroyed() || !o.activeInHierarchy()) continue;
        const SpriteRenderer* s = o.spriteIf();
        if (!s || !s->enabled || s->sprite < 0) continue;
        DrawItem it{int(s->layer), o.position().z, s->order, 0, &o, false};
        it.placed = placeSprite(engine, o, it.at);
        items_.push_back(it);
    }
    composingAhead_ = false;
    waitComposed(engine);
    keepShowing_ = nullptr;
    dropComposedSources();
    items_.clear();
}

bool SdlVideo::placeSprite(Engine& engine, GameObject& o, SpritePlace& at) {
    const SpriteRenderer& sr = *o.spriteIf();
    if (sr.sprite < 0 || sr.sprite >= engine.assets().count()) return false;
    const Camera& cam = engine.camera();
    const SpriteInfo& info = engine.assets().info(sr.sprite);
    Vec3 scale = o.lossyScale();
    float pw = 0, ph = 0;
    drawnSize(cam, info, sr, scale, pw, ph);
    if (pw < 0.5f || ph < 0.5f) return false;
    Vec3 s = cam.worldToScreen(o.position());
    float cx = s.x, cy = float(height_) - s.y;
    const float rot = drawnRotation(o);
    // Off the screen: its own box when upright, the circle it turns in otherwise.
    const float rx = rot == 0 ? 0.5f * pw : 0.5f * (pw + ph), ry = rot == 0 ? 0.5f * ph : rx;
    if (cx + rx < 0 || cx - rx > float(width_) || cy + ry < 0 || cy - ry > float(height_)) return false;
    bool flip = sr.flipX != (scale.x < 0);
    int flags = flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (scale.y < 0) flags |= SDL_FLIP_VERTICAL;
    at.composed = nullptr;
    at.color = sr.color;
    at.flash = sr.flash;
    at.angle = -rot;
    at.flags = flags;
    const bool upright = drawnUpright(rot, sr, scale);
    const int step = spriteStep(info, sr.sprite, pw, ph, upright);
    if (composer_ && !plain_ && upright && (pw >= 256 || ph >= 256)) {
        // Large ones are drawn from their picture composed at the whole pixels
        // they cover; the picture itself is then no longer kept. The size does
        // not depend on where it is, so tiles of one picture share one copy.
        const float x0 = std::round(cx - pw * 0.5f), y0 = std::round(cy - ph * 0.5f);
        const int w = int(std::lround(pw)), h = int(std::lround(ph));
        at.composed = composer_->find(sr.sprite, w, h, frame_);
        if (!at.composed && LayerComposer::wanted(w, h) &&
            (composingAhead_ || composer_->ripe(sr.sprite, w, h, frame_))) {
            // Never from a stand-in: the whole picture is composed once it is made.
            const uint64_t key = cacheKey(sr.sprite, step);
            // Where there are helpers, one composes it from the picture's pixels while the
            // frames draw the picture as it is; else this thread composes it with the renderer.
            const bool aside = later_ && composeAside_ && info.svg;
            if (aside && !previews_.count(key)) composeAside(engine, sr.sprite, step, key, w, h);
            SDL_Texture* source = aside ? nullptr : pictureAt(engine, sr.sprite, step);
            if (source && !previews_.count(key)) {
                if (keepShowing_) keepShowing_();
                at.composed = composingAhead_ ? composer_->compose(sr.sprite, source, w, h, frame_, true, keepShowing_)
                                              : composer_->compose(sr.sprite, source, w, h, frame_);
                if (at.composed) composedSources_.push_back({key, source});
                if (at.composed && !composingAhead_) ++composedInFrames_;
            }
        }
        if (at.composed) {
            at.tex = at.composed->tex;
            at.x = int(x0);
            at.y = int(y0);
            at.dst = {x0, y0, float(w), float(h)};
            at.blend = SDL_BLENDMODE_BLEND;
            return true;
        }
    }
    bool opaque = false;
    SDL_Texture* t = pictureAt(engine, sr.sprite, step, &opaque);
    if (!t) return false;
    if (software_ && upright && pw < 256 && ph < 256) {
        // Software blits are several times faster unscaled: a small picture
        // rasterised within a size step of what is asked is drawn at its own
        // size. Large ones (backdrop tiles that must meet) keep their exact size.
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        if (std::fabs(float(tw) - pw) <= 0.08f * pw + 1 && std::fabs(float(th) - ph) <= 0.08f * ph + 1) {
            pw = float(tw);
            ph = float(th);
        }
    }
    at.tex = t;
    at.dst = {cx - pw * 0.5f, cy - ph * 0.5f, pw, ph};
    // A large upright picture keeps one whole-pixel size wherever it is (as when composed),
    // so a scrolling tile never changes its width by a pixel from frame to frame.
    if (upright && (pw >= 256 || ph >= 256))
        at.dst = {std::round(cx - pw * 0.5f), std::round(cy - ph * 0.5f), std::round(pw), std::round(ph)};
    at.blend = opaque && sr.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    return true;
}

void SdlVideo::drawPlaced(const SpritePlace& at, int order) {
    const SDL_RendererFlip flags = SDL_RendererFlip(at.flags);
    if (at.composed) {
        // Whole rows only: the see-through top left out, the rows later solid
        // pictures hide skipped, the solid rows copied without blending.
        const LayerComposer::Composed& c = *at.composed;
        const bool solidOk = at.color.a >= 1.0f;
        int hideTop = 0, hideBottom = 0;
        if (solidOk)
            hiddenRows(occluders_, order, std::max(at.x, 0), std::min(at.x + c.w, width_), hideTop, hideBottom);
        RowPiece pieces[6];
        const int n = rowPieces(c.bands, at.y, height_, hideTop, hideBottom, solidOk, pieces);
        for (int i = 0; i < n; ++i) {
            const SDL_Rect src{0, pieces[i].top - at.y, c.w, pieces[i].bottom - pieces[i].top};
            const SDL_FRect dst{float(at.x), float(pieces[i].top), float(c.w), float(src.h)};
            copy(at.tex, dst, 0, flags, at.color, pieces[i].solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, &src);
        }
    } else {
        copy(at.tex, at.dst, at.angle, flags, at.color, at.blend);
    }
    if (at.flash > 0) {
        float f = std::min(at.flash, 1.0f);
        const SDL_FRect whole =
            at.composed ? SDL_FRect{float(at.x), float(at.y), float(at.composed->w), float(at.composed->h)} : at.dst;
        copy(at.tex, whole, at.angle, flags, {f, f, f, at.color.a}, SDL_BLENDMODE_ADD);
    }
}

void SdlVideo::drawParticles(Engine& engine, GameObject& o) {
    const ParticleEffect& fx = *o.particlesIf();
    const Camera& cam = engine.camera();
    SDL_Texture* t = particlePicture(engine, fx.sprite);
    if (!t) return;
    const float ppu = cam.pixelsPerUnit();
    const Vec3 origin = o.position();
    const float scale = std::fabs(o.lossyScale().x);
    const float sizeScale = ppu * (fx.worldSpace ? 1.0f : scale);
    const SDL_BlendMode blend = fx.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // The effect's cells, when its look is in the atlas.
    ParticleAtlas::Strip* strip = nullptr;
    if (atlas_ && !plain_ && !plainParticles_) {
        ParticleAtlas::Look look;
        look.picture = fx.sprite >= 0 && fx.sprite < engine.assets().count() ? fx.sprite : -1;
        look.start = fx.startColor;
        look.end = fx.endColor;
        look.startSize = fx.startSize * sizeScale;
        look.endSize = fx.endSize * sizeScale;
        look.additive = fx.additive;
        look.period = look.picture >= 0 ? atlas_->turnPeriod(look.picture, t) : 0;
        if (look.period == 0 || std::max(look.startSize, look.endSize) <= ParticleAtlas::kMaxTurningSize)
            strip = atlas_->strip(look, frame_);
    }
    // Where each particle is drawn this frame; false when it is not.
    auto place = [&](const Particle& p, float& cx, float& cy, float& size, float& u, double& angle) {
        if (!p.alive) return false;
        u = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        size = (p.size0 + (fx.endSize - p.size0) * u) * sizeScale;
        if (size < 0.5f) return false;
        Vec3 s = cam.worldToScreen(fx.worldSpace ? p.pos : origin + p.pos * scale);
        cx = s.x;
        cy = float(height_) - s.y;
        if (cx + size < 0 || cx - size > float(width_) || cy + size < 0 || cy - size > float(height_)) return false;
        angle = fx.sprite >= 0 ? double(-p.spin * p.age) : 0.0;
        return true;
    };
    float cx = 0, cy = 0, size = 0, u = 0;
    double angle = 0;
    if (strip) {
        // The cells this frame needs that are not drawn yet, all in one go.
        cellsWanted_.reset();
        for (const Particle& p : fx.particles)
            if (place(p, cx, cy, size, u, angle) && p.size0 == fx.startSize)
                cellsWanted_.set(
                    size_t(ParticleAtlas::step(u) * ParticleAtlas::kMaxTurns + ParticleAtlas::turn(*strip, angle)));
        atlas_->makeCells(*strip, t, cellsWanted_);
    }
    for (const Particle& p : fx.particles) {
        if (!place(p, cx, cy, size, u, angle)) continue;
        if (strip && p.size0 == fx.startSize) {
            // Its cell: tinted and sized for this step of its life, turned its way, copied as it is.
            const SDL_Rect src =
                ParticleAtlas::cell(*strip, ParticleAtlas::step(u), ParticleAtlas::turn(*strip, angle));
            if (src.w == 0) continue;
            const float half = float(src.w) * 0.5f;
            copy(strip->tex, {cx - half, cy - half, float(src.w), float(src.h)}, 0, SDL_FLIP_NONE, {}, blend, &src);
            continue;
        }
        Color c{fx.startColor.r + (fx.endColor.r - fx.startColor.r) * u,
                fx.startColor.g + (fx.endColor.g - fx.startColor.g) * u,
                fx.startColor.b + (fx.endColor.b - fx.startColor.b) * u,
                fx.startColor.a + (fx.endColor.a - fx.startColor.a) * u};
        copy(t, {cx - size * 0.5f, cy - size * 0.5f, size, size}, angle, SDL_FLIP_NONE, c, blend);
    }
}

void SdlVideo::clearSky() {
    SDL_SetRenderDrawColor(renderer_, kSky[0], kSky[1], kSky[2], 255);
    int top = 0, bottom = 0;
    hiddenRows(occluders_, -1, 0, width_, top, bottom);
    top = std::clamp(top, 0, height_);
    bottom = std::clamp(bottom, top, height_);
    if (top >= bottom) {
        SDL_RenderClear(renderer_);
        return;
    }
    // Only the rows the backdrop leaves uncovered.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect above{0, 0, width_, top}, below{0, bottom, width_, height_ - bottom};
    if (above.h > 0) SDL_RenderFillRect(renderer_, &above);
    if (below.h > 0) SDL_RenderFillRect(renderer_, &below);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlVideo::drawFrame(Engine& engine) {
    ++frame_;
    recorded_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);

    items_.clear();
    int sceneIdx = 0;
    for (const auto& up : engine.objects()) {
        GameObject& o = *up;
        ++sceneIdx;
        if (o.isTemplate() || o.destroyed() || !o.activeInHierarchy()) continue;
        float z = o.position().z;
        if (const SpriteRenderer* s = o.spriteIf(); s && s->enabled && s->sprite >= 0)
            items_.push_back({int(s->layer), z, s->order, sceneIdx, &o, false});
        if (const ParticleEffect* p = o.particlesIf(); p && p->aliveCount() > 0)
            items_.push_back({int(p->layer), z, 0, sceneIdx, &o, true});
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z > b.z;  // farther (higher z) first
        if (a.order != b.order) return a.order < b.order;
        if (a.scene != b.scene) return a.scene < b.scene;
        return a.particles < b.particles;
    });
    // Where every sprite lands; the solid bands of composed pictures hide what lies under them.
    occluders_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        DrawItem& it = items_[i];
        it.placed = !it.particles && placeSprite(engine, *it.obj, it.at);
        const LayerComposer::Composed* c = it.placed ? it.at.composed : nullptr;
        if (c && it.at.color.a >= 1.0f && c->bands.solidTop < c->bands.solidBottom)
            occluders_.push_back(
                {int(i), it.at.x, it.at.x + c->w, it.at.y + c->bands.solidTop, it.at.y + c->bands.solidBottom});
    }
    clearSky();
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        if (it.particles)
            drawParticles(engine, *it.obj);
        else if (it.placed)
            drawPlaced(it.at, int(i));
    }
    dropComposedSources();
    if (composer_ && frame_ % 60 == 0) composer_->forgetUnused(frame_);
    if (atlas_ && frame_ % 60 == 0) atlas_->forgetUnused(frame_);
    loadingShown_ = engine.isLoading();
    loadingFrame_ = engine.frameCount();
    // While loading, the old screen's labels and buttons are not drawn: the
    // loading screen dims the world alone, never half-hidden texts.
    if (!loadingShown_)
        drawWidgets(engine);
    else
        drawLoading(engine, engine.loadingProgress());

    // Forget the texts of labels that are gone.
    if (frame_ % 120 == 0)
        for (auto it = text_.begin(); it != text_.end();) {
            if (it->first != 0 && (!it->second.owner.get() || frame_ - it->second.lastUsed > 600)) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = text_.erase(it);
            } else {
                ++it;
            }
        }
}

// --- Widgets ---------------------------------------------------------------------------

void SdlVideo::drawWidgets(Engine& engine) {
    UiSystem& ui = engine.ui();
    const GameObject* focus = ui.keyFocus();
    SDL_Rect currentClip{0, 0, 0, 0};
    bool clipped = false;
    for (const auto& up : engine.objects()) {
        GameObject& o = *up;
        if (!o.widgetIf() || !ui.visible(o)) continue;
        // Widgets inside scroll views are cut to the view.
        Rect clip{0, 0, ui.canvasWidth(), UiSystem::kRefHeight};
        bool inView = false;
        for (GameObject* p = o.parent(); p; p = p->parent())
            if (const Widget* pw = p->widgetIf(); pw && pw->kind == WidgetKind::ScrollView) {
                Rect r = ui.rectOf(*p);
                float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
                float x1 = std::min(clip.x + clip.w, r.x + r.w), y1 = std::min(clip.y + clip.h, r.y + r.h);
                clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                inView = true;
            }
        if (inView) {
            SDL_FRect f = toScreen(clip);
            SDL_Rect c{int(std::floor(f.x)), int(std::floor(f.y)), int(std::ceil(f.w)), int(std::ceil(f.h))};
            if (!clipped || c.x != currentClip.x || c.y != currentClip.y || c.w != currentClip.w ||
                c.h != currentClip.h) {
                SDL_RenderSetClipRect(renderer_, &c);
                currentClip = c;
                clipped = true;
            }
        } else if (clipped) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipped = false;
        }
        if (&o == focus) drawFocusRing(engine, ui.rectOf(o));
        drawWidget(engine, o, ui.rectOf(o));
    }
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
}

// The key focus: a bright sky-blue, gently pulsing frame just outside the widget, drawn
// under it so only the frame shows; round buttons get a round one.
void SdlVideo::drawFocusRing(Engine& engine, const Rect& rect) {
    const float s = float(height_) / UiSystem::kRefHeight;
    SDL_FRect d = toScreen(rect);
    float pulse = 0.75f + 0.25f * float(std::sin(engine.realTime() * 6.0));
    auto grow = [&](float px) { return SDL_FRect{d.x - px * s, d.y - px * s, d.w + 2 * px * s, d.h + 2 * px * s}; };
    bool round = std::fabs(d.w - d.h) < 0.15f * std::max(d.w, d.h);
    auto radius = [&](const SDL_FRect& r, float squareRadius) {
        return round ? std::min(r.w, r.h) * 0.5f : squareRadius * s;
    };
    SDL_FRect outer = grow(11), inner = grow(7);
    roundRect(outer, {0.1f, 0.08f, 0.19f, 0.9f}, radius(outer, 22));
    roundRect(inner, {0.55f, 0.95f, 1.0f, pulse}, radius(inner, 19));
}

void SdlVideo::drawWidget(Engine& engine, GameObject& o, const Rect& rect) {
    const Widget& w = *o.widgetIf();
    const float s = float(height_) / UiSystem::kRefHeight;
    SDL_FRect d = toScreen(rect);
    const uint64_t key = ObjectRef(&o).id();
    auto pictureOr = [&](const SDL_FRect& box, const Color& tint, bool fillOtherwise, float radius) {
        if (w.sprite >= 0) {
            if (SDL_Texture* t = picture(engine, w.sprite, box.w, box.h)) {
                copy(t, box, 0, SDL_FLIP_NONE, tint);
                return;
            }
        }
        if (fillOtherwise) roundRect(box, tint, radius * s);
    };
    switch (w.kind) {
        case WidgetKind::Panel:
        case WidgetKind::Image:
        case WidgetKind::EventTrigger:
            pictureOr(d, w.color, w.fill, 18);
            if (!w.text.empty()) drawText(engine, key, &o, w.text, w.fontSize, w.textColor, w.align, d, true, w.bold);
            break;
        case WidgetKind::Label:
            if (w.fill) roundRect(d, w.color, 10 * s);
            drawText(engine, key, &o, w.text, w.fontSize, w.textColor, w.align, d, true, w.bold);
            break;
        case WidgetKind::Button: {
            Color tint = w.color, text = w.textColor;
            SDL_FRect box = d;
            if (!w.interactable) {
                // Disabled: grey and faded, clearly not pressable.
                float g = (tint.r * 0.3f + tint.g * 0.59f + tint.b * 0.11f) * 0.55f;
                tint = {g, g, g, tint.a * 0.7f};
                text = {0.6f, 0.6f, 0.6f, text.a * 0.8f};
            } else if (w.pressed) {
                // Pressed: darker, a little smaller, and solid even when the button is see-through at rest.
                tint = {tint.r * 0.75f, tint.g * 0.75f, tint.b * 0.75f, 1};
                float shrink = 0.04f;
                box = {d.x + d.w * shrink * 0.5f, d.y + d.h * shrink * 0.5f, d.w * (1 - shrink), d.h * (1 - shrink)};
            }
            if (w.sprite < 0) {
                Color base = w.color == Color{} ? Color{0.36f, 0.25f, 0.66f, 1} : w.color;
                if (!w.interactable) {
                    float g = (base.r * 0.3f + base.g * 0.59f + base.b * 0.11f) * 0.55f;
                    base = {g, g, g, base.a * 0.7f};
                } else if (w.pressed) {
                    base = {base.r * 0.75f, base.g * 0.75f, base.b * 0.75f, 1};
                }
                roundRect(box, {0.1f, 0.08f, 0.19f, base.a}, 16 * s);
                float b = 3 * s;
                roundRect({box.x + b, box.y + b, box.w - 2 * b, box.h - 2 * b}, base, 13 * s);
            } else {
                pictureOr(box, tint, false, 0);
            }
            drawText(engine, key, &o, w.text, w.fontSize, text, w.align, box, true, w.bold);
            break;
        }
        case WidgetKind::Toggle: {
            float side = std::min(d.h, d.w);
            SDL_FRect boxR{d.x, d.y + (d.h - side) * 0.5f, side, side};
            Color ink{0.1f, 0.08f, 0.19f, 1};
            Color face = w.interactable ? Color{1, 0.97f, 0.94f, 1} : Color{0.6f, 0.6f, 0.6f, 0.8f};
            if (w.sprite >= 0)
                pictureOr(boxR, w.color, false, 0);
            else {
                roundRect(boxR, ink, 8 * s);
                float b = 3 * s;
                roundRect({boxR.x + b, boxR.y + b, boxR.w - 2 * b, boxR.h - 2 * b}, face, 6 * s);
            }
            if (w.ticked) {
                float m = side * 0.25f;
                roundRect({boxR.x + m, boxR.y + m, side - 2 * m, side - 2 * m}, {0.37f, 0.82f, 0.41f, 1}, 4 * s);
            }
            SDL_FRect label{d.x + side + 10 * s, d.y, std::max(0.0f, d.w - side - 10 * s), d.h};
            drawText(engine, key, &o, w.text, w.fontSize, w.textColor, TextAlign::Left, label, false, w.bold);
            break;
        }
        case WidgetKind::InputField: {
            Color face = w.color == Color{} ? Color{1, 0.97f, 0.94f, 1} : w.color;
            if (!w.interactable) face = {0.6f, 0.6f, 0.6f, face.a * 0.7f};
            if (w.sprite >= 0)
                pictureOr(d, face, false, 0);
            else {
                roundRect(d, w.focused ? Color{1, 0.82f, 0.25f, 1} : Color{0.1f, 0.08f, 0.19f, 1}, 10 * s);
                float b = 3 * s;
                roundRect({d.x + b, d.y + b, d.w - 2 * b, d.h - 2 * b}, face, 8 * s);
            }
            float pad = 12 * s;
            SDL_FRect inner{d.x + pad, d.y, std::max(0.0f, d.w - 2 * pad), d.h};
            bool empty = w.text.empty();
            Color tc = w.textColor == Color{} ? Color{0.1f, 0.08f, 0.19f, 1} : w.textColor;
            if (empty) {
                drawText(engine, key, &o, w.placeholder, w.fontSize, {0.5f, 0.5f, 0.55f, 1}, TextAlign::Left, inner,
                         false, w.bold);
            } else {
                drawText(engine, key, &o, w.text, w.fontSize, tc, TextAlign::Left, inner, false, w.bold);
            }
            if (w.focused && std::fmod(engine.realTime(), 1.0) < 0.55) {
                auto it = text_.find(key);
                float tw = (!empty && it != text_.end() && it->second.tex) ? float(it->second.w) : 0.0f;
                float ch = float(w.fontSize) * s * 1.1f;
                fillRect({inner.x + tw + 2 * s, d.y + (d.h - ch) * 0.5f, 2.5f * s, ch}, tc);
            }
            break;
        }
        case WidgetKind::ScrollView: {
            pictureOr(d, w.color, w.fill, 14);
            if (w.contentWidth > rect.w) {
                // A slim bar that shows where the view is.
                float track = d.w - 20 * s, knob = std::max(30 * s, track * rect.w / w.contentWidth);
                float x = d.x + 10 * s + (track - knob) * std::clamp(w.value, 0.0f, 1.0f);
                roundRect({d.x + 10 * s, d.y + d.h - 10 * s, track, 5 * s}, {0.1f, 0.08f, 0.19f, 0.35f}, 2.5f * s);
                roundRect({x, d.y + d.h - 10 * s, knob, 5 * s}, {1, 0.97f, 0.94f, 0.85f}, 2.5f * s);
            }
            break;
        }
    }
}

void SdlVideo::drawLoading(Engine& engine, float progress, bool overWorld) {
    const float s = float(height_) / UiSystem::kRefHeight;
    if (overWorld) veil(kLoadingDim);
    float cx = float(width_) * 0.5f, cy = float(height_) * 0.5f;
    drawText(engine, 0, nullptr, "Loading...", 44, {1, 0.97f, 0.94f, 1}, TextAlign::Center,
             {0, cy - 90 * s, float(width_), 60 * s}, false);
    float bw = 520 * s, bh = 28 * s;
    SDL_FRect frame{cx - bw * 0.5f, cy + 10 * s, bw, bh};
    roundRect(frame, {0.1f, 0.08f, 0.19f, 1}, 14 * s);
    float p = std::clamp(progress, 0.0f, 1.0f);
    float b = 4 * s;
    SDL_FRect fill{frame.x + b, frame.y + b, (frame.w - 2 * b) * p, frame.h - 2 * b};
    if (fill.w > 1) roundRect(fill, {1, 0.82f, 0.25f, 1}, 10 * s);
}

// --- Preparing a scene ---------------------------------------------------------------

void SdlVideo::collectWanted(Engine& engine) {
    Assets& assets = engine.assets();
    const Camera& cam = engine.camera();
    const auto& objs = engine.objects();
    wanted_.clear();
    auto valid = [&](int id) { return id >= 0 && id < assets.count(); };
    // Whether the first frame draws a sprite of this size on this object (drawSprite's test).
    auto onScreen = [&](const GameObject* o, float pw, float ph) {
        if (!o) return false;
        Vec3 s = cam.worldToScreen(o->position());
        float cx = s.x, cy = float(height_) - s.y, reach = 0.5f * (pw + ph);
        return cx + reach >= 0 && cx - reach <= float(width_) && cy + reach >= 0 && cy - reach <= float(height_);
    };
    auto wantSprite = [&](int id, const SpriteRenderer& sr, const Vec3& scale, const GameObject* shown = nullptr,
                          bool upright = false) {
        if (!valid(id)) return;
        float pw = 0, ph = 0;
        const SpriteInfo& info = assets.info(id);
        drawnSize(cam, info, sr, scale, pw, ph);
        if (pw < 0.5f || ph < 0.5f) return;
        wanted_.push_back({id, pw, ph, false, onScreen(shown, pw, ph), madeAtItsPixels(info, pw, ph, upright)});
    };
    auto wantOwn = [&](const GameObject& o, bool shown) {
        if (const SpriteRenderer* sr = o.spriteIf())
            wantSprite(sr->sprite, *sr, o.lossyScale(), shown && sr->enabled ? &o : nullptr,
                       drawnUpright(drawnRotation(o), *sr, o.lossyScale()));
        if (const ParticleEffect* p = o.particlesIf(); p && valid(p->sprite))
            wanted_.push_back({p->sprite, 0, 0, true, shown});
    };
    // A widget's picture fills its rectangle (a toggle's box is square).
    const float px = float(height_) / UiSystem::kRefHeight;
    auto wantWidget = [&](int id, const GameObject& o, bool shown) {
        if (!valid(id)) return;
        Rect r = engine.ui().rectOf(o);
        float pw = r.w * px, ph = r.h * px;
        if (o.widgetIf()->kind == WidgetKind::Toggle) pw = ph = std::min(pw, ph);
        if (pw >= 0.5f && ph >= 0.5f) wanted_.push_back({id, pw, ph, false, shown && engine.ui().visible(o)});
    };

    // The scene's own objects, those shown now first, then the hidden ones
    // (effects that are switched on later).
    for (bool shown : {true, false})
        for (const auto& up : objs)
            if (!up->isTemplate() && !up->destroyed() && up->activeInHierarchy() == shown) {
                wantOwn(*up, shown);
                if (const Widget* w = up->widgetIf()) wantWidget(w->sprite, *up, shown);
            }

    // Every look the live animators can switch to, on the object (or child)
    // each state dresses, at that object's size.
    const SpriteRenderer plain;
    for (const auto& up : objs) {
        GameObject& o = *up;
        const Animator* an = o.animatorIf();
        if (!an || o.isTemplate() || o.destroyed()) continue;
        for (const AnimState& st : an->states)
            for (const AnimSet& set : st.sets) {
                if (!valid(set.sprite)) continue;
                GameObject* t = set.child.empty() ? &o : o.findChild(set.child);
                if (!t) continue;
                if (!t->spriteIf() && t->widgetIf()) {
                    wantWidget(set.sprite, *t, false);
                    continue;
                }
                Vec3 scale = t->lossyScale();
                if (set.scale > 0) {
                    Vec3 ps = t->parent() ? t->parent()->lossyScale() : Vec3{1, 1, 1};
                    scale = {ps.x * set.scale, ps.y * set.scale, ps.z};
                }
                wantSprite(set.sprite, t->spriteIf() ? *t->spriteIf() : plain, scale);
            }
    }

    // Templates and their children: what is cloned later keeps their scale.
    for (const auto& up : objs)
        if (up->isTemplate() && !up->destroyed()) wantOwn(*up, false);

    // The rest of a sheet a picture belongs to ("<sheet>/<n>"): the game
    // switches between its pictures at the same size.
    const size_t direct = wanted_.size();
    for (size_t i = 0; i < direct; ++i) {
        const Wanted w = wanted_[i];
        if (w.particle) continue;
        std::string path = assets.info(w.id).path;
        size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash + 1 >= path.size() ||
            path.find_first_not_of("0123456789", slash + 1) != std::string::npos)
            continue;
        const std::vector<int>& sheet = assets.sheet(path.substr(0, slash));
        if (std::find(sheet.begin(), sheet.end(), w.id) == sheet.end()) continue;
        for (int id : sheet)
            if (id != w.id) wanted_.push_back({id, w.pw, w.ph, false, false});
    }

    // Clips that scale a picture (a flash that swells) pass through every size
    // step between their smallest and largest key.
    for (const auto& up : objs) {
        const GameObject& o = *up;
        const LegacyAnimation* la = o.animationIf();
        const SpriteRenderer* sr = o.spriteIf();
        if (!la || !sr || !valid(sr->sprite) || o.destroyed()) continue;
        const Vec3 base = o.lossyScale();
        for (const AnimClip& clip : la->clips) {
            if (clip.keys.empty()) continue;
            float lo = 1e9f, hi = 0;
            for (const AnimKey& k : clip.keys) {
                float a = std::fabs(k.scale.x), b = std::fabs(k.scale.y);
                lo = std::min({lo, a, b});
                hi = std::max({hi, a, b});
            }
            lo = std::max(lo, 0.05f);
            if (hi <= lo * 1.05f) continue;
            const float ratio = float(std::exp(kStepLog));
            for (float f = lo;; f *= ratio) {
                f = std::min(f, hi);
                wantSprite(sr->sprite, *sr, base * f);
                if (f >= hi) break;
            }
        }
    }
}

void SdlVideo::showLoading(Engine& engine, float progress) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // On its own the dimmed sky is one colour: cleared to it at once instead of
    // blending a full-screen fill over the sky (most of a loading frame's time).
    Uint8 dim[3];
    const Uint8 a = to8(kLoadingDim.a);
    const float fill[3] = {kLoadingDim.r, kLoadingDim.g, kLoadingDim.b};
    for (int i = 0; i < 3; ++i) dim[i] = Uint8((to8(fill[i]) * a + kSky[i] * (255 - a) + 127) / 255);
    SDL_SetRenderDrawColor(renderer_, dim[0], dim[1], dim[2], 255);
    SDL_RenderClear(renderer_);
    drawLoading(engine, progress, false);
    SDL_RenderPresent(renderer_);
    notePresented();
    if (videoUp_) SDL_PumpEvents();  // the window stays responsive; events wait for the next frame
}

PictureJobs* SdlVideo::laterJobs(Engine& engine) {
    if (!laterChecked_) {
        laterChecked_ = true;
        diskCache(engine);
        later_ = std::make_unique<PictureJobs>(TaskPool::helpers(kPrepareThreads), disk_, kAheadBytes);
        if (!later_->threaded()) later_.reset();  // one thread: everything is made while preparing
    }
    return later_.get();
}

bool SdlVideo::jobFor(Engine& engine, int id, int step, bool particle, bool ownText, PictureJob& job) {
    const SpriteInfo& info = engine.assets().info(id);
    job = PictureJob{};
    job.id = id;
    job.particle = particle;
    if (particle) {
        job.key = particleKey(id);
        if (particleTex_.count(id)) return false;
        particlePixels(info, job.w, job.h);
    } else {
        job.key = cacheKey(id, step);
        if (cache_.count(job.key) || deferred_.count(job.key)) return false;
        job.w = int(info.width);
        job.h = int(info.height);
        if (info.svg) stepPixels(info, step, job.w, job.h);
    }
    if (!info.svg) return true;
    if (ownText) {
        // Read, hashed and made on a helper, so asking costs this thread nothing.
        job.svgFile = info.file;
        SDL_RenderGetScale(renderer_, &job.scale, &job.scale);
    } else {
        job.svg = &svgText(info, id);
        job.diskKey = diskKey(info, id, job.w, job.h);
    }
    return true;
}

void SdlVideo::chooseJobs(Engine& engine, bool loading) {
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
            if (failed_.count(w.id)) continue;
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
            if (now && later && !loading && disk_ && info.svg && pw * ph >= kPreviewPixels)
                job.preview = kPreviewDivisor;
            (now || !later ? jobs_ : laterJobs_).push_back(std::move(job));
        }
}

void SdlVideo::loadProgress(Engine& engine) {
    // The bar holds at nine tenths while the scene is built; its pictures fill the rest.
    if (renderer_ && loadingShown_ && engine.frameCount() <= loadingFrame_ + 1) showLoading(engine, 0.9f);
}

void SdlVideo::prepareScene(Engine& engine) {
    reportOnce(engine);
    prepared_ = 0;
    if (!renderer_ || !prepareOn_) return;
    // The previous scene's last frame is no longer protected from the cache's
    // trimming; what is prepared now is, until the frames take over.
    ++frame_;
    // A load behind the loading screen keeps showing it, its bar filling the
    // last stretch; a direct load simply takes a little longer.
    const bool loading = loadingShown_ && engine.frameCount() <= loadingFrame_ + 1;
    Uint64 shownAt = 0;
    if (loading) {
        showLoading(engine, 0.9f);
        shownAt = SDL_GetTicks64();
    }
    collectWanted(engine);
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
    if (loading) composeAhead(engine);
    PictureCache* disk = diskCache(engine);
    if (disk && loading && (!later_ || later_->pending() == 0)) disk->trim();
    reportDisk(engine);
    // Shown once more, so the scene's first frame follows the last step of the load closely.
    if (loading) showLoading(engine, 1.0f);
}

void SdlVideo::makeNow(Engine& engine, bool loading, Uint64 shownAt) {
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
    // loading screen moving.
    PictureCache* disk = diskCache(engine);
    // The made pictures waiting to become textures are bounded; those made ahead are held already.
    MadeBytes held(kAheadBytes);
    for (size_t i = 0; i < jobs_.size(); ++i)
        if (jobFrom_[i] == 1) held.hold(surfaceBytes(jobs_[i].surface));
    std::atomic<size_t> next{0}, done{0};
    std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[jobs_.size()]);
    // Those made ahead are ready at once: turning them into textures frees the room the others
    // may be waiting for (else every thread could wait for room only they would free).
    for (size_t i = 0; i < jobs_.size(); ++i) finished[i] = jobFrom_[i] == 1;
    // Makes job i, whose expected bytes the caller holds (then what it did take).
    auto one = [&](size_t i) {
        if (jobFrom_[i] == 0) {
            makePicture(disk, jobs_[i]);
            held.hold(surfaceBytes(jobs_[i].surface));
            held.leave(expectedBytes(jobs_[i]));
        }
        finished[i].store(true, std::memory_order_release);
        done.fetch_add(1);
    };
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) {
            if (jobFrom_[i] == 0) held.enter(expectedBytes(jobs_[i]));
            one(i);
        }
    };
    // The next job for this thread, when there is room for it (it never waits: it is the one making room).
    auto nextHere = [&] {
        const size_t i = next.load();
        if (i >= jobs_.size() || (jobFrom_[i] == 0 && !held.tryEnter(expectedBytes(jobs_[i])))) return jobs_.size();
        if (size_t seen = i; next.compare_exchange_strong(seen, i + 1)) return i;
        if (jobFrom_[i] == 0) held.leave(expectedBytes(jobs_[i]));  // another thread took job i
        return jobs_.size();
    };
    const size_t helpers = std::min<size_t>(size_t(TaskPool::helpers(kPrepareThreads)), jobs_.size());
    // Waited for below; when no (more) threads are to be had, the ones started and this one do it all.
    TaskPool load;
    size_t started = 0;
    for (size_t t = 0; t < helpers; ++t, ++started)
        if (!load.start(TaskPool::Priority::AsFrames, [&work](const TaskPool::Stop&) { work(); })) break;
    // Made pictures are turned into textures as they come, so few wait as surfaces at once.
    jobTurned_.assign(jobs_.size(), 0);
    size_t turned = 0;
    auto finishReady = [&] {
        size_t before = turned;
        for (size_t i = 0; i < jobs_.size(); ++i) {
            // Behind a loading screen, a frame's time is up for it even with more made.
            if (loading && turned > before && SDL_GetTicks64() - shownAt >= kLoadingPaceMs) break;
            if (jobTurned_[i] || !finished[i].load(std::memory_order_acquire)) continue;
            if (jobFrom_[i] == 2) later_->take(jobs_[i].key, jobs_[i]);
            const size_t bytes = jobFrom_[i] == 2 ? 0 : surfaceBytes(jobs_[i].surface);
            if (loading && largeJob(jobs_[i]) && SDL_GetTicks64() - shownAt >= 1) {
                showLoading(engine, 0.9f + 0.1f * float(turned) / float(jobs_.size()));
                shownAt = SDL_GetTicks64();
            }
            finishJob(engine, jobs_[i]);
            held.leave(bytes);
            jobTurned_[i] = 1;
            ++turned;
        }
        return turned > before;
    };
    auto tick = [&] {
        if (loading && SDL_GetTicks64() - shownAt >= kLoadingPaceMs) {
            showLoading(engine, 0.9f + 0.1f * float(done.load()) / float(jobs_.size()));
            shownAt = SDL_GetTicks64();
        }
    };
    if (started == 0) {
        // One thread: a picture at a time between loading frames.
        for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) {
            if (jobFrom_[i] == 0) held.hold(expectedBytes(jobs_[i]));
            one(i);
            finishReady();
            tick();
        }
    } else {
        // Behind a loading screen this thread only keeps it moving; else it
        // makes pictures too, one at a time, between turning the made ones into textures.
        while (turned < jobs_.size()) {
            const bool some = finishReady();
            tick();
            if (turned >= jobs_.size()) break;
            if (size_t i = loading ? jobs_.size() : nextHere(); i < jobs_.size())
                one(i);
            else if (!some)
                SDL_Delay(1);
        }
    }
    load.waitAll();
    finishReady();
    jobs_.clear();
}

template <class Keep>
void SdlVideo::retainAhead(Keep&& keep) {
    later_->retain(keep);
    // A stand-in stays in the cache only while its whole picture is on its way: once that
    // is let go, the next scene that shows the picture makes it whole.
    for (auto it = previews_.begin(); it != previews_.end();) {
        if (later_->has(*it)) {
            ++it;
            continue;
        }
        forget(*it);
        it = previews_.erase(it);
    }
}

void SdlVideo::releaseLater() {
    if (!later_) return;
    later_->pause(false);
    for (PictureJob& j : laterJobs_)
        if (j.particle ? !particleTex_.count(j.id) : !cache_.count(j.key)) later_->add(j);
    laterJobs_.clear();
}

void SdlVideo::finishAhead(Engine& engine) {
    if (!later_) return;
    releaseLater();
    later_->finish();
    adoptMade(engine, 1e9);
}

void SdlVideo::adoptMade(Engine& engine, double ms) {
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

void SdlVideo::finishDeferred(Engine& engine, bool loading) {
    for (auto& [key, j] : deferred_) {
        if (loading) showLoading(engine, 1.0f);
        finishJob(engine, j);
    }
    deferred_.clear();
}

void SdlVideo::composeAside(Engine& engine, int id, int step, uint64_t key, int w, int h) {
    const uint64_t fit = fitKey(id, w, h);
    if (fitting_.count(fit) || unfit_.count(fit)) return;
    const SpriteInfo& info = engine.assets().info(id);
    PictureJob job;
    job.key = fit;
    job.id = id;
    stepPixels(info, step, job.w, job.h);
    job.svgFile = info.file;  // read (or its pixels read back from disk) on the helper
    SDL_RenderGetScale(renderer_, &job.scale, &job.scale);
    job.fitW = w;
    job.fitH = h;
    // Ahead of the pictures made for later: the frames draw this one the slow way until then.
    if (later_->add(job, true)) fitting_[fit] = key;
}

void SdlVideo::adoptComposed(PictureJob& j) {
    uint64_t key = 0;
    if (auto it = fitting_.find(j.key); it != fitting_.end()) {
        key = it->second;
        fitting_.erase(it);
    }
    SDL_Texture* t = j.surface && composer_ ? surfaceTexture(renderer_, j.surface) : nullptr;
    if (j.surface && !t) SDL_FreeSurface(j.surface);
    j.surface = nullptr;
    if (!t) {
        unfit_.insert(j.key);
        return;
    }
    auto held = key ? cache_.find(key) : cache_.end();
    SDL_Texture* source = held != cache_.end() ? held->second.tex : nullptr;
    composer_->adopt(j.id, t, source, j.fitW, j.fitH, j.bands, frame_);
    // Its picture is let go after the next frame drawn (unless a flipped copy draws it).
    if (source) composedSources_.push_back({key, source});
    ++composedAside_;
}

void SdlVideo::waitComposed(Engine& engine) {
    if (!later_) return;
    const Uint64 start = SDL_GetTicks64();
    PictureJob j;
    while (!fitting_.empty() && SDL_GetTicks64() - start < kComposeWaitMs) {
        if (later_->takeMade(j)) {
            if (largeJob(j) && SDL_GetTicks64() - shownAt_ >= 1) {
                showLoading(engine, 1.0f);
                shownAt_ = SDL_GetTicks64();
            }
            finishJob(engine, j);
        } else {
            SDL_Delay(1);
        }
        keepShowing_();
    }
}

SDL_Texture* SdlVideo::finishJob(Engine& engine, PictureJob& j) {
    if (j.fitW > 0) {
        adoptComposed(j);
        return nullptr;
    }
    SDL_Surface* surf = j.surface;
    const bool svg = j.svg || !j.svgFile.empty();
    if (!svg) surf = IMG_Load(engine.assets().info(j.id).file.c_str());  // the rare bitmap
    if (!svg && surf) j.opaque = surfaceOpaque(surf);
    if (j.fromDisk)
        ++fromDisk_;
    else if (!j.isPreview)
        ++rasterised_;
    rasteriseTicks_ += j.ticks;
    SDL_Texture* t = finishPicture(engine, j.id, surf, surf ? "" : (svg ? j.error.c_str() : IMG_GetError()));
    j.surface = nullptr;
    if (!t) return nullptr;
    if (j.isPreview && later_) {
        // The stand-in is drawn until the whole picture, made next, takes its place.
        PictureJob whole = j;
        whole.svg = nullptr;
        whole.svgFile = engine.assets().info(j.id).file;
        SDL_RenderGetScale(renderer_, &whole.scale, &whole.scale);
        whole.preview = 1;
        whole.isPreview = false;
        whole.fromDisk = false;
        if (later_->add(whole, true)) previews_.insert(j.key);
    } else if (auto it = previews_.find(j.key); it != previews_.end()) {
        previews_.erase(it);
        if (auto old = cache_.find(j.key); old != cache_.end()) {
            SDL_DestroyTexture(old->second.tex);
            cacheBytes_ -= old->second.bytes;
            cache_.erase(old);
        }
    }
    if (j.particle) {
        Tex& e = particleTex_[j.id];
        if (e.tex) SDL_DestroyTexture(e.tex);
        e = {t, j.w, j.h, 0, 0};
        return t;
    }
    if (auto it = cache_.find(j.key); it != cache_.end()) {
        // Made twice (drawn before the helpers were done): keep the first.
        SDL_DestroyTexture(t);
        return it->second.tex;
    }
    return store(j.key, t, j.opaque);
}

// --- Plans: what a scene needs, to start on as soon as it is asked for -------------

std::string SdlVideo::planName(const Engine& engine, const std::string& scene) const {
    (void)engine;
    return "plan " + scene + " " + std::to_string(width_) + "x" + std::to_string(height_);
}

const std::vector<SdlVideo::PlanItem>* SdlVideo::planOf(Engine& engine, const std::string& scene) {
    const std::string name = planName(engine, scene);
    if (auto it = plans_.find(name); it != plans_.end()) return &it->second;
    PictureCache* disk = diskCache(engine);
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

void SdlVideo::keepPlan(Engine& engine) {
    const std::string name = planName(engine, engine.sceneName());
    const std::vector<PlanItem>* known = planOf(engine, engine.sceneName());
    auto same = [](const PlanItem& a, const PlanItem& b) {
        return a.path == b.path && a.step == b.step && a.particle == b.particle && a.now == b.now;
    };
    if (known && std::equal(known->begin(), known->end(), plan_.begin(), plan_.end(), same)) return;
    std::string text;
    for (const PlanItem& p : plan_)
        text += std::to_string(p.step) + (p.particle ? " 1 " : " 0 ") + (p.now ? "1 " : "0 ") + p.path + "\n";
    plans_[name] = plan_;
    if (PictureCache* disk = diskCache(engine)) disk->storeNote(name, text);
}

void SdlVideo::sceneAsked(Engine& engine, const std::string& scene) {
    if (!renderer_ || !prepareOn_) return;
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
        if (id < 0 || failed_.count(id)) continue;
        const uint64_t key = p.particle ? particleKey(id) : cacheKey(id, p.step);
        askedKeys_.insert(key);
        if (!later->has(key) && jobFor(engine, id, p.step, p.particle, true, job)) later->add(job);
    }
}

void SdlVideo::frameNotDrawn(Engine& engine) {
    if (!later_) return;
    // Frames after the scene's first go on making (and taking in) what it hides, drawn or not.
    if (engine.frameCount() > preparedAt_ + 1) releaseLater();
    adoptMade(engine, kAdoptMillis);
}

void SdlVideo::render(Engine& engine) {
    reportOnce(engine);
    if (!renderer_) return;
    if (later_) adoptMade(engine, kAdoptMillis);
    drawFrame(engine);
    SDL_RenderPresent(renderer_);
    notePresented();
    releaseLater();
}

SDL_Surface* SdlVideo::grab(Engine& engine) {
    reportOnce(engine);
    if (!renderer_) return nullptr;
    // The back buffer of a window is undefined after presenting, so draw the
    // same frame again and read it before it is shown.
    if (window_) drawFrame(engine);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok =
        shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (window_) SDL_RenderPresent(renderer_);
    if (!ok) {
        if (shot) SDL_FreeSurface(shot);
        return nullptr;
    }
    // The canvas is opaque: what a player sees has no transparency.
    for (int y = 0; y < shot->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
    }
    return shot;
}

bool SdlVideo::screenshot(Engine& engine, const std::string& file) {
    // A screenshot asked for by name shows every picture whole, none a stand-in.
    if (!previews_.empty()) {
        finishAhead(engine);
        if (!window_) drawFrame(engine);
    }
    SDL_Surface* shot = grab(engine);
    std::string error = shot ? ShotWriter::save(shot, file) : std::string(SDL_GetError());
    if (!error.empty()) engine.log().error("Screenshot could not be written: " + file + " (" + error + ")");
    return error.empty();
}

bool SdlVideo::screenshotInBackground(Engine& engine, const std::string& file) {
    SDL_Surface* shot = grab(engine);
    if (!shot) {
        engine.log().error("Screenshot could not be taken: " + file + " (" + SDL_GetError() + ")");
        return false;
    }
    shots_.write(shot, file);
    return true;
}

void SdlVideo::recordedQuads(std::vector<sdlprobe::Quad>& out) const {
    std::unordered_map<SDL_Texture*, int> numbers;
    for (const Recorded& r : recorded_) {
        sdlprobe::Quad q;
        q.texture = numbers.emplace(r.tex, int(numbers.size())).first->second;
        SDL_QueryTexture(r.tex, nullptr, nullptr, &q.texW, &q.texH);
        q.opaque = r.blend == SDL_BLENDMODE_NONE;
        q.x = r.dst.x;
        q.y = r.dst.y;
        q.w = r.dst.w;
        q.h = r.dst.h;
        q.angle = r.angle;
        q.flipX = (r.flip & SDL_FLIP_HORIZONTAL) != 0;
        q.flipY = (r.flip & SDL_FLIP_VERTICAL) != 0;
        q.r = r.r;
        q.g = r.g;
        q.b = r.b;
        q.a = r.a;
        q.blend = r.blend == SDL_BLENDMODE_NONE ? 0 : r.blend == SDL_BLENDMODE_ADD ? 2 : 1;
        q.hasSrc = r.hasSrc;
        q.sx = r.src.x;
        q.sy = r.src.y;
        q.sw = r.src.w;
        q.sh = r.src.h;
        out.push_back(q);
    }
}

void SdlVideo::replay() {
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kSky[0], kSky[1], kSky[2], 255);
    SDL_RenderClear(renderer_);
    for (const Recorded& r : recorded_) {
        SDL_SetTextureColorMod(r.tex, r.r, r.g, r.b);
        SDL_SetTextureAlphaMod(r.tex, r.a);
        SDL_SetTextureBlendMode(r.tex, r.blend);
        const SDL_Rect* src = r.hasSrc ? &r.src : nullptr;
        if (r.angle == 0 && r.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, r.tex, src, &r.dst);
        else
            SDL_RenderCopyExF(renderer_, r.tex, src, &r.dst, r.angle, nullptr, r.flip);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<VideoBackend> makeSdlVideo(bool headless, int width, int height, bool fullscreen) {
    return std::make_unique<SdlVideo>(headless, width, height, fullscreen);
}

bool readPng(const std::string& file, std::vector<uint32_t>& argb, int& w, int& h) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    w = c->w;
    h = c->h;
    argb.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(c->pixels) + y * c->pitch), w,
                    argb.data() + size_t(y) * size_t(w));
    SDL_FreeSurface(c);
    return true;
}

namespace sdlprobe {
void recordDraws(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->setRecording(on);
}
int recordedDraws(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->recordedCount() : 0;
}
void replayRecorded(VideoBackend& video) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->replay();
}
void preparePictures(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->setPrepare(on);
}
int preparedPictures(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->preparedCount() : 0;
}
long rasterisedPictures(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->rasterisedCount()) : 0;
}
bool holdsPicture(VideoBackend& video, Engine& engine, int sprite, float pixelWidth, float pixelHeight) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v && v->holds(engine, sprite, pixelWidth, pixelHeight);
}
long diskPictures(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->fromDiskCount()) : 0;
}
double rasterisedMillis(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->rasterisedMillis() : 0;
}
int preparePictureLimit() { return kPreparePictures; }
void recordedQuads(VideoBackend& video, std::vector<Quad>& out) {
    out.clear();
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->recordedQuads(out);
}
void drawPlainly(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->setPlain(on);
}
void particlesPlainly(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->setPlainParticles(on);
}
void finishPreparing(VideoBackend& video, Engine& engine) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->settle(engine);
}
void waitForHelpers(VideoBackend& video) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->waitAhead();
}
long picturesAhead(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->aheadCount()) : 0;
}
double longestFrameGap(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->takeLongestGap() : 0;
}
void settleHelpers(VideoBackend& video) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->settleAhead();
}
long bytesMadeAhead(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->aheadBytes()) : 0;
}
long madeAheadLimit() { return long(kAheadBytes); }
long standIns(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->standInCount()) : 0;
}
long composedAside(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->composedAside() : 0;
}
void composeAside(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->setComposeAside(on);
}
long composedInFrames(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->composedInFrames() : 0;
}
}  // namespace sdlprobe

}  // namespace sv

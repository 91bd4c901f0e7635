// The SDL video back end: the engine's calls passed on to the rooms that do
// the work (see sdl_video.h), the frame put together from them, the loading
// screen shown on its own while a scene is prepared, and screenshots.
#include "platform/sdl/sdl_video.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/core/engine.h"
#include "platform/sdl/picture_steps.h"

namespace sv {

SdlVideo::SdlVideo(bool headless, int width, int height, bool fullscreen)
    : window_(headless, width, height, fullscreen),
      store_(window_),
      canvas_(window_, store_),
      preparer_(window_, store_, [this](Engine& engine, float progress) { showLoading(engine, progress); }),
      drawer_(window_, store_, preparer_, canvas_),
      widgets_(window_, store_, preparer_, canvas_) {}

SdlVideo::~SdlVideo() { shots_.join(); }

bool SdlVideo::pollEvents(Engine& engine, Input& input) {
    window_.reportOnce(engine);
    shots_.poll(engine.log());
    bool shotAsked = false;
    const bool open = window_.pollEvents(engine, input, shotAsked);
    if (shotAsked) {
        std::string dir = engine.options().pictureDir.empty() ? "." : engine.options().pictureDir;
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        std::string file = dir + "/stormvane-" + stamp + ".png";
        screenshotInBackground(engine, file);  // logged once written
    }
    return open;
}

void SdlVideo::render(Engine& engine) {
    window_.reportOnce(engine);
    if (!window_.renderer()) return;
    if (!window_.visible()) {
        // A hidden or minimised window is not drawn; what is made for later goes on.
        preparer_.frameNotDrawn(engine);
        return;
    }
    preparer_.beforeFrame(engine);
    drawFrame(engine);
    // A frame whose picture cannot have changed is neither drawn nor shown again.
    const bool damaged = window_.takeDamaged();
    if (damaged || !canvas_.unchanged(store_.made())) {
        canvas_.flush(store_.made());
        window_.present();
    }
    preparer_.releaseLater();
}

void SdlVideo::drawFrame(Engine& engine) {
    store_.nextFrame();
    canvas_.clearRecorded();
    canvas_.begin();
    canvas_.clip(nullptr);
    drawer_.drawScene(engine);
    preparer_.dropComposedSources([this](SDL_Texture* tex) { return drawer_.drawsAsIs(tex); });
    preparer_.frameDrawn(engine);
    // While loading, the old screen's labels and buttons are not drawn: the
    // loading screen dims the world alone, never half-hidden texts.
    if (!engine.isLoading())
        widgets_.drawWidgets(engine);
    else
        widgets_.drawLoading(engine, engine.loadingProgress());
    // Forget the texts of labels that are gone.
    if (store_.frame() % 120 == 0) store_.forgetGoneTexts();
}

void SdlVideo::loadProgress(Engine& engine) {
    // The bar holds at nine tenths while the scene is built; its pictures fill the rest.
    if (window_.renderer() && preparer_.behindLoadingScreen(engine)) showLoading(engine, 0.9f);
}

void SdlVideo::prepareScene(Engine& engine) {
    window_.reportOnce(engine);
    preparer_.clearPrepared();
    if (!window_.renderer() || !preparer_.prepareOn()) return;
    // The previous scene's last frame is no longer protected from the cache's
    // trimming; what is prepared now is, until the frames take over.
    store_.nextFrame();
    // A load behind the loading screen keeps showing it, its bar filling the
    // last stretch; a direct load simply takes a little longer.
    const bool loading = preparer_.behindLoadingScreen(engine);
    preparer_.prepare(engine, loading);
    if (loading) composeAhead(engine);
    preparer_.finishPreparing(engine, loading);
    // Shown once more, so the scene's first frame follows the last step of the load closely.
    if (loading) showLoading(engine, 1.0f);
}

void SdlVideo::composeAhead(Engine& engine) {
    if (!preparer_.composes()) return;
    // Placed as the first frame will place them; the large upright ones are
    // composed now, behind the loading screen, instead of in the frames after it.
    preparer_.beginComposingAhead(engine);
    drawer_.placeAll(engine);
    preparer_.endComposingAhead(engine, [this](SDL_Texture* tex) { return drawer_.drawsAsIs(tex); });
    drawer_.clearItems();
}

void SdlVideo::showLoading(Engine& engine, float progress) {
    canvas_.begin();
    canvas_.clip(nullptr);
    // On its own the dimmed sky is one colour: cleared to it at once instead of
    // blending a full-screen fill over the sky (most of a loading frame's time).
    Uint8 dim[3];
    const Uint8 a = to8(WidgetDrawer::kLoadingDim.a);
    const float fill[3] = {WidgetDrawer::kLoadingDim.r, WidgetDrawer::kLoadingDim.g, WidgetDrawer::kLoadingDim.b};
    for (int i = 0; i < 3; ++i) dim[i] = Uint8((to8(fill[i]) * a + FrameDrawer::kSky[i] * (255 - a) + 127) / 255);
    canvas_.clear(dim[0], dim[1], dim[2]);
    widgets_.drawLoading(engine, progress, false);
    canvas_.flush(store_.made());
    window_.present();
    window_.pumpEvents();  // the window stays responsive; events wait for the next frame
}

SDL_Surface* SdlVideo::grab(Engine& engine) {
    window_.reportOnce(engine);
    SDL_Renderer* renderer = window_.renderer();
    if (!renderer) return nullptr;
    // The back buffer of a window is undefined after presenting, so draw the
    // same frame again and read it before it is shown.
    if (window_.windowed()) {
        drawFrame(engine);
        canvas_.flush(store_.made());
    }
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, window_.width(), window_.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (window_.windowed()) SDL_RenderPresent(renderer);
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
    if (preparer_.showsStandIns()) {
        preparer_.finishAhead(engine);
        if (!window_.windowed()) {
            drawFrame(engine);
            canvas_.flush(store_.made());
        }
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

bool SdlVideo::holds(Engine& engine, int id, float pw, float ph) const {
    if (id < 0 || id >= engine.assets().count()) return false;
    const int exact = exactStep(int(std::lround(pw)), int(std::lround(ph)));
    return store_.has(cacheKey(id, sizeStep(engine.assets().info(id), pw, ph))) || store_.has(cacheKey(id, exact));
}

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

}  // namespace sv

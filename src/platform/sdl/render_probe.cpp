// The measuring and observing hooks of the SDL video back end (render_probe.h):
// each looks into one of the back end's rooms, and does nothing on another back end.
#include "platform/sdl/render_probe.h"

#include "platform/sdl/sdl_video.h"

namespace sv {

namespace sdlprobe {
void recordDraws(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->canvas().setRecording(on);
}
int recordedDraws(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->canvas().recordedCount() : 0;
}
void replayRecorded(VideoBackend& video) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->replay();
}
void preparePictures(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->preparer().setPrepare(on);
}
int preparedPictures(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->preparer().preparedCount() : 0;
}
long rasterisedPictures(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->store().rasterised()) : 0;
}
bool holdsPicture(VideoBackend& video, Engine& engine, int sprite, float pixelWidth, float pixelHeight) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v && v->holds(engine, sprite, pixelWidth, pixelHeight);
}
long diskPictures(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->store().fromDisk()) : 0;
}
std::weak_ptr<PictureCache> diskCache(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? std::weak_ptr<PictureCache>(v->store().disk()) : std::weak_ptr<PictureCache>();
}
double rasterisedMillis(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->store().rasterisedMillis() : 0;
}
int preparePictureLimit() { return ScenePreparer::kPreparePictures; }
void recordedQuads(VideoBackend& video, std::vector<Quad>& out) {
    out.clear();
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->canvas().recordedQuads(out);
}
void drawPlainly(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) {
        v->preparer().setPlain(on);
        v->canvas().setPlain(on);
    }
}
void drawEveryFrame(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->canvas().setDrawAlways(on);
}
void particlesPlainly(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->drawer().setPlainParticles(on);
}
void finishPreparing(VideoBackend& video, Engine& engine) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->preparer().finishAhead(engine);
}
void waitForHelpers(VideoBackend& video) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->preparer().waitAhead();
}
long picturesAhead(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->preparer().aheadCount()) : 0;
}
double longestFrameGap(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->window().takeLongestGap() : 0;
}
void settleHelpers(VideoBackend& video) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->preparer().settleAhead();
}
long bytesMadeAhead(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->preparer().aheadBytes()) : 0;
}
long madeAheadLimit() { return long(ScenePreparer::kAheadBytes); }
long standIns(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? long(v->preparer().standInCount()) : 0;
}
long composedAside(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->preparer().composedAside() : 0;
}
void composeAside(VideoBackend& video, bool on) {
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) v->preparer().setComposeAside(on);
}
long composedInFrames(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->preparer().composedInFrames() : 0;
}
void pushWindowEvent(WindowEvent event) {
    static constexpr Uint8 kSdl[] = {SDL_WINDOWEVENT_SHOWN,        SDL_WINDOWEVENT_HIDDEN,
                                     SDL_WINDOWEVENT_MINIMIZED,    SDL_WINDOWEVENT_RESTORED,
                                     SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST};
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = kSdl[int(event)];
    SDL_PushEvent(&ev);
}
long presentedFrames(VideoBackend& video) {
    auto* v = dynamic_cast<SdlVideo*>(&video);
    return v ? v->window().presented() : 0;
}
}  // namespace sdlprobe

}  // namespace sv

// The measuring and observing hooks of the SDL video back end (render_probe.h):
// each looks into one of the back end's rooms, and does nothing on another back end.
#include "platform/sdl/render_probe.h"

#include <utility>

#include "platform/sdl/sdl_video.h"

namespace sv {

namespace {
// Puts `ask` to the SDL back end; on another back end nothing is done and the
// answer is the empty one (0, false, no cache).
template <class Ask>
auto onSdl(VideoBackend& video, Ask&& ask) {
    using Answer = decltype(ask(std::declval<SdlVideo&>()));
    // The cast gives null when the back end is of another type, so `ask` is then not called and
    // whatever it captured by reference stays as the caller left it.
    if (auto* v = dynamic_cast<SdlVideo*>(&video)) return ask(*v);
    // Value-initialised, so a number comes back as 0 and a `weak_ptr` as an empty one that reads
    // as expired. When `ask` returns nothing, `Answer` is void and `return void()` is still valid,
    // which lets the setters below share this template.
    return Answer();
}
}  // namespace

namespace sdlprobe {
void recordDraws(VideoBackend& video, bool on) {
    onSdl(video, [&](SdlVideo& v) { v.canvas().setRecording(on); });
}
int recordedDraws(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return v.canvas().recordedCount(); });
}
void replayRecorded(VideoBackend& video) {
    onSdl(video, [&](SdlVideo& v) { v.replay(); });
}
void preparePictures(VideoBackend& video, bool on) {
    onSdl(video, [&](SdlVideo& v) { v.preparer().setPrepare(on); });
}
int preparedPictures(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return v.preparer().preparedCount(); });
}
long rasterisedPictures(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return long(v.store().rasterised()); });
}
bool holdsPicture(VideoBackend& video, Engine& engine, int sprite, float pixelWidth, float pixelHeight) {
    return onSdl(video, [&](SdlVideo& v) { return v.holds(engine, sprite, pixelWidth, pixelHeight); });
}
long diskPictures(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return long(v.store().fromDisk()); });
}
std::weak_ptr<PictureCache> diskCache(VideoBackend& video) {
    // The explicit `weak_ptr` also fixes the type `onSdl` returns. The caller gets no ownership,
    // so holding the answer does not delay the expiry it is there to observe.
    return onSdl(video, [&](SdlVideo& v) { return std::weak_ptr<PictureCache>(v.store().disk()); });
}
double rasterisedMillis(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return v.store().rasterisedMillis(); });
}
int preparePictureLimit() { return ScenePreparer::kPreparePictures; }
void recordedQuads(VideoBackend& video, std::vector<Quad>& out) {
    // Emptied before the back end is asked, so on another back end the caller gets an empty list
    // and not the quads of an earlier call.
    out.clear();
    onSdl(video, [&](SdlVideo& v) { v.canvas().recordedQuads(out); });
}
void drawPlainly(VideoBackend& video, bool on) {
    onSdl(video, [&](SdlVideo& v) {
        // Both rooms have to switch together: the preparer chooses the size a picture is made at
        // (plain drawing takes the exact pixel size even when no such picture is cached yet),
        // while the canvas has its own setting.
        v.preparer().setPlain(on);
        v.canvas().setPlain(on);
    });
}
void drawEveryFrame(VideoBackend& video, bool on) {
    onSdl(video, [&](SdlVideo& v) { v.canvas().setDrawAlways(on); });
}
void particlesPlainly(VideoBackend& video, bool on) {
    onSdl(video, [&](SdlVideo& v) { v.drawer().setPlainParticles(on); });
}
void finishPreparing(VideoBackend& video, Engine& engine) {
    // `finishAhead` first releases the pictures held back until the scene's first frame, then
    // waits, then adopts with a limit of 1e9 ms in place of a frame's 2 ms. Without helpers it
    // returns at once.
    onSdl(video, [&](SdlVideo& v) { v.preparer().finishAhead(engine); });
}
void waitForHelpers(VideoBackend& video) {
    onSdl(video, [&](SdlVideo& v) { v.preparer().waitAhead(); });
}
long picturesAhead(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return long(v.preparer().aheadCount()); });
}
double longestFrameGap(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return v.window().takeLongestGap(); });
}
void settleHelpers(VideoBackend& video) {
    onSdl(video, [&](SdlVideo& v) { v.preparer().settleAhead(); });
}
long bytesMadeAhead(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return long(v.preparer().aheadBytes()); });
}
// The same bound is handed to the helpers' job queue and to the batch made while a scene is
// prepared.
long madeAheadLimit() { return long(ScenePreparer::kAheadBytes); }
long standIns(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return long(v.preparer().standInCount()); });
}
long composedAside(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return v.preparer().composedAside(); });
}
void composeAside(VideoBackend& video, bool on) {
    onSdl(video, [&](SdlVideo& v) { v.preparer().setComposeAside(on); });
}
long composedInFrames(VideoBackend& video) {
    // A picture the renderer composes while `composingAhead_` is set is left out of this count,
    // and it is not in `composedAside` either.
    return onSdl(video, [&](SdlVideo& v) { return v.preparer().composedInFrames(); });
}
void pushWindowEvent(WindowEvent event) {
    // Indexed by the enumerator's value, so the order must match `WindowEvent`: `Minimized` is 2
    // and picks the third entry. A new enumerator needs its entry at the same position, or the
    // index runs past the end.
    static constexpr Uint8 kSdl[] = {SDL_WINDOWEVENT_SHOWN,        SDL_WINDOWEVENT_HIDDEN,
                                     SDL_WINDOWEVENT_MINIMIZED,    SDL_WINDOWEVENT_RESTORED,
                                     SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST};
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = kSdl[int(event)];
    // SDL copies the event into its queue, so the local may go out of scope. The queue belongs to
    // the whole process, which is why no back end is passed in.
    SDL_PushEvent(&ev);
}
long presentedFrames(VideoBackend& video) {
    return onSdl(video, [&](SdlVideo& v) { return v.window().presented(); });
}
}  // namespace sdlprobe

}  // namespace sv

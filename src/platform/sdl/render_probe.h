#pragma once
// Measuring and observing hooks of the SDL video back end, for the render
// benchmark and the front-end tests: record the draw calls of one frame, then
// replay exactly those calls with nothing of ours around them (no sorting, no
// caches, no layout), which is the bare SDL loop the back end's cost is
// compared with; and look into the picture cache that preparing a scene fills.
// No SDL types leak from here. On any other back end they do nothing.
#include <cstdint>
#include <memory>
#include <vector>

namespace sv {
class Engine;
class PictureCache;
class VideoBackend;
namespace sdlprobe {
// One kept draw call as plain numbers: which texture (numbered in the order
// the frame first used it), its size and whether it has no see-through pixel,
// where it went, how it was turned, tinted and blended (0 none, 1 blend, 2 add).
struct Quad {
    int texture = 0;
    int texW = 0, texH = 0;
    bool opaque = false;
    float x = 0, y = 0, w = 0, h = 0;
    double angle = 0;
    bool flipX = false, flipY = false;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    int blend = 1;
    bool hasSrc = false;
    int sx = 0, sy = 0, sw = 0, sh = 0;
};
// The kept draw calls, into out.
void recordedQuads(VideoBackend& video, std::vector<Quad>& out);
// Whether frames are drawn the plain way: every visible picture whole and on
// its own, nothing left out for being covered, composed ahead or batched.
void drawPlainly(VideoBackend& video, bool on);
// The same for the particles alone: each drawn on its own, tinted, sized and turned as it is.
void particlesPlainly(VideoBackend& video, bool on);
// Whether the next render() keeps a copy of its draw calls (replacing the last one kept).
void recordDraws(VideoBackend& video, bool on);
// Number of draw calls kept.
int recordedDraws(VideoBackend& video);
// Clears, issues the kept draw calls straight to SDL and presents.
void replayRecorded(VideoBackend& video);
// Whether prepareScene rasterises the scene's pictures ahead (on by default).
void preparePictures(VideoBackend& video, bool on);
// Pictures the last prepareScene chose to make (before its first frame or on helper threads).
int preparedPictures(VideoBackend& video);
// Pictures rasterised since the back end was made (prepared or drawn).
long rasterisedPictures(VideoBackend& video);
// Pictures read back from the disk cache instead of rasterised.
long diskPictures(VideoBackend& video);
// The disk cache, watched: it expires once the back end and every helper that
// may still write to it (a copy of a picture made again elsewhere) are gone.
std::weak_ptr<PictureCache> diskCache(VideoBackend& video);
// Milliseconds spent rasterising them (and reading them back).
double rasterisedMillis(VideoBackend& video);
// Whether the cache holds the sprite's picture at the size step it is drawn at for this pixel size.
bool holdsPicture(VideoBackend& video, Engine& engine, int sprite, float pixelWidth, float pixelHeight);
// How many pictures one prepareScene prepares at most.
int preparePictureLimit();
// Waits for the pictures being made ahead (on helper threads) and turns them into textures.
void finishPreparing(VideoBackend& video, Engine& engine);
// Waits for the pictures being made ahead without turning them into textures (the next frame does).
void waitForHelpers(VideoBackend& video);
// Pictures being made ahead and not yet turned into textures.
long picturesAhead(VideoBackend& video);
// Waits until the helpers are making nothing and may start nothing more (their made pictures not taken).
void settleHelpers(VideoBackend& video);
// Bytes of the pictures made ahead and not yet turned into textures.
long bytesMadeAhead(VideoBackend& video);
// What those may hold at once (one picture alone may be larger).
long madeAheadLimit();
// The longest time in milliseconds between two shown frames (loading screens included)
// since the last call; the next call measures from the next frame shown.
double longestFrameGap(VideoBackend& video);
// Pictures drawn from a smaller stand-in until they are made whole.
long standIns(VideoBackend& video);
// Large pictures composed at their drawn size while a frame was drawn (not while a scene was prepared).
long composedInFrames(VideoBackend& video);
// Large pictures composed at their drawn size on a helper thread, from the picture's pixels.
long composedAside(VideoBackend& video);
// Whether helpers compose the large pictures (on by default where there are helpers); off: the renderer does.
void composeAside(VideoBackend& video, bool on);
// A window event as SDL would report it, queued for the next poll.
enum class WindowEvent { Shown, Hidden, Minimized, Restored, FocusGained, FocusLost };
void pushWindowEvent(WindowEvent event);
// Whether every frame is drawn and shown even when its picture cannot have changed.
void drawEveryFrame(VideoBackend& video, bool on);
// Frames shown (presented) so far; a frame whose picture cannot have changed is not.
long presentedFrames(VideoBackend& video);
}  // namespace sdlprobe
}  // namespace sv

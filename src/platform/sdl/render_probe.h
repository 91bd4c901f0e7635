#pragma once
// Measuring and observing hooks of the SDL video back end, for the render
// benchmark and the front-end tests: record the draw calls of one frame, then
// replay exactly those calls with nothing of ours around them (no sorting, no
// caches, no layout), which is the bare SDL loop the back end's cost is
// compared with; and look into the picture cache that preparing a scene fills.
// No SDL types leak from here. On any other back end they do nothing.
namespace sv {
class Engine;
class VideoBackend;
namespace sdlprobe {
// Whether the next render() keeps a copy of its draw calls (replacing the last one kept).
void recordDraws(VideoBackend& video, bool on);
// Number of draw calls kept.
int recordedDraws(VideoBackend& video);
// Clears, issues the kept draw calls straight to SDL and presents.
void replayRecorded(VideoBackend& video);
// Whether prepareScene rasterises the scene's pictures ahead (on by default).
void preparePictures(VideoBackend& video, bool on);
// Pictures the last prepareScene rasterised.
int preparedPictures(VideoBackend& video);
// Pictures rasterised since the back end was made (prepared or drawn).
long rasterisedPictures(VideoBackend& video);
// Pictures read back from the disk cache instead of rasterised.
long diskPictures(VideoBackend& video);
// Milliseconds spent rasterising them (and reading them back).
double rasterisedMillis(VideoBackend& video);
// Whether the cache holds the sprite's picture at the size step it is drawn at for this pixel size.
bool holdsPicture(VideoBackend& video, Engine& engine, int sprite, float pixelWidth, float pixelHeight);
// How many pictures one prepareScene rasterises at most.
int preparePictureLimit();
}  // namespace sdlprobe
}  // namespace sv

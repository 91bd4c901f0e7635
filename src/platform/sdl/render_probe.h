#pragma once
// Measuring hooks of the SDL video back end, for the render benchmark: record
// the draw calls of one frame, then replay exactly those calls with nothing of
// ours around them (no sorting, no caches, no layout), which is the bare SDL
// loop the back end's cost is compared with. No SDL types leak from here.
namespace sv {
class VideoBackend;
namespace sdlprobe {
// Whether the next render() keeps a copy of its draw calls (replacing the last one kept).
void recordDraws(VideoBackend& video, bool on);
// Number of draw calls kept.
int recordedDraws(VideoBackend& video);
// Clears, issues the kept draw calls straight to SDL and presents.
void replayRecorded(VideoBackend& video);
}  // namespace sdlprobe
}  // namespace sv

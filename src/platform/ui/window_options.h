#pragma once
// The window's size and fullscreen state: from the command line, else as the
// player last left them (kept in the settings store), else 1280x720 windowed.
#include <string>

namespace sv {

class PrefsStore;

struct WindowOptions {
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
    static constexpr int kMinSide = 200, kMaxSide = 16384;  // what a window side may be
    int width = kDefaultWidth, height = kDefaultHeight;
    bool fullscreen = false;
    bool sizeGiven = false;        // --window was on the command line
    bool fullscreenGiven = false;  // --fullscreen was on the command line

    // Settings keys.
    static constexpr const char* kSizeKey = "window_size";  // text "WxH", one write per change
    static constexpr const char* kFullscreenKey = "fullscreen";

    // Parses "WxH" (e.g. "2400x1080") into the size; false for anything else or a side out of range.
    static bool parseSize(const std::string& text, int& w, int& h);
    // The command line's choices over what the settings remember (ignoring bad stored values).
    static WindowOptions resolve(const WindowOptions& commandLine, const PrefsStore& settings);
    // Remember a size the player gave the window, or the fullscreen state.
    static void rememberSize(PrefsStore& settings, int w, int h);
    static void rememberFullscreen(PrefsStore& settings, bool on);
};

}  // namespace sv

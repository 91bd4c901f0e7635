/*
 * Checks a stored or typed window size, puts the command line's choices over the saved ones, and
 * saves later changes under the same limits it reads them with.
 */
#include "platform/ui/window_options.h"

#include <cstdlib>
#include <string>

#include "platform/store/prefs.h"

namespace sv {

namespace {
bool sideOk(long v) { return v >= WindowOptions::kMinSide && v <= WindowOptions::kMaxSide; }

bool parseSide(const std::string& s, long& out) {
    // Six digits fit a 32-bit long, so strtol cannot overflow; the digit test also stops the signs
    // and spaces it would accept.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return sideOk(out);
}
}  // namespace

bool WindowOptions::parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long a = 0, b = 0;
    // Both sides must pass before w and h change. "800x600x2" fails because the height text is
    // "600x2".
    if (!parseSide(text.substr(0, x), a) || !parseSide(text.substr(x + 1), b)) return false;
    w = int(a);
    h = int(b);
    return true;
}

WindowOptions WindowOptions::resolve(const WindowOptions& cmd, const PrefsStore& settings) {
    WindowOptions out = cmd;
    if (!cmd.sizeGiven) {
        int w = 0, h = 0;
        if (parseSize(settings.getString(kSizeKey), w, h)) {
            out.width = w;
            out.height = h;
        }
    }
    if (!cmd.fullscreenGiven) out.fullscreen = settings.getInt(kFullscreenKey, 0) == 1;
    return out;
}

void WindowOptions::rememberSize(PrefsStore& settings, int w, int h) {
    if (!sideOk(w) || !sideOk(h)) return;
    settings.setString(kSizeKey, std::to_string(w) + "x" + std::to_string(h));
}

void WindowOptions::rememberFullscreen(PrefsStore& settings, bool on) { settings.setInt(kFullscreenKey, on ? 1 : 0); }

}  // namespace sv

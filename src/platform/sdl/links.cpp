// Opening a link in the platform's browser, and saying when there is none.
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>
#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>
#endif

namespace sv {

namespace {
// Whether the desktop's link opener (xdg-open, which SDL hands links to) is on the PATH.
// SDL starts it detached and cannot tell when it is missing, so this is asked first.
bool desktopOpenerFound() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view dirs = path;
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty() && access((std::string(dir) + "/xdg-open").c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return false;
#else
    return true;
#endif
}
}  // namespace

// Opens a link in the platform's browser; false when it could not be handed over.
bool platformOpenURL(const std::string& url) { return desktopOpenerFound() && SDL_OpenURL(url.c_str()) == 0; }

}  // namespace sv

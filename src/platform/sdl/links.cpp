#include <SDL.h>

#include <string>

namespace sv {

// Opens a link in the platform's browser.
void platformOpenURL(const std::string& url) { SDL_OpenURL(url.c_str()); }

}  // namespace sv

// The system's preferred locales through SDL (the locale environment on the
// desktop, navigator.languages in the browser).
#include "platform/core/locale.h"

#include <SDL.h>

namespace sv {

std::vector<std::string> preferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (const SDL_Locale* l = list; l->language; ++l) {
        std::string name = l->language;
        if (l->country) name += std::string("_") + l->country;
        out.push_back(name);
    }
    SDL_free(list);
    return out;
}

}  // namespace sv

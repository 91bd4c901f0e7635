// Glyph coverage of the game's font through SDL_ttf.
#include "platform/ui/font_check.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <set>

namespace sv {

namespace {

// Decodes one UTF-8 sequence at `i` (advancing it); U+FFFD for a malformed one.
char32_t nextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes; a stray 0x80 fits
    // no case and gives 0.
    const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + size_t(n) > s.size()) {
        // One byte is still consumed, so the caller's loop ends.
        ++i;
        return 0xFFFD;
    }
    // For two bytes the mask is 0xFF >> 3 = 0x1F: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    i += size_t(n);
    return c;
}

}  // namespace

std::string missingGlyphs(const std::string& fontFile, const std::string& utf8, std::string& error) {
    // True only when this call started SDL_ttf, so a library already running is left running at
    // the end.
    const bool started = TTF_WasInit() == 0 && TTF_Init() == 0;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 16);
    std::string missing;
    if (!font) {
        error = std::string("the font could not be opened: ") + TTF_GetError();
        missing = utf8;
    } else {
        std::set<char32_t> seen;
        for (size_t i = 0; i < utf8.size();) {
            const size_t at = i;
            const char32_t c = nextCodePoint(utf8, i);
            // Repeats are skipped, so a missing character is listed once, where it first appears.
            if (c == '\n' || !seen.insert(c).second) continue;
            if (!TTF_GlyphIsProvided32(font, Uint32(c))) missing += utf8.substr(at, i - at);
        }
        TTF_CloseFont(font);
    }
    if (started) TTF_Quit();
    return missing;
}

}  // namespace sv

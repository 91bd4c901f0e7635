#pragma once
// Whether the game's font can draw a text: every letter of every language the
// game ships must be in the font, or the player sees empty boxes.
#include <string>

namespace sv {

// The characters of a UTF-8 text that the font file has no glyph for (each once, in order of
// appearance, as UTF-8). `error` is set, and everything counts as missing, when the font cannot be opened.
std::string missingGlyphs(const std::string& fontFile, const std::string& utf8, std::string& error);

}  // namespace sv

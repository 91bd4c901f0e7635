// Text measuring for the fit rule through SDL_ttf, wrapping at spaces the way
// SDL_ttf's wrapped rendering does.
#include "platform/ui/text_fit.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace sv {

// An open font; ttf stays null when the file could not be opened, and the entry is kept so the
// open is not tried again.
struct TextFitter::Font {
    TTF_Font* ttf = nullptr;
};

namespace {

// Added to the pixel size in the keys of fonts_, so bold 24 is 24 and regular 24 is 65560.
constexpr int kRegularFace = 1 << 16;
constexpr size_t kMemoCap = 4096;  // distinct texts and boxes remembered

// Box sides count in quarter units, so widths 100 and 100.1 both round to 400 and share one
// remembered result.
uint64_t keyOf(const std::string& text, int fontSize, float w, float h, bool bold) {
    uint64_t k = std::hash<std::string>{}(text);
    auto mix = [&](uint64_t v) { k ^= v + 0x9e3779b97f4a7c15ull + (k << 6) + (k >> 2); };
    mix(uint64_t(fontSize));
    mix(uint64_t(std::lround(w * 4)));
    mix(uint64_t(std::lround(h * 4)));
    mix(bold ? 1 : 0);
    return k;
}

}  // namespace

TextFitter::TextFitter(std::string fontFile) : fontFile_(std::move(fontFile)) {
    // started_ is set only when this object brought SDL_ttf up, so the destructor leaves a library
    // started elsewhere running.
    if (TTF_WasInit() == 0) started_ = TTF_Init() == 0;
}

TextFitter::~TextFitter() {
    for (auto& [px, f] : fonts_) {
        if (f->ttf) TTF_CloseFont(f->ttf);
        delete f;
    }
    if (started_) TTF_Quit();
}

TextFitter::Font* TextFitter::font(int px, bool bold) {
    const int key = px + (bold ? 0 : kRegularFace);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string file = fontFile_;
    if (!bold) {
        std::string regular = file;
        const size_t at = regular.rfind("-Bold");
        // Font-Bold.ttf becomes Font.ttf; without such a file the bold one is used.
        if (at != std::string::npos) regular.erase(at, 5);
        std::error_code ec;
        if (std::filesystem::is_regular_file(regular, ec)) file = regular;
    }
    auto* f = new Font;
    f->ttf = TTF_OpenFont(file.c_str(), px);
    fonts_[key] = f;
    return f;
}

TextFit TextFitter::measure(const std::string& text, int fontSize, float boxW, bool bold) {
    TextFit r;
    r.fontSize = fontSize;
    Font* f = font(fontSize, bold);
    if (!f->ttf) return r;  // no font: nothing can be measured, so nothing is shrunk
    auto width = [&](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f->ttf, s.c_str(), &w, &h);
        return float(w);
    };
    // Greedy wrapping at spaces and line breaks.
    size_t start = 0;
    // The <= lets a text that ends in a line break count its last, empty line: one letter and a
    // break make two lines.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            const std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word wider than the box still gets a line to itself, so the width can come out
            // above boxW, which fit() reads as too wide.
            if (!line.empty() && width(candidate) > boxW) {
                r.width = std::max(r.width, width(line));
                ++r.lines;
                line = word;
            } else {
                line = candidate;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        r.width = std::max(r.width, width(line));
        ++r.lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    r.height = float(TTF_FontLineSkip(f->ttf)) * float(r.lines);
    return r;
}

TextFit TextFitter::fit(const std::string& text, int fontSize, float w, float h, bool bold, int maxLines) {
    if (text.empty() || fontSize <= 0) return {fontSize, 0, 0, 0, true};
    const uint64_t key = keyOf(text, fontSize, w, h, bold) ^ (uint64_t(maxLines) << 56);
    auto it = memo_.find(key);
    if (it != memo_.end()) return it->second;
    const int least = std::max(4, int(std::ceil(float(fontSize) * kLeastScale)));
    TextFit r;
    // Steps down by about a twelfth: 48, 44, 41, 38. The outer max makes the last step land
    // exactly on the least size, where the loop ends whether or not the text fits.
    for (int px = fontSize;; px = std::max(least, px - std::max(1, px / 12))) {
        r = measure(text, px, w, bold);
        // A box holds as many lines as its height gives room for with some air (a button or a
        // caption one, a paragraph several): more lines than that do not fit.
        const bool wide = r.width > w;
        const float lineSkip = r.lines > 0 ? r.height / float(r.lines) : 0;
        // With a line skip of 20 and a height of 50, 50 / 23 leaves room for 2 lines; a box lower
        // than one line still has room for 1.
        const int room = maxLines > 0 ? maxLines : lineSkip > 0 ? std::max(1, int(h / (lineSkip * 1.15f))) : 1;
        const bool tall = r.lines > room;
        r.fits = !wide && !tall;
        if (r.fits || px == least) break;
    }
    // Dropping the whole memo only costs measuring again.
    if (memo_.size() >= kMemoCap) memo_.clear();
    memo_.emplace(key, r);
    return r;
}

}  // namespace sv

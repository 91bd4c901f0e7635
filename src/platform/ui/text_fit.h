#pragma once
// Making a widget's text fit its box. A text is drawn at its widget's font
// size and wrapped at the box's width; when that does not fit (a longer
// translation, a narrower screen), it is drawn smaller, down to a least size,
// rather than spilling over its button or panel. A text fits when no line is
// wider than the box and it has no more lines than the box's height gives room
// for (one on a button or a caption, several in a paragraph). The renderer and
// the layout checks share this one rule.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/components.h"

namespace sv {

struct TextFit {
    int fontSize = 0;  // the size to draw at, in reference pixels
    int lines = 0;     // lines after wrapping at the box's width
    float width = 0;   // the widest line and the lines' height, in reference pixels
    float height = 0;
    bool fits = true;  // false when even the least size spills over the box
};

class TextFitter {
public:
    // The smallest share of its size a text may shrink to.
    static constexpr float kLeastScale = 0.6f;

    // Measures with this font file (the bold face; the regular one beside it for regular text).
    explicit TextFitter(std::string fontFile);
    ~TextFitter();
    TextFitter(const TextFitter&) = delete;
    TextFitter& operator=(const TextFitter&) = delete;

    // The share of a button's width its text may use: the rounded ends stay clear.
    static constexpr float kButtonFace = 0.86f;

    // The size at which `text` fits a box of w x h reference pixels when drawn at
    // `fontSize` (remembered, so a frame asking again measures nothing), in at most
    // `maxLines` lines (0: as many as the box's height gives room for).
    TextFit fit(const std::string& text, int fontSize, float w, float h, bool bold = true, int maxLines = 0);
    // The same for a widget's text in its box of w x h: a button's text is one line that
    // keeps off the button's ends.
    TextFit fit(const Widget& widget, float w, float h) {
        const bool button = widget.kind == WidgetKind::Button;
        return fit(widget.text, widget.fontSize, button ? w * kButtonFace : w, h, widget.bold, button ? 1 : 0);
    }

private:
    struct Font;
    TextFit measure(const std::string& text, int fontSize, float w, bool bold);
    Font* font(int px, bool bold);
    std::string fontFile_;
    std::unordered_map<int, Font*> fonts_;  // by size, regular faces with 1 << 16 added
    std::unordered_map<uint64_t, TextFit> memo_;
    bool started_ = false;  // this fitter started the font library
};

}  // namespace sv

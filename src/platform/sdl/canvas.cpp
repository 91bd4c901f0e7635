/*
 * Queues a frame's drawing as a list of plain operations and carries them out only when the frame
 * is flushed. Pictures, text, fills and clips end as entries in that list, so a new frame can be
 * compared with the last one shown before SDL is asked to draw. The caller queues the frame, may
 * ask whether it is unchanged, and then flushes it, which turns the list into the shown one and
 * starts an empty one. Pictures can also be recorded on the side, to be listed as quads or drawn
 * again without the other operations.
 */
#include "platform/sdl/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/sdl/picture_steps.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/texture_store.h"
#include "platform/ui/ui.h"

namespace sv {

namespace {

// A white picture made by a function of the pixel (alpha only).
template <class F>
SDL_Texture* makeAlphaTexture(SDL_Renderer* r, int w, int h, F&& alpha) {
    // The colour is white in each pixel and only the alpha varies, so the texture's colour
    // modulation can tint the shape to anything.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, since SDL may pad them beyond w * 4 bytes.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 a = to8(alpha(x, y));
            row[x] = (a << 24) | 0xFFFFFFu;
        }
    }
    return surfaceTexture(r, s);
}

// A blended fill of whole pixels straight into a 32-bit surface, with the software
// renderer's own arithmetic (the colour premultiplied, each channel kept at
// (255 - a) * d / 255), so the pixels are SDL's own; written per byte so the compiler
// can do many at once, where SDL's fill does one pixel at a time. `keepsAlpha`: the
// surface has an alpha byte (the top one), else that byte is left at zero as SDL leaves it.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize")))
#endif
void blendFillPixels(SDL_Surface* s, const SDL_Rect& at, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool keepsAlpha) {
    // `at` must lie inside the surface; fillPixels cuts it to size first. As an example, colour
    // 100 at alpha 128 over 200 gives 100 * 128 / 255 = 50 plus 127 * 200 / 255 = 99, so 149. The
    // two parts are at most a and 255 - a, so a byte never overflows.
    const unsigned inva = 255u - a;
    // The bytes of a pixel in memory (little end first): blue, green, red, then alpha.
    const Uint8 add[4] = {Uint8(unsigned(b) * a / 255u), Uint8(unsigned(g) * a / 255u), Uint8(unsigned(r) * a / 255u),
                          keepsAlpha ? a : Uint8(0)};
    // The four channel bytes repeated 16 times. As 64 is a multiple of 4, each block starts on a
    // blue byte and the pattern stays in step with the pixels.
    Uint8 pattern[64];
    for (int i = 0; i < 64; ++i) pattern[i] = add[i & 3];
    // Sixteen bits are enough for the product, at most 255 * 255 = 65025, and narrow numbers let
    // more bytes be worked on at once.
    const Uint16 keep = Uint16(inva);
    for (int y = at.y; y < at.y + at.h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(at.x) * 4;
        const int n = at.w * 4;
        int i = 0;
        for (; i + 64 <= n; i += 64)
            for (int k = 0; k < 64; ++k) row[i + k] = Uint8(Uint16(keep * row[i + k]) / 255u + pattern[k]);
        // The bytes left after the last full block: a row of 20 pixels is 80 bytes, one block of
        // 64 and 16 here.
        for (; i < n; ++i) row[i] = Uint8(Uint16(keep * row[i]) / 255u + add[i & 3]);
        if (!keepsAlpha)
            for (int x = 3; x < n; x += 4) row[x] = 0;
    }
}

}  // namespace

// Builds the shapes the other methods stretch and tint. Without a renderer the constructor stops
// before making them.
Canvas::Canvas(SdlWindow& window, TextureStore& store) : window_(window), store_(store) {
    SDL_Renderer* r = window.renderer();
    if (!r) return;
    white_ = makeAlphaTexture(r, 4, 4, [](int, int) { return 1.0f; });
    // A soft round spot: the alpha is the square of the distance left to the rim, so it is 0.25
    // halfway out and 0 from the rim to the corners of the square.
    dot_ = makeAlphaTexture(r, 64, 64, [](int x, int y) {
        float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        return a * a;
    });
    // A disc whose four quarters roundRect uses as corners. Its edge is smoothed over one pixel:
    // full alpha up to kCorner - 0.5 from the centre, one half at kCorner, none from kCorner +
    // 0.5.
    round_ = makeAlphaTexture(r, 2 * kCorner, 2 * kCorner, [](int x, int y) {
        float dx = std::max(0.0f, std::fabs(x + 0.5f - kCorner) - 0.0f);
        float dy = std::max(0.0f, std::fabs(y + 0.5f - kCorner) - 0.0f);
        float d = std::sqrt(dx * dx + dy * dy);
        return std::clamp(kCorner - d + 0.5f, 0.0f, 1.0f);
    });
    recorded_.reserve(4096);
}

Canvas::~Canvas() {
    // These textures belong to the window's renderer, which frees its textures when it is
    // destroyed, so the canvas must go first.
    for (SDL_Texture* t : {white_, dot_, round_})
        if (t) SDL_DestroyTexture(t);
}

void Canvas::copy(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, const Color& c,
                  SDL_BlendMode blend, const SDL_Rect* src) {
    // Pictures that would not show are left out of the list, which spares both the comparison and
    // the drawing.
    if (!tex || c.a <= 0.002f || dst.w <= 0 || dst.h <= 0) return;
    Uint8 r = to8(c.r), g = to8(c.g), b = to8(c.b), a = to8(c.a);
    SDL_FRect at = dst;
    if (angle == 0) {
        // Whole pixels with shared edges, so pictures that meet leave no seams or slivers.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        // Both edges are rounded, not the width. A picture at 10.4 with width 5.3 covers 10 to 16,
        // and a neighbour starting at 15.7 begins at 16. Turned pictures keep their fractions, as
        // their edges do not follow the pixel grid.
        at = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        // A thin picture can round away: from 10.1 to 10.4 both edges become 10.
        if (at.w <= 0 || at.h <= 0) return;
    }
    Op op;
    op.tex = tex;
    op.x = at.x;
    op.y = at.y;
    op.w = at.w;
    op.h = at.h;
    op.angle = angle;
    op.flip = int(flip);
    op.blend = int(blend);
    op.r = r;
    op.g = g;
    op.b = b;
    op.a = a;
    if (src) {
        op.hasSrc = true;
        op.sx = src->x;
        op.sy = src->y;
        op.sw = src->w;
        op.sh = src->h;
    }
    ops_.push_back(op);
    // A separate copy of the final values, so it outlives the swap in flush. Only pictures are
    // recorded here; fills, clears and clips are not.
    if (recording_)
        recorded_.push_back({tex, at, angle, flip, r, g, b, a, blend, src ? *src : SDL_Rect{}, src != nullptr});
}

void Canvas::fillRect(const SDL_FRect& dst, const Color& c) {
    if (c.a <= 0.002f || dst.w <= 0 || dst.h <= 0) return;
    // Whole pixels with shared edges, as copy places them.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    const SDL_Rect at{int(x0), int(y0), int(std::round(dst.x + dst.w) - x0), int(std::round(dst.y + dst.h) - y0)};
    if (at.w <= 0 || at.h <= 0) return;
    // The fill goes into the list like any other operation, which keeps its place in the drawing
    // order.
    fill(&at, to8(c.r), to8(c.g), to8(c.b), to8(c.a), SDL_BLENDMODE_BLEND);
}

namespace {
// An operation's rectangle from SDL's integer one.
template <class Op>
void placeRect(Op& op, const SDL_Rect& rect) {
    op.x = float(rect.x);
    op.y = float(rect.y);
    op.w = float(rect.w);
    op.h = float(rect.h);
}
}  // namespace

// A null rectangle means the whole target. It gets its own kind, so that run can pass null on to
// SDL, and its position fields stay at their defaults.
void Canvas::fill(const SDL_Rect* rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend) {
    Op op;
    op.kind = rect ? Op::Kind::Fill : Op::Kind::FillAll;
    if (rect) placeRect(op, *rect);
    op.r = r;
    op.g = g;
    op.b = b;
    op.a = a;
    op.blend = int(blend);
    ops_.push_back(op);
}

void Canvas::clear(Uint8 r, Uint8 g, Uint8 b) {
    Op op;
    op.kind = Op::Kind::Clear;
    op.r = r;
    op.g = g;
    op.b = b;
    op.a = 255;
    ops_.push_back(op);
}

// The clip is queued rather than set at once, so it applies to exactly the operations queued after
// it. Null lifts it.
void Canvas::clip(const SDL_Rect* rect) {
    Op op;
    op.kind = rect ? Op::Kind::Clip : Op::Kind::NoClip;
    if (rect) placeRect(op, *rect);
    ops_.push_back(op);
}

// Tells whether the queued frame would look like the one on show; it must be asked before flush,
// which empties the list. Operations hold a texture's address and not its pixels, so equal lists
// are not enough and the count of textures made must match too. The window size is compared as
// well, and the long list comparison comes last.
bool Canvas::unchanged(uint64_t texturesMade) const {
    return shownValid_ && !drawAlways_ && texturesMade == shownMade_ && shownW_ == window_.width() &&
           shownH_ == window_.height() && ops_ == shown_;
}

// Draws the queued frame and remembers it for unchanged. It does not present the frame; that is
// left to the caller.
void Canvas::flush(uint64_t texturesMade) {
    // The clip noted by an earlier frame must not cut this frame's direct fills.
    clipped_ = false;
    for (const Op& op : ops_) run(op);
    // Swapping instead of copying lets the two lists trade their memory, so a steady frame size
    // needs no new allocation.
    std::swap(ops_, shown_);
    ops_.clear();
    shownValid_ = true;
    shownMade_ = texturesMade;
    shownW_ = window_.width();
    shownH_ = window_.height();
}

void Canvas::run(const Op& op) {
    SDL_Renderer* renderer = window_.renderer();
    // Fills and clips were queued from whole numbers, so nothing is lost here. Pictures may have
    // fractions and use the float rectangle below.
    const SDL_Rect rect{int(op.x), int(op.y), int(op.w), int(op.h)};
    switch (op.kind) {
        case Op::Kind::Copy: {
            // Colour, alpha and blend mode are stored in the texture, which other operations may
            // share, so they are set again for each picture.
            SDL_SetTextureColorMod(op.tex, op.r, op.g, op.b);
            SDL_SetTextureAlphaMod(op.tex, op.a);
            SDL_SetTextureBlendMode(op.tex, SDL_BlendMode(op.blend));
            const SDL_FRect at{op.x, op.y, op.w, op.h};
            const SDL_Rect src{op.sx, op.sy, op.sw, op.sh};
            const SDL_RendererFlip flip = SDL_RendererFlip(op.flip);
            // The plain copy is enough without a turn or a flip. In the other call the null centre
            // makes SDL turn the picture about the middle of its rectangle.
            if (op.angle == 0 && flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer, op.tex, op.hasSrc ? &src : nullptr, &at);
            else
                SDL_RenderCopyExF(renderer, op.tex, op.hasSrc ? &src : nullptr, &at, op.angle, nullptr, flip);
            break;
        }
        case Op::Kind::Fill:
        case Op::Kind::FillAll:
            if (fillPixels(op, rect)) break;
            // An opaque colour blended is the colour itself: SDL's plain fill is many times faster.
            SDL_SetRenderDrawBlendMode(renderer, op.a == 255 && op.blend == SDL_BLENDMODE_BLEND
                                                     ? SDL_BLENDMODE_NONE
                                                     : SDL_BlendMode(op.blend));
            SDL_SetRenderDrawColor(renderer, op.r, op.g, op.b, op.a);
            SDL_RenderFillRect(renderer, op.kind == Op::Kind::Fill ? &rect : nullptr);
            break;
        case Op::Kind::Clear:
            SDL_SetRenderDrawColor(renderer, op.r, op.g, op.b, 255);
            SDL_RenderClear(renderer);
            break;
        case Op::Kind::Clip:
            SDL_RenderSetClipRect(renderer, &rect);
            // The clip is noted here as well because fillPixels writes past SDL and has to apply
            // it itself.
            clip_ = rect;
            clipped_ = true;
            break;
        case Op::Kind::NoClip:
            SDL_RenderSetClipRect(renderer, nullptr);
            clipped_ = false;
            break;
    }
}

// Blends a translucent fill directly into the window's surface when that gives the same result as
// SDL. False means nothing was drawn and run must use SDL; true means the fill is done, including
// the case where nothing of it is visible.
bool Canvas::fillPixels(const Op& op, const SDL_Rect& rect) {
    SDL_Surface* s = plain_ ? nullptr : window_.pixels();
    // Opaque fills are left to SDL's plain fill, and alpha 0 or another blend mode does not suit
    // the arithmetic of blendFillPixels.
    if (!s || op.blend != SDL_BLENDMODE_BLEND || op.a == 255 || op.a == 0) return false;
    const Uint32 f = s->format->format;
    const bool keepsAlpha = f == SDL_PIXELFORMAT_ARGB8888;
    if (!keepsAlpha && f != SDL_PIXELFORMAT_RGB888) return false;
    // With a render target set, drawing goes to a texture and not to this surface.
    if (SDL_GetRenderTarget(window_.renderer())) return false;
    SDL_Rect at{0, 0, s->w, s->h};
    // Cut to the surface first, as the pixel loop checks no bounds: a fill from x = -10 with width
    // 50 keeps columns 0 to 39.
    if (op.kind == Op::Kind::Fill && !SDL_IntersectRect(&at, &rect, &at)) return true;
    if (clipped_ && !SDL_IntersectRect(&at, &clip_, &at)) return true;
    // SDL may still hold earlier drawing in its batch. Unflushed, it would land on top of this
    // fill instead of under it.
    SDL_RenderFlush(window_.renderer());  // what was asked before lands first
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    blendFillPixels(s, at, op.r, op.g, op.b, op.a, keepsAlpha);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
}

void Canvas::veil(const Color& c) { fill(nullptr, to8(c.r), to8(c.g), to8(c.b), to8(c.a), SDL_BLENDMODE_BLEND); }

void Canvas::roundRect(const SDL_FRect& d, const Color& c, float radius) {
    // The radius is held to half the shorter side so that corners never overlap. A 100 by 40 box
    // with radius 30 gets 20.
    float r = std::min({radius, d.w * 0.5f, d.h * 0.5f});
    if (r < 1) {
        fillRect(d, c);
        return;
    }
    const int k = kCorner;
    // The quarters of the disc texture, each kCorner square, which copy scales to the radius in
    // use.
    SDL_Rect tl{0, 0, k, k}, tr{k, 0, k, k}, bl{0, k, k, k}, br{k, k, k, k};
    copy(round_, {d.x, d.y, r, r}, 0, SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, &tl);
    copy(round_, {d.x + d.w - r, d.y, r, r}, 0, SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, &tr);
    copy(round_, {d.x, d.y + d.h - r, r, r}, 0, SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, &bl);
    copy(round_, {d.x + d.w - r, d.y + d.h - r, r, r}, 0, SDL_FLIP_NONE, c, SDL_BLENDMODE_BLEND, &br);
    // The middle column has the full height and the side columns fill the gaps between corners.
    // The parts meet without overlapping, since a translucent colour would look darker where it
    // was blended twice. When the corners take the full height, the side pieces are empty and
    // fillRect drops them.
    fillRect({d.x + r, d.y, d.w - 2 * r, d.h}, c);
    fillRect({d.x, d.y + r, r, d.h - 2 * r}, c);
    fillRect({d.x + d.w - r, d.y + r, r, d.h - 2 * r}, c);
}

// UI rectangles are measured upwards from the bottom of the window and SDL's downwards from the
// top, so the upper edge r.y + r.h becomes y. At scale 2 in a window 720 high, y = 10 and h = 50
// give y = 600 and height 100.
SDL_FRect Canvas::toScreen(const Rect& r) const {
    float s = UiSystem::scaleFor(window_.width(), window_.height());
    return {r.x * s, float(window_.height()) - (r.y + r.h) * s, r.w * s, r.h * s};
}

void Canvas::drawText(Engine& engine, uint64_t key, const GameObject* owner, const std::string& text, int fontSize,
                      const Color& color, TextAlign align, const SDL_FRect& box, bool wrap, bool bold) {
    if (text.empty()) return;
    float s = UiSystem::scaleFor(window_.width(), window_.height());
    // A text too large for its box is drawn smaller (what a player types is drawn as it is);
    // a button's is one line clear of its rounded ends. It wraps a little past the width it
    // was fitted to, so rounding at the window's scale never breaks a line the fit kept whole.
    const Widget* w = owner ? owner->widgetIf() : nullptr;
    // The addresses are compared, not the words, so only the widget's own label counts. A caller
    // must pass that very string; a copy would be fitted like ordinary text.
    const bool button = w && w->kind == WidgetKind::Button && &text == &w->text;
    float wrapW = button ? box.w * TextFitter::kButtonFace : box.w;
    // The fit works in unscaled UI units, so the box is divided by the scale; a scale of 0 skips
    // it.
    if (s > 0 && !(w && w->kind == WidgetKind::InputField)) {
        if (!fitter_) fitter_ = std::make_unique<TextFitter>(engine.assets().fontFile());
        fontSize = fitter_->fit(text, fontSize, wrapW / s, box.h / s, bold, button ? 1 : 0).fontSize;
    }
    // The size becomes window pixels and never falls below 4: font size 20 at scale 1.5 gives 30.
    int px = std::max(4, int(std::lround(float(fontSize) * s)));
    int tw = 0, th = 0;
    // The weight travels as a flag bit in the size argument. A wrap width of 0 asks for no
    // wrapping; a face 110 wide wraps at 114 + 2 = 116.
    SDL_Texture* t = store_.textTexture(engine, key, owner, text, px | (bold ? 0 : TextureStore::kRegular),
                                        wrap ? int(wrapW * 1.04f) + 2 : 0, align, tw, th);
    if (!t) return;
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.w - float(tw)
                                          : box.x + (box.w - float(tw)) * 0.5f;
    float y = box.y + (box.h - float(th)) * 0.5f;
    // Whole pixels and the texture's own size keep the letters from being resampled. Text 37 wide
    // centred in a box 100 wide at x = 10 lands on 41.5 and is drawn at 41.
    copy(t, {std::floor(x), std::floor(y), float(tw), float(th)}, 0, SDL_FLIP_NONE, color);
}

void Canvas::recordedQuads(std::vector<sdlprobe::Quad>& out) const {
    std::unordered_map<SDL_Texture*, int> numbers;
    for (const Recorded& r : recorded_) {
        sdlprobe::Quad q;
        // Textures are numbered in order of first use, so the result does not depend on their
        // addresses. emplace keeps the number of a texture already seen: A, B, A gives 0, 1, 0.
        q.texture = numbers.emplace(r.tex, int(numbers.size())).first->second;
        SDL_QueryTexture(r.tex, nullptr, nullptr, &q.texW, &q.texH);
        q.opaque = r.blend == SDL_BLENDMODE_NONE;
        q.x = r.dst.x;
        q.y = r.dst.y;
        q.w = r.dst.w;
        q.h = r.dst.h;
        q.angle = r.angle;
        q.flipX = (r.flip & SDL_FLIP_HORIZONTAL) != 0;
        q.flipY = (r.flip & SDL_FLIP_VERTICAL) != 0;
        q.r = r.r;
        q.g = r.g;
        q.b = r.b;
        q.a = r.a;
        // 0 stands for no blending, 2 for additive and 1 for any other mode.
        q.blend = r.blend == SDL_BLENDMODE_NONE ? 0 : r.blend == SDL_BLENDMODE_ADD ? 2 : 1;
        q.hasSrc = r.hasSrc;
        q.sx = r.src.x;
        q.sy = r.src.y;
        q.sw = r.src.w;
        q.sh = r.src.h;
        out.push_back(q);
    }
}

// Draws the recorded pictures straight through SDL over a plain sky colour and presents them
// itself, leaving the queued operations alone. The recorded textures must still exist.
void Canvas::replay(const Uint8 sky[3]) {
    if (!window_.renderer()) return;
    // A clip left by the last flushed frame would otherwise cut the pictures.
    SDL_RenderSetClipRect(window_.renderer(), nullptr);
    SDL_SetRenderDrawColor(window_.renderer(), sky[0], sky[1], sky[2], 255);
    SDL_RenderClear(window_.renderer());
    for (const Recorded& r : recorded_) {
        SDL_SetTextureColorMod(r.tex, r.r, r.g, r.b);
        SDL_SetTextureAlphaMod(r.tex, r.a);
        SDL_SetTextureBlendMode(r.tex, r.blend);
        const SDL_Rect* src = r.hasSrc ? &r.src : nullptr;
        if (r.angle == 0 && r.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(window_.renderer(), r.tex, src, &r.dst);
        else
            SDL_RenderCopyExF(window_.renderer(), r.tex, src, &r.dst, r.angle, nullptr, r.flip);
    }
    SDL_RenderPresent(window_.renderer());
    // Clearing the flag makes unchanged return false, so the next frame is drawn in full even if
    // its operations equal the last list.
    shownValid_ = false;  // what is shown is the bare frame
}

}  // namespace sv

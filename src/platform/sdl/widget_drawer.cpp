/*
 * Draws the visible widgets, the focus ring and the loading screen. drawWidgets() walks the
 * engine's objects in order, so later ones cover earlier ones, sets the clip for scroll views and
 * hands each widget to drawWidget(), which paints shapes, picture and text by kind through
 * canvas_. Pictures go through drawPicture(), which takes textures from preparer_ and reports when
 * it has none, so a caller can fill the box instead. Texts are cached under the object's id, by
 * which store_ gives back their width. Sizes written in the code are multiplied by s to suit the
 * window.
 */
#include "platform/sdl/widget_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/canvas.h"
#include "platform/sdl/picture_steps.h"
#include "platform/sdl/scene_preparer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/texture_store.h"
#include "platform/ui/ui.h"

namespace sv {

void WidgetDrawer::drawWidgets(Engine& engine) {
    UiSystem& ui = engine.ui();
    const GameObject* focus = ui.keyFocus();
    SDL_Rect currentClip{0, 0, 0, 0};
    bool clipped = false;
    for (const auto& up : engine.objects()) {
        GameObject& o = *up;
        // Objects without a widget stop here; drawWidget() relies on that when it dereferences
        // widgetIf().
        if (!o.widgetIf() || !ui.visible(o)) continue;
        // Widgets inside scroll views are cut to the view.
        Rect clip{0, 0, ui.canvasWidth(), ui.canvasHeight()};
        bool inView = false;
        // The walk starts at the parent, so a scroll view is not cut to itself. Nested views
        // narrow the clip step by step: 0 to 100 inside 50 to 200 leaves 50 to 100.
        for (GameObject* p = o.parent(); p; p = p->parent())
            if (const Widget* pw = p->widgetIf(); pw && pw->kind == WidgetKind::ScrollView) {
                Rect r = ui.rectOf(*p);
                float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
                float x1 = std::min(clip.x + clip.w, r.x + r.w), y1 = std::min(clip.y + clip.h, r.y + r.h);
                clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                inView = true;
            }
        if (inView) {
            SDL_FRect f = canvas_.toScreen(clip);
            SDL_Rect c{int(std::floor(f.x)), int(std::floor(f.y)), int(std::ceil(f.w)), int(std::ceil(f.h))};
            // The clip is set only when it differs, as widgets of one view share it.
            if (!clipped || c.x != currentClip.x || c.y != currentClip.y || c.w != currentClip.w ||
                c.h != currentClip.h) {
                canvas_.clip(&c);
                currentClip = c;
                clipped = true;
            }
        } else if (clipped) {
            canvas_.clip(nullptr);
            clipped = false;
        }
        if (&o == focus) drawFocusRing(engine, o, ui.rectOf(o));
        drawWidget(engine, o, ui.rectOf(o));
    }
    if (clipped) canvas_.clip(nullptr);
}

// The key focus: a bright sky-blue frame just outside the widget, drawn under it so only
// the frame shows; round buttons get a round one. It pulses gently for a few beats from the
// moment the focus lands (starting and ending at full brightness, so it never jumps), then
// stays lit: it still shows where the keys are, and a menu or pause panel left alone
// becomes a still picture the window need not draw again.
void WidgetDrawer::drawFocusRing(Engine& engine, const GameObject& focus, const Rect& rect) {
    const float s = UiSystem::scaleFor(window_.width(), window_.height());
    SDL_FRect d = canvas_.toScreen(rect);
    if (const uint64_t id = ObjectRef(&focus).id(); id != ringFocus_) {
        ringFocus_ = id;
        ringSince_ = engine.realTime();
    }
    const double beat = (engine.realTime() - ringSince_) * kRingPace;
    // The cosine takes the pulse from 1.0 down to 0.5 and back. kRingBeats has to be a whole
    // number for the change to a steady 1.0 to come without a jump.
    const float pulse = beat < kRingBeats * 2 * std::numbers::pi ? 0.75f + 0.25f * float(std::cos(beat)) : 1.0f;
    auto grow = [&](float px) { return SDL_FRect{d.x - px * s, d.y - px * s, d.w + 2 * px * s, d.h + 2 * px * s}; };
    // Near-square counts as round: 100 x 90 differs by 10, under 15, and gets a circle; 100 x 80
    // does not.
    bool round = std::fabs(d.w - d.h) < 0.15f * std::max(d.w, d.h);
    auto radius = [&](const SDL_FRect& r, float squareRadius) {
        return round ? std::min(r.w, r.h) * 0.5f : squareRadius * s;
    };
    SDL_FRect outer = grow(11), inner = grow(7);
    // The dark rectangle reaches 11 units out and the bright one 7, which leaves a dark edge of 4
    // around the ring.
    canvas_.roundRect(outer, {0.1f, 0.08f, 0.19f, 0.9f}, radius(outer, 22));
    canvas_.roundRect(inner, {0.55f, 0.95f, 1.0f, pulse}, radius(inner, 19));
}

void WidgetDrawer::drawWidget(Engine& engine, GameObject& o, const Rect& rect) {
    const Widget& w = *o.widgetIf();
    const float s = UiSystem::scaleFor(window_.width(), window_.height());
    SDL_FRect d = canvas_.toScreen(rect);
    const uint64_t key = ObjectRef(&o).id();
    // Draws the widget's picture, or a filled rectangle when there is no sprite or its picture
    // cannot be drawn, and that only if asked to fill.
    auto pictureOr = [&](const SDL_FRect& box, const Color& tint, bool fillOtherwise, float radius) {
        if (w.sprite >= 0) {
            if (drawPicture(engine, w.sprite, box, tint)) return;
        }
        if (fillOtherwise) canvas_.roundRect(box, tint, radius * s);
    };
    switch (w.kind) {
        case WidgetKind::Panel:
        case WidgetKind::Image:
        case WidgetKind::EventTrigger:
            pictureOr(d, w.color, w.fill, 18);
            if (!w.text.empty())
                canvas_.drawText(engine, key, &o, w.text, w.fontSize, w.textColor, w.align, d, true, w.bold);
            break;
        case WidgetKind::Label:
            if (w.fill) canvas_.roundRect(d, w.color, 10 * s);
            canvas_.drawText(engine, key, &o, w.text, w.fontSize, w.textColor, w.align, d, true, w.bold);
            break;
        case WidgetKind::Button: {
            Color tint = w.color, text = w.textColor;
            SDL_FRect box = d;
            if (!w.interactable) {
                // Disabled: grey and faded, clearly not pressable.
                float g = (tint.r * 0.3f + tint.g * 0.59f + tint.b * 0.11f) * 0.55f;
                // The weighted brightness is cut to 0.55, so white turns into grey 0.55 and pure
                // green into about 0.32.
                tint = {g, g, g, tint.a * 0.7f};
                text = {0.6f, 0.6f, 0.6f, text.a * 0.8f};
            } else if (w.pressed) {
                // Pressed: darker, a little smaller, and solid even when the button is see-through at rest.
                tint = {tint.r * 0.75f, tint.g * 0.75f, tint.b * 0.75f, 1};
                float shrink = 0.04f;
                // Half of the 4% goes to each side, keeping the centre: a box 200 wide starts 4
                // further right and is 192 wide.
                box = {d.x + d.w * shrink * 0.5f, d.y + d.h * shrink * 0.5f, d.w * (1 - shrink), d.h * (1 - shrink)};
            }
            if (w.sprite < 0) {
                // Color{} counts as no colour chosen, here and in the input field, and takes the
                // default. The states are worked out again because tint started from w.color
                // without that default.
                Color base = w.color == Color{} ? Color{0.36f, 0.25f, 0.66f, 1} : w.color;
                if (!w.interactable) {
                    float g = (base.r * 0.3f + base.g * 0.59f + base.b * 0.11f) * 0.55f;
                    base = {g, g, g, base.a * 0.7f};
                } else if (w.pressed) {
                    base = {base.r * 0.75f, base.g * 0.75f, base.b * 0.75f, 1};
                }
                // The edge takes the face's alpha, so a disabled button fades as a whole. The
                // face's radius of 13 is 16 less the border of 3, which keeps both curves
                // parallel.
                canvas_.roundRect(box, {0.1f, 0.08f, 0.19f, base.a}, 16 * s);
                float b = 3 * s;
                canvas_.roundRect({box.x + b, box.y + b, box.w - 2 * b, box.h - 2 * b}, base, 13 * s);
            } else {
                pictureOr(box, tint, false, 0);
            }
            canvas_.drawText(engine, key, &o, w.text, w.fontSize, text, w.align, box, true, w.bold);
            break;
        }
        case WidgetKind::Toggle: {
            // The box is a square at the left, centred vertically; in 200 x 40 it is 40 wide and,
            // at s = 1, the label starts at 50 with 150 left.
            float side = std::min(d.h, d.w);
            SDL_FRect boxR{d.x, d.y + (d.h - side) * 0.5f, side, side};
            Color ink{0.1f, 0.08f, 0.19f, 1};
            Color face = w.interactable ? Color{1, 0.97f, 0.94f, 1} : Color{0.6f, 0.6f, 0.6f, 0.8f};
            if (w.sprite >= 0)
                pictureOr(boxR, w.color, false, 0);
            else {
                canvas_.roundRect(boxR, ink, 8 * s);
                float b = 3 * s;
                canvas_.roundRect({boxR.x + b, boxR.y + b, boxR.w - 2 * b, boxR.h - 2 * b}, face, 6 * s);
            }
            if (w.ticked) {
                float m = side * 0.25f;
                canvas_.roundRect({boxR.x + m, boxR.y + m, side - 2 * m, side - 2 * m}, {0.37f, 0.82f, 0.41f, 1},
                                  4 * s);
            }
            SDL_FRect label{d.x + side + 10 * s, d.y, std::max(0.0f, d.w - side - 10 * s), d.h};
            canvas_.drawText(engine, key, &o, w.text, w.fontSize, w.textColor, TextAlign::Left, label, false, w.bold);
            break;
        }
        case WidgetKind::InputField: {
            Color face = w.color == Color{} ? Color{1, 0.97f, 0.94f, 1} : w.color;
            if (!w.interactable) face = {0.6f, 0.6f, 0.6f, face.a * 0.7f};
            if (w.sprite >= 0)
                pictureOr(d, face, false, 0);
            else {
                canvas_.roundRect(d, w.focused ? Color{1, 0.82f, 0.25f, 1} : Color{0.1f, 0.08f, 0.19f, 1}, 10 * s);
                float b = 3 * s;
                canvas_.roundRect({d.x + b, d.y + b, d.w - 2 * b, d.h - 2 * b}, face, 8 * s);
            }
            float pad = 12 * s;
            SDL_FRect inner{d.x + pad, d.y, std::max(0.0f, d.w - 2 * pad), d.h};
            bool empty = w.text.empty();
            Color tc = w.textColor == Color{} ? Color{0.1f, 0.08f, 0.19f, 1} : w.textColor;
            if (empty) {
                canvas_.drawText(engine, key, &o, w.placeholder, w.fontSize, {0.5f, 0.5f, 0.55f, 1}, TextAlign::Left,
                                 inner, false, w.bold);
            } else {
                canvas_.drawText(engine, key, &o, w.text, w.fontSize, tc, TextAlign::Left, inner, false, w.bold);
            }
            if (w.focused && std::fmod(engine.realTime(), 1.0) < 0.55) {
                // Asked after the drawing above, which brings the text under this key up to date.
                // The placeholder is cached under the same key, so an empty field has to count as
                // 0 or the caret would stand behind the placeholder.
                float tw = !empty ? float(store_.textWidth(key)) : 0.0f;
                float ch = float(w.fontSize) * s * 1.1f;
                canvas_.fillRect({inner.x + tw + 2 * s, d.y + (d.h - ch) * 0.5f, 2.5f * s, ch}, tc);
            }
            break;
        }
        case WidgetKind::ScrollView: {
            pictureOr(d, w.color, w.fill, 14);
            // Only a view with wider content gets a bar. At s = 1 a view 400 wide over 1600 of
            // content has a track of 380 and a knob of 95; value 0.5 puts its left end 142.5 along
            // the track.
            if (w.contentWidth > rect.w) {
                // A slim bar that shows where the view is.
                float track = d.w - 20 * s, knob = std::max(30 * s, track * rect.w / w.contentWidth);
                float x = d.x + 10 * s + (track - knob) * std::clamp(w.value, 0.0f, 1.0f);
                canvas_.roundRect({d.x + 10 * s, d.y + d.h - 10 * s, track, 5 * s}, {0.1f, 0.08f, 0.19f, 0.35f},
                                  2.5f * s);
                canvas_.roundRect({x, d.y + d.h - 10 * s, knob, 5 * s}, {1, 0.97f, 0.94f, 0.85f}, 2.5f * s);
            }
            break;
        }
    }
}

bool WidgetDrawer::drawPicture(Engine& engine, int sprite, const SDL_FRect& box, const Color& tint) {
    if (sprite >= engine.assets().count()) return false;
    // The whole pixels the copy covers (as Canvas::copy rounds them).
    const float x0 = std::round(box.x), y0 = std::round(box.y);
    // Rounds the edges, not the size: x 10.4 with width 20.2 covers 10 to 31, so w is 21 where the
    // rounded width would be 20.
    const int w = int(std::round(box.x + box.w) - x0), h = int(std::round(box.y + box.h) - y0);
    if (preparer_.composes() && (w >= 256 || h >= 256) && LayerComposer::wanted(w, h)) {
        const SpriteInfo& info = engine.assets().info(sprite);
        if (const LayerComposer::Composed* c =
                preparer_.composed(engine, sprite, info, sizeStep(info, box.w, box.h), w, h)) {
            // A panel's steady tint is taken into a copy once: the frame copies it untinted.
            const Uint8 r = to8(tint.r), g = to8(tint.g), b = to8(tint.b), a = to8(tint.a);
            // The four bytes together are 255 only when each one is, which is plain opaque white
            // and needs no copy. Without a tinted copy the composed texture is tinted as it is
            // drawn.
            SDL_Texture* t = (r & g & b & a) == 255 ? nullptr : preparer_.tinted(sprite, w, h, r, g, b, a);
            canvas_.copy(t ? t : c->tex, {x0, y0, float(w), float(h)}, 0, SDL_FLIP_NONE, t ? Color{1, 1, 1, 1} : tint);
            return true;
        }
    }
    SDL_Texture* t = preparer_.picture(engine, sprite, box.w, box.h);
    if (t) canvas_.copy(t, box, 0, SDL_FLIP_NONE, tint);
    return t != nullptr;
}

void WidgetDrawer::drawLoading(Engine& engine, float progress, bool overWorld) {
    const float s = UiSystem::scaleFor(window_.width(), window_.height());
    if (overWorld) canvas_.veil(kLoadingDim);
    float cx = float(window_.width()) * 0.5f, cy = float(window_.height()) * 0.5f;
    // Key 0 with no owner is the one text forgetGoneTexts() keeps regardless of age.
    canvas_.drawText(engine, 0, nullptr, engine.text("loading", "Loading..."), 44, {1, 0.97f, 0.94f, 1},
                     TextAlign::Center, {0, cy - 90 * s, float(window_.width()), 60 * s}, false);
    float bw = 520 * s, bh = 28 * s;
    SDL_FRect frame{cx - bw * 0.5f, cy + 10 * s, bw, bh};
    canvas_.roundRect(frame, {0.1f, 0.08f, 0.19f, 1}, 14 * s);
    float p = std::clamp(progress, 0.0f, 1.0f);
    float b = 4 * s;
    // At s = 1 the inside is 512 wide, so progress 0.5 fills 256; up to one pixel nothing is
    // drawn.
    SDL_FRect fill{frame.x + b, frame.y + b, (frame.w - 2 * b) * p, frame.h - 2 * b};
    if (fill.w > 1) canvas_.roundRect(fill, {1, 0.82f, 0.25f, 1}, 10 * s);
}

}  // namespace sv

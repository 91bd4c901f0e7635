#pragma once
// The one way anything reaches the renderer: a textured quad (`copy`), and
// what is built of it (filled and rounded rectangles, a veil over the whole
// canvas, a text in a box), with the canvas's reference coordinates turned
// into window pixels. A frame's quads can be recorded and replayed bare (the
// render benchmark's reference). The frame's thread only.
//
// A frame is first written down as a list of steps and drawn only at `flush`,
// so a frame whose list equals the one last shown (and no texture was made
// since, and the window was not damaged) need not be drawn or shown again:
// its picture cannot have changed.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdl/render_probe.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui.h"

namespace sv {

class SdlWindow;
class TextureStore;

class Canvas {
public:
    Canvas(SdlWindow& window, TextureStore& store);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // One textured quad, the only way a picture reaches the renderer.
    void copy(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, const Color& c,
              SDL_BlendMode blend = SDL_BLENDMODE_BLEND, const SDL_Rect* src = nullptr);
    // A tinted rectangle at whole pixels: a blended fill, the same pixels as a tinted copy of the
    // white picture without the software renderer's scratch surface of the copy's size.
    void fillRect(const SDL_FRect& dst, const Color& c);
    // A fill of a whole-pixel rectangle (nullptr: the whole canvas) in one colour, blended or not.
    void fill(const SDL_Rect* rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend);
    // Clears the whole canvas to one opaque colour.
    void clear(Uint8 r, Uint8 g, Uint8 b);
    // Cuts what follows to a rectangle (nullptr: nothing is cut).
    void clip(const SDL_Rect* rect);
    // A blended fill of the whole canvas: the same pixels as a tinted copy of the white
    // picture, but the software renderer's fill is several times faster than a scaled copy.
    void veil(const Color& c);
    // A rectangle with rounded corners of `radius` pixels.
    void roundRect(const SDL_FRect& d, const Color& c, float radius);
    // A canvas rectangle (reference px, origin bottom left) in window pixels (origin top left).
    SDL_FRect toScreen(const Rect& r) const;
    // A text in a box, its owner's texture (see TextureStore::textTexture), aligned and centred upright.
    void drawText(Engine& engine, uint64_t key, const GameObject* owner, const std::string& text, int fontSize,
                  const Color& color, TextAlign align, const SDL_FRect& box, bool wrap, bool bold = true);
    // The soft round dot particles without a picture of their own are drawn with.
    SDL_Texture* dot() const { return dot_; }

    // Starts writing down a frame.
    void begin() { ops_.clear(); }
    // Whether the frame written down is the one last shown, unchanged (`texturesMade`: the store's count).
    bool unchanged(uint64_t texturesMade) const;
    // Draws the frame written down (it becomes the one last shown).
    void flush(uint64_t texturesMade);
    // Forgets the frame last shown (the window was damaged, or something else drew on it).
    void invalidate() { shownValid_ = false; }
    // Whether fills are left to SDL's own (the plain way of drawing, for comparisons).
    void setPlain(bool on) { plain_ = on; }
    // Whether every frame is drawn, changed or not (what a frame costs is measured so).
    void setDrawAlways(bool on) { drawAlways_ = on; }

    // Whether the frame's quads are kept (the last frame's are replaced).
    void setRecording(bool on) { recording_ = on; }
    // Forgets the quads kept (a frame starts).
    void clearRecorded() { recorded_.clear(); }
    int recordedCount() const { return int(recorded_.size()); }
    // The kept quads as plain numbers.
    void recordedQuads(std::vector<sdlprobe::Quad>& out) const;
    // Clears to the sky, issues the kept quads straight to SDL and presents.
    void replay(const Uint8 sky[3]);

private:
    static constexpr int kCorner = 16;
    // One step of a frame.
    struct Op {
        enum class Kind : uint8_t { Copy, Fill, FillAll, Clear, Clip, NoClip };
        Kind kind = Kind::Copy;
        SDL_Texture* tex = nullptr;
        float x = 0, y = 0, w = 0, h = 0;
        double angle = 0;
        int flip = 0, blend = 0;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        bool hasSrc = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        bool operator==(const Op&) const = default;
    };
    // Draws one step.
    void run(const Op& op);
    // A blended fill written straight into the software renderer's pixels (false: SDL must draw it).
    bool fillPixels(const Op& op, const SDL_Rect& rect);
    struct Recorded {
        SDL_Texture* tex;
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
        Uint8 r, g, b, a;
        SDL_BlendMode blend;
        SDL_Rect src;
        bool hasSrc;
    };
    SdlWindow& window_;
    TextureStore& store_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* dot_ = nullptr;
    SDL_Texture* round_ = nullptr;
    std::vector<Recorded> recorded_;
    bool recording_ = false;
    std::vector<Op> ops_, shown_;  // the frame written down, and the one last drawn
    bool shownValid_ = false;
    bool drawAlways_ = false;
    bool plain_ = false;
    SDL_Rect clip_{};  // what the steps drawn so far are cut to
    bool clipped_ = false;
    uint64_t shownMade_ = 0;
    int shownW_ = 0, shownH_ = 0;
    std::unique_ptr<TextFitter> fitter_;  // made with the first text, from the game's font
};

}  // namespace sv

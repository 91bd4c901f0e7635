#pragma once
// What a frame can leave out: a large picture (a backdrop tile) is made of
// row bands that are wholly see-through (nothing to draw), wholly solid
// (copied without blending) and the rest (blended). A solid band of a
// picture drawn later hides what lies under it, so the earlier pictures and
// the sky fill skip those rows. Pure arithmetic on screen rows, so the rules
// are tested without a renderer.
#include <vector>

namespace sv {

// The bands of a picture's rows: rows [0, clearTop) have no visible pixel;
// rows [solidTop, solidBottom) have no see-through pixel (empty when equal).
struct RowBands {
    int rows = 0;
    int clearTop = 0;
    int solidTop = 0, solidBottom = 0;
};

// A stretch of rows to draw, solid (no blending needed) or not.
struct RowPiece {
    int top = 0, bottom = 0;  // screen rows [top, bottom)
    bool solid = false;
};

// A solid band on the screen, drawn as the `order`-th picture of the frame.
struct Occluder {
    int order = 0;
    int x0 = 0, x1 = 0;  // columns [x0, x1)
    int y0 = 0, y1 = 0;  // rows [y0, y1)
};

// Finds the bands of a picture a few rows at a time (a large picture is read back in pieces).
class RowBandScanner {
public:
    // Takes the next `rows` rows (0xAARRGGBB, `pitchPixels` apart) of a picture `w` wide.
    void addRows(const unsigned* argb, int w, int rows, int pitchPixels);
    const RowBands& bands() const { return bands_; }

private:
    RowBands bands_;
    bool clearRun_ = true;  // every row so far had no visible pixel
    int runTop_ = -1;       // the current run of solid rows began here
};

// The bands of a picture from its pixels (0xAARRGGBB rows, top to bottom).
RowBands rowBandsOf(const unsigned* argb, int w, int h, int pitchPixels);

// The rows [top, bottom) of the columns [x0, x1) that pictures drawn after
// `order` cover with their solid bands (top >= bottom: none). The cover is
// the widest full-width run found by walking left to right.
void hiddenRows(const std::vector<Occluder>& occluders, int order, int x0, int x1, int& top, int& bottom);

// Splits the rows of a picture placed with its top row at `y` (bands in its
// own rows) into the pieces to draw: within [0, screenRows), outside the
// hidden rows [hideTop, hideBottom), without its see-through top; solid
// pieces only where `solidAllowed`. Writes at most 6 pieces; returns how many.
int rowPieces(const RowBands& bands, int y, int screenRows, int hideTop, int hideBottom, bool solidAllowed,
              RowPiece out[6]);

}  // namespace sv

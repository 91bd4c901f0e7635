/*
 * Finds the rows of a picture that need no drawing or no blending. RowBandScanner gathers the
 * bands from pixels and keeps its state between calls, so a picture's rows must come in order from
 * the top. hiddenRows then tells which screen rows later solid bands cover, and rowPieces cuts a
 * placed picture around those rows and at its solid band.
 */
#include "platform/media/row_bands.h"

#include <algorithm>
#include <climits>

namespace sv {

void RowBandScanner::addRows(const unsigned* argb, int w, int rows, int pitchPixels) {
    for (int i = 0; i < rows; ++i) {
        const int y = bands_.rows++;
        const unsigned* row = argb + static_cast<long>(i) * pitchPixels;
        bool any = false, all = true;
        // Stops as soon as the row is known to be mixed: one pixel of alpha 0x80 sets `any` and
        // clears `all`.
        for (int x = 0; x < w && (all || !any); ++x) {
            const unsigned a = row[x] >> 24;
            any = any || a != 0;
            all = all && a == 0xFF;
        }
        if (clearRun_ && !any)
            bands_.clearTop = y + 1;
        else
            clearRun_ = false;
        if (all && w > 0) {
            if (runTop_ < 0) runTop_ = y;
            // Strictly longer, so the first of equally long solid runs is kept.
            if (y + 1 - runTop_ > bands_.solidBottom - bands_.solidTop) {
                bands_.solidTop = runTop_;
                bands_.solidBottom = y + 1;
            }
        } else {
            runTop_ = -1;
        }
    }
}

RowBands rowBandsOf(const unsigned* argb, int w, int h, int pitchPixels) {
    RowBandScanner scan;
    scan.addRows(argb, w, h, pitchPixels);
    return scan.bands();
}

void hiddenRows(const std::vector<Occluder>& occluders, int order, int x0, int x1, int& top, int& bottom) {
    top = INT_MIN;
    bottom = INT_MAX;
    int at = x0;
    while (at < x1) {
        const Occluder* best = nullptr;
        for (const Occluder& o : occluders) {
            if (o.order <= order || o.x0 > at || o.x1 <= at) continue;
            // Skips a band that would leave no row common to the whole cover.
            if (std::max(top, o.y0) >= std::min(bottom, o.y1)) continue;
            if (!best || o.x1 > best->x1) best = &o;
        }
        if (!best) {
            top = bottom = 0;
            return;
        }
        // Each step narrows the rows to those shared so far: [0, 50) then [20, 80) leaves [20,
        // 50).
        top = std::max(top, best->y0);
        bottom = std::min(bottom, best->y1);
        at = best->x1;
    }
    if (top == INT_MIN) top = bottom = 0;  // nothing to cover
}

int rowPieces(const RowBands& bands, int y, int screenRows, int hideTop, int hideBottom, bool solidAllowed,
              RowPiece out[6]) {
    int n = 0;
    const int from = std::max(y + bands.clearTop, 0), to = std::min(y + bands.rows, screenRows);
    // What is left of [from, to) around the hidden rows.
    int segs[2][2] = {{from, to}, {0, 0}};
    int nseg = 1;
    if (hideTop < hideBottom) {
        segs[0][1] = std::min(to, hideTop);
        segs[1][0] = std::max(from, hideBottom);
        segs[1][1] = to;
        nseg = 2;
    }
    const bool solid = solidAllowed && bands.solidTop < bands.solidBottom;
    const int s0 = solid ? y + bands.solidTop : INT_MAX, s1 = solid ? y + bands.solidBottom : INT_MAX;
    for (int i = 0; i < nseg; ++i) {
        const int a = segs[i][0], b = segs[i][1];
        if (a >= b) continue;
        // Split [a, b) at the solid band [s0, s1).
        const int cuts[4] = {a, std::clamp(s0, a, b), std::clamp(s1, a, b), b};
        // Rows [0, 100) with a solid band [20, 60) give 0-20, 20-60 solid and 60-100. Without a
        // solid band both cuts clamp to b and one blended piece remains.
        for (int k = 0; k < 3; ++k)
            if (cuts[k] < cuts[k + 1]) out[n++] = {cuts[k], cuts[k + 1], k == 1};
    }
    return n;
}

}  // namespace sv

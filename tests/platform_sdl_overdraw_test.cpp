// What the frame leaves out must never show: the bands of a picture's rows,
// the rows later solid pictures hide, the pieces a picture is drawn in, and
// the busiest frame of a run drawn with every saving against the same frame
// drawn the plain way.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "../bench/run_frame.h"
#include "match/score_manager.h"
#include "platform/media/row_bands.h"
#include "platform/sdl/render_probe.h"

using sv::Occluder;
using sv::RowBands;
using sv::RowPiece;

namespace {

// A picture of `rows` rows, 4 wide, each row given as its alpha (one pixel of a row may differ).
std::vector<unsigned> picture(const std::vector<int>& rowAlpha, int oddPixelAlpha = -1, int oddRow = -1) {
    std::vector<unsigned> p;
    for (size_t y = 0; y < rowAlpha.size(); ++y)
        for (int x = 0; x < 4; ++x) {
            int a = (int(y) == oddRow && x == 2) ? oddPixelAlpha : rowAlpha[y];
            p.push_back((unsigned(a) << 24) | 0x336699u);
        }
    return p;
}

// The largest difference of one colour channel's mean over a 16 x 16 block of two frames.
double worstBlock(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w, int h) {
    double worst = 0;
    for (int by = 0; by + 16 <= h; by += 16)
        for (int bx = 0; bx + 16 <= w; bx += 16)
            for (int shift : {0, 8, 16}) {
                long sum = 0;
                for (int y = by; y < by + 16; ++y)
                    for (int x = bx; x < bx + 16; ++x) {
                        const size_t i = size_t(y) * size_t(w) + size_t(x);
                        sum += long((a[i] >> shift) & 0xFF) - long((b[i] >> shift) & 0xFF);
                    }
                worst = std::max(worst, std::abs(double(sum)) / 256.0);
            }
    return worst;
}

// The mean difference of all channels of two frames (a frame-wide shade shows here).
double meanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16}) sum += double((a[i] >> shift) & 0xFF) - double((b[i] >> shift) & 0xFF);
    return a.empty() ? 0 : sum / double(3 * a.size());
}

}  // namespace

TEST(RowBands, FoundFromThePixels) {
    struct Case {
        const char* what;
        std::vector<int> rows;
        int oddAlpha, oddRow;
        int clearTop, solidTop, solidBottom;
    };
    const Case cases[] = {
        {"sky above hills above solid ground", {0, 0, 128, 255, 255, 255}, -1, -1, 2, 3, 6},
        {"solid but an anti-aliased last row", {255, 255, 255, 200}, -1, -1, 0, 0, 3},
        {"one see-through pixel splits the solid rows", {255, 255, 255, 255, 255}, 254, 1, 0, 2, 5},
        {"one visible pixel ends the clear top", {0, 0, 0, 0}, 1, 2, 2, 0, 0},
        {"nothing visible at all", {0, 0, 0}, -1, -1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        auto px = picture(c.rows, c.oddAlpha, c.oddRow);
        RowBands b = sv::rowBandsOf(px.data(), 4, int(c.rows.size()), 4);
        EXPECT_EQ(b.rows, int(c.rows.size())) << c.what;
        EXPECT_EQ(b.clearTop, c.clearTop) << c.what;
        if (c.solidTop < c.solidBottom) {
            EXPECT_EQ(b.solidTop, c.solidTop) << c.what;
            EXPECT_EQ(b.solidBottom, c.solidBottom) << c.what;
        } else {
            EXPECT_GE(b.solidTop, b.solidBottom) << c.what;
        }
    }
}

TEST(RowBands, HiddenOnlyWhereLaterSolidBandsCoverEveryColumn) {
    // Two near tiles meeting at x = 600 with solid rows 400..700, drawn 3rd and 4th.
    const std::vector<Occluder> tiles = {{3, -100, 601, 400, 700}, {4, 600, 1400, 400, 700}};
    struct Case {
        const char* what;
        std::vector<Occluder> occ;
        int order, x0, x1;
        int top, bottom;  // top >= bottom: nothing hidden
    };
    const Case cases[] = {
        {"the far layer under both tiles", tiles, 1, 0, 1280, 400, 700},
        {"a tile is not hidden by itself or the ones before", tiles, 4, 0, 1280, 0, 0},
        {"only one tile drawn after: a gap at the right", tiles, 3, 0, 1280, 0, 0},
        {"but its own columns are covered", tiles, 3, 700, 1280, 400, 700},
        {"tiles that do not meet leave a gap", {{3, 0, 599, 400, 700}, {4, 600, 1280, 400, 700}}, 1, 0, 1280, 0, 0},
        {"bands at different heights: only the rows both cover",
         {{3, 0, 640, 400, 700}, {4, 640, 1280, 500, 720}},
         1,
         0,
         1280,
         500,
         700},
        {"bands that do not overlap hide nothing", {{3, 0, 640, 100, 200}, {4, 640, 1280, 300, 400}}, 1, 0, 1280, 0, 0},
        {"no solid band at all", {}, 1, 0, 1280, 0, 0},
    };
    for (const Case& c : cases) {
        int top = 0, bottom = 0;
        sv::hiddenRows(c.occ, c.order, c.x0, c.x1, top, bottom);
        if (c.top < c.bottom) {
            EXPECT_EQ(top, c.top) << c.what;
            EXPECT_EQ(bottom, c.bottom) << c.what;
        } else {
            EXPECT_GE(top, bottom) << c.what;
        }
    }
}

TEST(RowBands, PiecesCoverExactlyTheVisibleRowsOnce) {
    // A 900-row tile: rows 0..399 clear, 400..599 mixed, 600..898 solid, 899 mixed.
    const RowBands tile{900, 400, 600, 899};
    struct Case {
        const char* what;
        int y, hideTop, hideBottom;
        bool solidOk;
        std::vector<RowPiece> pieces;
    };
    const Case cases[] = {
        {"placed above the screen, cut at its edges", -150, 0, 0, true, {{250, 450, false}, {450, 720, true}}},
        {"see-through: nothing solid", -150, 0, 0, false, {{250, 720, false}}},
        {"rows hidden by a later band", -150, 300, 700, true, {{250, 300, false}, {700, 720, true}}},
        {"wholly hidden", -150, 0, 720, true, {}},
        {"its last, mixed row on the screen",
         -180,
         0,
         0,
         true,
         {{220, 420, false}, {420, 719, true}, {719, 720, false}}},
        {"below the screen", 800, 0, 0, true, {}},
    };
    for (const Case& c : cases) {
        RowPiece out[6];
        int n = sv::rowPieces(tile, c.y, 720, c.hideTop, c.hideBottom, c.solidOk, out);
        ASSERT_EQ(n, int(c.pieces.size())) << c.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out[i].top, c.pieces[size_t(i)].top) << c.what << " piece " << i;
            EXPECT_EQ(out[i].bottom, c.pieces[size_t(i)].bottom) << c.what << " piece " << i;
            EXPECT_EQ(out[i].solid, c.pieces[size_t(i)].solid) << c.what << " piece " << i;
        }
    }
}

// The busiest run frame drawn with every saving and drawn the plain way, on a
// landscape and on a phone-shaped screen. The backdrop's savings show the
// same pixels (but for a rounded edge pixel here and there); the particles'
// cells differ from particles drawn one by one only by a step of life and a
// fraction of a pixel, which no block of the frame shows.
TEST(RunFrameLooks, TheSameWithTheSavingsAsDrawnPlainly) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        bench::RunFrame run(w, h);
        sv::VideoBackend& video = run.engine->video();
        std::vector<uint32_t> plain, backdrop, all;
        int fw = 0, fh = 0;
        auto draw = [&](bool plainly, bool particlesPlainly, std::vector<uint32_t>& out) {
            sv::sdlprobe::drawPlainly(video, plainly);
            sv::sdlprobe::particlesPlainly(video, particlesPlainly);
            run.engine->render();
            ASSERT_TRUE(video.readPixels(out, fw, fh));
            ASSERT_EQ(fw, w);
            ASSERT_EQ(fh, h);
        };
        for (int frame = 0; frame < 3; ++frame, run.step()) {
            draw(true, true, plain);
            draw(false, true, backdrop);
            draw(false, false, all);
            int worst = 0;
            long differing = 0;
            for (size_t i = 0; i < plain.size(); ++i) {
                int d = 0;
                for (int shift : {0, 8, 16})
                    d = std::max(d, std::abs(int((plain[i] >> shift) & 0xFF) - int((backdrop[i] >> shift) & 0xFF)));
                worst = std::max(worst, d);
                if (d > 2) ++differing;
            }
            EXPECT_LE(worst, 8) << w << "x" << h << " frame " << frame;
            EXPECT_LE(differing, long(plain.size() / 10000)) << w << "x" << h << " frame " << frame;
            EXPECT_LE(worstBlock(plain, all, w, h), 20.0) << w << "x" << h << " frame " << frame;
            EXPECT_LE(std::fabs(meanDifference(plain, all)), 0.25) << w << "x" << h << " frame " << frame;
        }
    }
}

// The run's panels over the busiest frame (the pause panel, the result panel),
// drawn with every saving (large widget pictures composed once at the pixels
// they cover, blended fills written straight into the pixels) against the same
// frame drawn the plain way (SDL's own scaled copies and fills). The pause
// panel's shade covers the whole frame, so a fill a shade off shows in the mean.
TEST(RunFrameLooks, PanelsTheSameWithTheSavingsAsDrawnPlainly) {
    enum class Panel { Pause, Result };
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}})
        for (Panel panel : {Panel::Pause, Panel::Result}) {
            const char* name = panel == Panel::Pause ? "pause" : "result";
            bench::RunFrame run(w, h);
            sv::Engine& e = *run.engine;
            sv::VideoBackend& video = e.video();
            if (panel == Panel::Pause) {
                e.input().keyDown[int(sv::Key::Back)] = true;
                run.step();
            } else {
                ASSERT_NE(ScoreManager::instance.get(), nullptr);
                ScoreManager::instance->showPanel();
            }
            for (int i = 0; i < 40; ++i) {
                run.step();
                e.render();
                if (i == 20) sv::sdlprobe::finishPreparing(video, e);
            }
            std::vector<uint32_t> plain, saved;
            int fw = 0, fh = 0;
            sv::sdlprobe::drawEveryFrame(video, true);
            sv::sdlprobe::drawPlainly(video, true);
            sv::sdlprobe::particlesPlainly(video, true);
            e.render();
            ASSERT_TRUE(video.readPixels(plain, fw, fh));
            sv::sdlprobe::drawPlainly(video, false);
            e.render();
            ASSERT_TRUE(video.readPixels(saved, fw, fh));
            ASSERT_EQ(plain.size(), saved.size());
            int worst = 0;
            long differing = 0;
            for (size_t i = 0; i < plain.size(); ++i) {
                int d = 0;
                for (int shift : {0, 8, 16})
                    d = std::max(d, std::abs(int((plain[i] >> shift) & 0xFF) - int((saved[i] >> shift) & 0xFF)));
                worst = std::max(worst, d);
                if (d > 2) ++differing;
            }
            EXPECT_LE(worst, 8) << w << "x" << h << " " << name;
            EXPECT_LE(differing, long(plain.size() / 10000)) << w << "x" << h << " " << name;
            EXPECT_LE(std::fabs(meanDifference(plain, saved)), 0.05) << w << "x" << h << " " << name;
        }
}

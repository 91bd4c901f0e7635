#pragma once
// Where the run's displays sit, in one place, because they share the screen
// with the fight: the bosses hover on three lanes at the right, so every
// display keeps out of the lanes' way. The view is framed a little lower and
// wider than a plain camera, which leaves a strip under the bottom lane for
// the pad (one row of buttons in the lower right) and a thin band over the top
// lane for the gauges, the coins, the pause button and the boss's bar (all
// left of the boss's hover band). Canvas units (1280x720 reference, y up),
// x from the anchor named in each comment. The anchors are the edges of the
// screen's safe area (UiSystem::setSafeArea): on a phone with a notch or a
// home bar the pad, the gauges, the pause button and the labels move inside
// it, while the world still fills the screen. The layout test checks the lanes
// against these rectangles at the supported screen shapes.
namespace hud {

// The camera of a run: half the view's height and the height it looks at.
constexpr float kViewHalfHeight = 5.6f;
constexpr float kViewCentreY = -0.9f;
// The view is never narrower than a 16:9 screen's: a squarer window (a 4:3 tablet, a
// square one) sees the same field with more room above and below it, where the displays
// along its top and bottom edges stay clear of the lanes.
constexpr float kViewMinAspect = 16.0f / 9.0f;
// Half the view's height on a window of this shape (width / height).
constexpr float viewHalfHeight(float aspect) {
    return aspect >= kViewMinAspect ? kViewHalfHeight : kViewHalfHeight * kViewMinAspect / aspect;
}

// How far inside the right screen edge the bosses' hover band ends (world units),
// so a boss at the band's right end is still whole on screen.
constexpr float kBossEdgeMargin = 1.9f;

struct Slot {
    float x, y, size;  // centre and side
};

// The pad's row, right-anchored: the main skill in the corner, three more
// skills, then the transform and the summon.
constexpr float kPadY = 58;
constexpr Slot kSkillSlots[4] = {{-64, kPadY, 104}, {-176, kPadY, 88}, {-274, kPadY, 88}, {-372, kPadY, 88}};
constexpr Slot kTransform{-470, kPadY, 88};
constexpr Slot kSummon{-566, kPadY, 84};
// The "Level: n" plate, right-anchored, left of the row.
constexpr float kLevelX = -686, kLevelW = 136, kLevelH = 34;

// The top band, left-anchored (y of the centres). Nothing the player steers
// flies above its lower edge, so the fighter never goes under the gauges.
constexpr float kTopY = 686;
constexpr float kTopBandBottom = 650;
constexpr Slot kPortrait{38, kTopY, 60};
constexpr float kBarX = 80, kBarW = 300;
constexpr float kLifeY = 697, kLifeH = 18;
constexpr float kPowerY = 673, kPowerH = 14;
// The gauges' figures: a plate at each bar's right end, the text 21 px (11 CSS px on a phone 390 px tall).
constexpr float kFigureW = 104, kFigureH = 22;
constexpr int kFigureFont = 21;
constexpr Slot kCoinIcon{410, kTopY, 34};
constexpr float kCoinTextX = 486, kCoinTextW = 96;
constexpr Slot kPause{566, kTopY, 52};
// The boss's avatar, count and bar, after the pause button (left-anchored, so
// a narrow window keeps them clear of the coins).
constexpr Slot kBossAvatar{620, kTopY, 48};
constexpr float kBossCountX = 658;
constexpr float kBossBarX = 682, kBossBarW = 160, kBossBarH = 18;  // x: the bar's left end

}  // namespace hud

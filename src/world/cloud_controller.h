#pragma once
// One drifting cloud. It slides left at its own speed while a run plays and,
// once past its left turning point, jumps back in on the right with a freshly
// drawn speed, height and turning points, so a handful of clouds never repeat
// the same pattern. Each cloud also takes the tint of the sky behind it (white
// by day, warm ash over the volcano, slate at night and in the storm): it
// watches which picture the background tiles show and re-tints only when
// that changes.
#include "platform/core/engine.h"

class CloudController : public sv::BehaviourOf<CloudController> {
public:
    sv::Vec3 moveSpeed;    // subtracted from the position every frame; x in [0.05, 0.2]
    float mostLeft = -20;  // recycled once x is below this; drawn from [-25, -15]
    float mostRight = 20;  // x where the recycled cloud re-enters; drawn from [15, 25]
    float cloudY = 0;      // y where the recycled cloud re-enters; drawn from [-6, 6]

    // Draws the first speed and turning points, notes the backdrop pictures and takes the sky's tint.
    void start() override;
    // Follows the backdrop's tint; while playing, drifts left and recycles past mostLeft.
    void update() override;

    static const sv::ClassInfo& describe();

    // Tint for background picture number n ("bg<n>"); white for unknown pictures.
    static sv::Color tintForBackground(int pictureNumber);

private:
    // Draws a new speed, turning points and re-entry height.
    void _setupParams();
    // Re-tints the cloud when the backdrop's first tile shows another picture.
    void followBackdrop();
    static constexpr int kPictures = 6;
    int bgSprites_[kPictures] = {-1, -1, -1, -1, -1, -1};  // sprite ids of "bg1".."bg6"
    int shownSprite_ = -2;                                 // background sprite the tint was chosen for
};

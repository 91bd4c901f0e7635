#pragma once
// The far layer of the backdrop: the sky and the farthest hills of the
// stage's picture on two tiles of their own, behind the near tiles and
// sliding at a fraction of their speed, so the world has depth instead of
// scrolling past like a treadmill. It follows whichever picture the near
// tiles show ("bg<n>" gets "bg<n>_far") and leapfrogs its tiles the same way.
// It leaves the near tiles and their rules alone.
#include "platform/core/engine.h"

class BackdropFar : public sv::BehaviourOf<BackdropFar> {
public:
    sv::ObjectRef far;        // first far tile
    sv::ObjectRef far1;       // second far tile
    sv::ObjectRef near;       // a near tile, whose picture the far layer matches
    float distanceX = 19.1f;  // distance between the far tiles' x positions
    float speedRatio = 0.3f;  // the far layer's speed as a share of the near tiles'

    // Matches the near picture at once, so the pictures prepared when the scene loads include the far ones.
    void start() override { matchPicture(); }
    // Matches the near picture; while playing, slides the far tiles and leapfrogs them.
    void update() override;
    static const sv::ClassInfo& describe();

private:
    // Shows the far half of the near tiles' picture on both far tiles.
    void matchPicture();
    int nearSprite_ = -2;     // the near picture last matched
    float fittedAspect_ = 0;  // the window shape the tiles were fitted to
};

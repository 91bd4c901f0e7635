#pragma once
// The moving sky behind the menu screens: a stage picture on three tiles that
// scroll slowly to the left and wrap round, its far layer (sky and farthest
// hills) on three more behind them at a third of the speed, with clouds
// drifting over them a little faster, so the title and the stage select feel like flight without a
// run going on. It moves on real time, because the menus keep the game speed
// at 1 but a player may arrive from a paused run; it touches only transforms,
// so a steady frame allocates nothing.
#include <vector>

#include "platform/core/engine.h"

class MenuBackdrop : public sv::BehaviourOf<MenuBackdrop> {
public:
    std::vector<sv::ObjectRef> tiles;     // the stage picture, tileSpacing apart
    std::vector<sv::ObjectRef> farTiles;  // its far layer, tileSpacing apart, behind the tiles
    std::vector<sv::ObjectRef> clouds;    // drifting in front of the tiles
    float tileSpacing = 19.1f;            // world units between tile centres
    float speed = 0.6f;                   // tile scroll in world units per second
    float farSpeedRatio = 0.3f;           // the far layer's speed as a share of the tiles'
    float cloudSpeed = 1.1f;              // cloud drift in world units per second

    // Scrolls the tiles, the far layer and the clouds and wraps those that left the view.
    void update() override;
    static const sv::ClassInfo& describe();

private:
    // Moves a row of tiles left by dx and wraps a tile that left the row's span.
    void scrollRow(const std::vector<sv::ObjectRef>& row, float dx) const;
};

#pragma once
// Field coins and reward coins. A field coin is a recycled scene object that
// drifts left along a lane and is placed again further right when it is
// collected or leaves the screen; a reward coin is a clone that flies to the
// coin counter in the top-left corner and counts itself when it arrives.
#include <vector>

#include "platform/core/engine.h"

class Coin : public sv::BehaviourOf<Coin> {
public:
    sv::Vec3 minSpeed;                                 // x: lowest drift per frame
    sv::Vec3 maxSpeed;                                 // x: highest drift per frame
    float startPositionX = 0;                          // x where the coin was last placed
    int line = 1;                                      // lane index
    float distance = 20;                               // spacing unit of the placement x
    sv::Vec3 moveSpeed;                                // drift per frame
    std::vector<float> coinLinesY{-2.9f, 0.0f, 2.9f};  // lane heights
    sv::Vec3 targetPos;                                // hero position while the magnet pulls
    float speed = 10;                                  // magnet flight speed, units per second

    // Draws a new drift speed, a lane and a placement x of 1..4 spacing units.
    void randomPosition();
    // Takes the first placement.
    void start() override;
    // While playing: drifts left (placed again past x = -15); with the magnet, flies to the hero when on screen.
    void update() override;
    static const sv::ClassInfo& describe();
};

// A reward coin: a short-lived clone that flies out of the top-left corner and
// counts itself when it gets there, so the reward is seen being paid in.
class CoinAuto : public sv::BehaviourOf<CoinAuto> {
public:
    sv::Vec3 targetPos;  // just beyond the top-left corner
    float speed = 15;    // units per second

    // Aims just beyond the top-left corner.
    void start() override;
    // While playing: flies to the corner; on arrival sparkles, sounds, counts one coin and goes.
    void update() override;
    // Destroys the coin's clone at the end of the frame.
    void destroyMe();
    static const sv::ClassInfo& describe();
};

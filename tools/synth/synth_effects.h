#pragma once
// The game's sound effects: each function computes one mono clip from
// oscillators, noise and filters with a fixed seed. The clip table in
// synth_lib.cpp names them. Internal to tools/synth.
#include "synth_lib.h"

namespace synth {

Clip heroHu();
Clip heroFly();
Clip heroDie();
Clip scoreCoin();
Clip scoreBest();
Clip scoreStar(int n);
Clip buttonTouch();
Clip weaponBomp(int variation);
Clip weaponFire(int variation);
Clip powerRefill();
Clip kameFire();
Clip transformStart();
Clip dragonRecall();
Clip heroShift();

}  // namespace synth

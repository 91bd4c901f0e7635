#pragma once
// The game's music: the four stage tracks (songs in sections) and the four
// title tracks, each rendered as one seamless stereo loop. The clip table in
// synth_lib.cpp names them. Internal to tools/synth.
#include "synth_lib.h"

namespace synth {

Clip stage0();
Clip stage1();
Clip stage2();
Clip stage3();
Clip title0();
Clip title1();
Clip title2();
Clip title3();

}  // namespace synth

#pragma once
// A button's way to show an interstitial: shows one if it is loaded, else does nothing.
#include "platform/core/engine.h"

class AdsShow : public sv::BehaviourOf<AdsShow> {
public:
    // Shows the loaded advertisement, if any.
    void ShowAd();

    static const sv::ClassInfo& describe();
};

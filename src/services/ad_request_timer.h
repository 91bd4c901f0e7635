#pragma once
// Keeps an interstitial loaded for the whole session.
//
// One persistent object, started in the first scene: it initialises the
// advertising SDK, hands over to the title at once, and from the SDK's ready
// event on checks every `timeOutMax` seconds of game time (the first check 2
// seconds after ready) whether an advertisement is loaded, requesting one when
// not. It never shows anything. Its object carries the tag `AdRequestManager`;
// a second one destroys its own object but still does the rest of its start.
#include "platform/core/engine.h"

class AdRequestTimer : public sv::BehaviourOf<AdRequestTimer> {
public:
    static constexpr const char* kTag = "AdRequestManager";

    bool start_ = false;     // the timer runs (set when the SDK reports ready)
    float timeOutMin = 150;  // short wait between checks, seconds
    float timeOutMax = 150;  // long wait between checks, seconds
    float adTimeOut = 2;     // seconds left until the next check
    int counter = 0;         // selects the next wait

    // Duplicate rule, kept across loads, SDK initialised with the ready handler, build index 1 loaded.
    void start() override;
    // Counts down on game time while started; a check requests an advertisement when none is loaded.
    void update() override;
    // Drops the ready handler.
    void onDestroy() override;
    // The wait after a check: timeOutMax when counter + 1 is above 0 (counter back to 0), else timeOutMin.
    void SwitchTimeOut();
    // The SDK is ready: the timer runs.
    void loadL();

    static const sv::ClassInfo& describe();
};

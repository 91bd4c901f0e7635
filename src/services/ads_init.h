#pragma once
// The other way to start the game: initialise the advertising SDK, wait three
// seconds, show an advertisement if one is ready, then load build index 1.
// Built and tested, but the first scene carries AdRequestTimer instead: this
// wait would hold every start-up, and with both, this one never gets to show.
#include "platform/core/engine.h"

class AdsInit : public sv::BehaviourOf<AdsInit> {
public:
    // Initialises the SDK, sets the game speed to 1 and starts the wait.
    void start() override;

    static const sv::ClassInfo& describe();

private:
    // Waits 3 seconds, shows a loaded advertisement, loads build index 1 directly.
    sv::Task waitThenMoveOn();
};

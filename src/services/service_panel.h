#pragma once
// The test bench's door to the game service's own screens, so a tester (or a
// script) can open the leaderboard and the achievements without the title.
#include "platform/core/engine.h"

class ServicePanel : public sv::BehaviourOf<ServicePanel> {
public:
    // Bind the service to this engine when the panel wakes.
    void awake() override;
    // Open the service's screens (when signed in).
    void ShowLeaderBoard();
    void ShowAchievements();

    static const sv::ClassInfo& describe();
};

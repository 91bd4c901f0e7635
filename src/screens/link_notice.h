#pragma once
// A note over the screen when a link could not be opened (no web browser on
// the device): the player learns why nothing happened instead of tapping again.
// It shows for a few seconds of real time, so it also fades over a paused run.
#include <string>

#include "platform/core/engine.h"

class LinkNotice : public sv::BehaviourOf<LinkNotice> {
public:
    float seconds = 3;  // how long the note stays

    // Counts the note's time down on real time and removes it when done.
    void update() override;
    static const sv::ClassInfo& describe();
};

// Opens a link for the player; when it cannot be opened, a LinkNotice says so. Returns whether it opened.
bool openLinkForPlayer(sv::Engine& e, const std::string& url);

#pragma once
// A second tester's panel: one label that follows the SDK's loaded, closed and
// failed events, and a button operation that shows a loaded advertisement.
#include "platform/core/engine.h"

class ShowScene : public sv::BehaviourOf<ShowScene> {
public:
    sv::ObjectRef isLoaded;  // the label

    // "not Loaded" and the SDK's handlers added.
    void start() override;
    // Drops the handlers.
    void onDestroy() override;
    // Shows a loaded advertisement (with a log line), else nothing.
    void ShowAds();
    // SDK events: loaded (green), closed (yellow), failed (red).
    void Load();
    void notLoad();
    void failLoad();

    static const sv::ClassInfo& describe();

private:
    // Sets the label's text and colour.
    void show(const char* text, sv::Color c);
};

#pragma once
// Builds bare widgets for the menu and drawing tests: an engine set up to keep
// its log lines and events, and a widget of a kind at a place and size.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/overlay.h"

namespace widgets {

// An engine that keeps its log quiet and records its lines and events.
inline sv::EngineOptions recordingOptions() {
    sv::EngineOptions o;
    o.quietLog = true;
    o.recordEvents = true;
    return o;
}

// A new object with a widget of `kind` centred at (x, y), `w` by `h`, under `parent`
// when one is given (placed relative to its centre), else at the canvas's top level.
inline sv::GameObject& make(sv::Engine& e, const std::string& name, sv::WidgetKind kind, float x, float y, float w,
                            float h, sv::GameObject* parent = nullptr) {
    return sv::overlay::child(e, parent, name, kind, x, y, w, h);
}

}  // namespace widgets

#pragma once
// Looks into a running engine for the scene fixtures: objects by name, sounds
// and log lines since the events were last cleared.
#include <string>

#include "platform/core/engine.h"

namespace probe {

// Live, non-template objects with this name.
inline int count(const sv::Engine& e, const std::string& name) {
    int n = 0;
    for (const auto& o : e.objects())
        if (!o->isTemplate() && !o->destroyed() && o->name() == name) ++n;
    return n;
}

// The first live, non-template object with this name, or nullptr.
inline sv::GameObject* first(const sv::Engine& e, const std::string& name) {
    for (const auto& o : e.objects())
        if (!o->isTemplate() && !o->destroyed() && o->name() == name) return o.get();
    return nullptr;
}

// How many sounds played whose source name contains `what`.
inline int sounds(sv::Engine& e, const std::string& what) {
    int n = 0;
    for (const auto& s : e.events().sounds)
        if (s.find(what) != std::string::npos) ++n;
    return n;
}

// Whether a recorded log line contains `what`.
inline bool logged(sv::Engine& e, const std::string& what) {
    for (const auto& line : e.log().recorded())
        if (line.find(what) != std::string::npos) return true;
    return false;
}

}  // namespace probe

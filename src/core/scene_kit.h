#pragma once
// Small builders shared by the scene parts: every screen lays out widgets the
// same way, so the one place that knows how a widget object is assembled is here.
#include <string>

#include "platform/core/engine.h"

namespace scenekit {

// A widget object at (x, y) on the reference canvas from its anchor, or
// relative to its parent widget's centre when it has a parent.
sv::GameObject& widget(sv::Engine& e, const std::string& name, sv::WidgetKind kind, float x, float y, float w, float h,
                       sv::HAnchor anchor = sv::HAnchor::Center, sv::GameObject* parent = nullptr);
// Gives `o` a particle effect made as `recipe` (its settings; the owner stays `o`'s) drawn
// with picture `sprite` (-1: a soft round dot), so scene parts keep their effects as tables.
sv::ParticleEffect& particles(sv::GameObject& o, const sv::ParticleEffect& recipe, int sprite = -1);
// An audio source as a child object named "<owner>.<field>".
sv::ObjectRef audioSource(sv::Engine& e, sv::GameObject& owner, const std::string& field, const std::string& clip,
                          float volume = 1.0f, bool loop = false);

}  // namespace scenekit

#pragma once
// The widgets the economy screens (market, free coins, coin shop) are made of,
// so the three share one look: a dimmed stage backdrop, violet panels, golden
// pill buttons with dark ink text, round violet buttons for the small actions,
// and gold figures for coins.
#include <string>

#include "platform/core/engine.h"

namespace screenkit {

constexpr sv::Color kGold{1.0f, 0.82f, 0.25f, 1};
constexpr sv::Color kWhite{1.0f, 0.97f, 0.94f, 1};
constexpr sv::Color kSoftWhite{0.86f, 0.84f, 0.95f, 1};
constexpr sv::Color kCyan{0.30f, 0.91f, 1.0f, 1};
constexpr sv::Color kInk{0.16f, 0.09f, 0.3f, 1};  // text on the golden buttons
constexpr sv::Color kNight{0.07f, 0.06f, 0.14f, 1};

// The screen's backdrop: a stage picture under a dark veil, wide enough for any window.
void backdrop(sv::Engine& e, const std::string& name, const char* picture);
// A text label.
sv::GameObject& label(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      int size, sv::Color color, const std::string& text = {},
                      sv::TextAlign align = sv::TextAlign::Center);
// A picture.
sv::GameObject& image(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      float h, const char* sprite, sv::Color tint = {1, 1, 1, 1});
// A golden pill button with a caption, running `op` ("Class.Operation").
sv::GameObject& goldButton(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                           float h, const std::string& caption, const std::string& op);
// A round violet button with an icon (or, without one, a short caption).
sv::GameObject& roundButton(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y,
                            float size, const char* icon, const std::string& caption, const std::string& op);
// A violet panel (the panel picture over an opaque body); it stops the pointer.
sv::GameObject& panel(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      float h);
// An invisible container that groups widgets and stops nothing.
sv::GameObject& group(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      float h);
// A sound source object under `owner`.
sv::ObjectRef sound(sv::Engine& e, sv::GameObject& owner, const std::string& field, const char* clip,
                    float volume = 0.9f);
// The coin counter: the coin icon and a gold figure at the top right; returns the figure.
sv::GameObject& coinCounter(sv::Engine& e, const std::string& name, float rightX, float y);

}  // namespace screenkit

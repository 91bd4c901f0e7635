#pragma once
// The pieces every menu screen is built from, so the title, the stage select,
// help and the small screens share one look: gold pill buttons with dark ink
// text, round violet buttons with a white glyph, labels with a drop shadow,
// modal panels over a dimmed screen, audio sources named after their fields
// and the moving sky behind it all.
#include <string>

#include "core/scene_kit.h"
#include "platform/core/engine.h"

namespace menukit {

constexpr sv::Color kInk{0.16f, 0.09f, 0.3f, 1};  // text on the gold buttons
constexpr sv::Color kGold{1.0f, 0.82f, 0.25f, 1};
constexpr sv::Color kWhite{1.0f, 0.97f, 0.94f, 1};
constexpr sv::Color kCyan{0.30f, 0.91f, 1.0f, 1};
constexpr sv::Color kSoft{0.80f, 0.78f, 0.92f, 1};  // secondary text on dark panels
constexpr sv::Color kShadow{0.08f, 0.06f, 0.16f, 0.9f};

// A text label; `shadow` adds a dark copy under it, offset down and right.
sv::GameObject& label(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      int size, sv::Color color, const std::string& text, sv::TextAlign align = sv::TextAlign::Center,
                      sv::HAnchor anchor = sv::HAnchor::Center, bool shadow = false);
// A block of plain text wrapped to its width and centred in its box.
sv::GameObject& paragraph(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                          float h, int size, sv::Color color, const std::string& text,
                          sv::TextAlign align = sv::TextAlign::Left);
// A picture by resource path.
sv::GameObject& image(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      float h, const std::string& sprite, sv::HAnchor anchor = sv::HAnchor::Center);
// A gold pill button with dark text that runs `op` ("Class.Op").
sv::GameObject& button(sv::Engine& e, const std::string& name, const std::string& op, const std::string& text, float x,
                       float y, float w, float h, sv::GameObject* parent = nullptr,
                       sv::HAnchor anchor = sv::HAnchor::Center);
// A round violet button with a glyph picture (or, without one, a short text).
sv::GameObject& roundButton(sv::Engine& e, const std::string& name, const std::string& op, const std::string& icon,
                            float x, float y, float size, sv::GameObject* parent = nullptr,
                            sv::HAnchor anchor = sv::HAnchor::Center, const std::string& text = {});
// A hidden modal panel at the canvas centre: a dimmer over the whole canvas
// that stops every pointer beneath, an opaque body and the panel picture.
sv::GameObject& modalPanel(sv::Engine& e, const std::string& name, float w, float h, float y = 360);
// An audio source as a child object named "<owner>.<field>".
using scenekit::audioSource;
// The moving sky: the picture "bg<bgNumber>" on three tiles and five clouds, on the background layer.
sv::GameObject& backdrop(sv::Engine& e, int bgNumber);
// A world sprite at a position, on the default layer.
sv::GameObject& sprite(sv::Engine& e, const std::string& name, const std::string& path, sv::Vec3 pos, float scale = 1,
                       sv::GameObject* parent = nullptr);

}  // namespace menukit

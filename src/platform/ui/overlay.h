#pragma once
// Screens that a platform service draws over the game (the house advertisement,
// the game service's leaderboard and achievements).
//
// Such a screen is made of ordinary widgets created when it opens, so it is the
// last thing in scene order: drawn on top and hit first. Its buttons run the
// operations of `OverlayAction`, a behaviour on the screen's root that forwards
// them to the service that opened it. While a screen covers the game, the
// engine hides the frame's pointers and keys from everything else.
#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/components.h"

namespace sv {

class Engine;

// The root of an overlay: its buttons' operations call back into the service.
class OverlayAction : public BehaviourOf<OverlayAction> {
public:
    std::function<void()> onClose, onLink;  // set by the service that opened the screen
    // The close button; the card's link button.
    void Close();
    void Link();
    static const ClassInfo& describe();
};

namespace overlay {
// The root: a full-canvas shade that stops every pointer, with an OverlayAction.
GameObject& root(Engine& e, const std::string& name, Color shade);
// A widget placed relative to the centre of `parent`, or on the canvas when there is none.
GameObject& child(Engine& e, GameObject* parent, const std::string& name, WidgetKind kind, float x, float y, float w,
                  float h);
// A child widget of `parent`, placed relative to its centre.
inline GameObject& child(Engine& e, GameObject& parent, const std::string& name, WidgetKind kind, float x, float y,
                         float w, float h) {
    return child(e, &parent, name, kind, x, y, w, h);
}
// A label, a child of `parent` or (with none) on the canvas.
GameObject& label(Engine& e, GameObject* parent, const std::string& name, float x, float y, float w, int size,
                  Color color, const std::string& text, TextAlign align = TextAlign::Center);
// A label child.
inline GameObject& label(Engine& e, GameObject& parent, const std::string& name, float x, float y, float w, int size,
                         Color color, const std::string& text, TextAlign align = TextAlign::Center) {
    return label(e, &parent, name, x, y, w, size, color, text, align);
}
// A picture child ("" or a missing sprite: a rounded fill of `fallback`).
GameObject& image(Engine& e, GameObject& parent, const std::string& name, float x, float y, float w, float h,
                  const std::string& sprite, Color fallback = {0.2f, 0.2f, 0.3f, 1});
// A button child that runs "OverlayAction.<op>" on the overlay's root.
GameObject& button(Engine& e, GameObject& parent, GameObject& root, const std::string& name, float x, float y, float w,
                   float h, const std::string& caption, const std::string& op);
}  // namespace overlay

}  // namespace sv

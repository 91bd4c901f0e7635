/*
 * Builds the widgets of a covering screen and carries its button presses back to the service that
 * opened it. The root is a shade with an OverlayAction; each button stores an operation string and
 * the root's name, and the UI system uses both to find that behaviour and call Close or Link,
 * which run the service's callbacks.
 */
#include "platform/ui/overlay.h"

#include "platform/core/engine.h"

namespace sv {

const ClassInfo& OverlayAction::describe() {
    // The names given here are what button() appends to "OverlayAction.", so they must match the
    // op text that callers pass.
    static const ClassInfo info = ClassInfo("OverlayAction", &Behaviour::describe())
                                      .op("Close", &OverlayAction::Close)
                                      .op("Link", &OverlayAction::Link);
    return info;
}
SV_BEHAVIOUR(OverlayAction)

void OverlayAction::Close() {
    if (onClose) onClose();
}

void OverlayAction::Link() {
    if (onLink) onLink();
}

namespace overlay {

GameObject& root(Engine& e, const std::string& name, Color shade) {
    GameObject& o = e.create(name);
    Widget& w = o.widget();
    // A filled panel stops pointers only while its colour's alpha is above 0.01; a shade fainter
    // than that would let presses through to the game.
    w.kind = WidgetKind::Panel;
    w.x = 0;
    w.y = 360;
    w.w = 4000;  // wider than any canvas
    w.h = 3000;  // taller than any
    w.fill = true;
    w.color = shade;
    o.add<OverlayAction>();
    return o;
}

GameObject& child(Engine& e, GameObject* parent, const std::string& name, WidgetKind kind, float x, float y, float w,
                  float h) {
    GameObject& o = e.create(name);
    if (parent) o.setParent(parent);
    Widget& wd = o.widget();
    wd.kind = kind;
    wd.x = x;
    wd.y = y;
    wd.w = w;
    wd.h = h;
    return o;
}

GameObject& label(Engine& e, GameObject* parent, const std::string& name, float x, float y, float w, int size,
                  Color color, const std::string& text, TextAlign align) {
    GameObject& o = child(e, parent, name, WidgetKind::Label, x, y, w, float(size) + 12);
    // The box is 12 taller than the font size, so size 26 gets a height of 38.
    Widget& wd = o.widget();
    wd.fontSize = size;
    wd.textColor = color;
    wd.text = text;
    wd.align = align;
    return o;
}

GameObject& image(Engine& e, GameObject& parent, const std::string& name, float x, float y, float w, float h,
                  const std::string& sprite, Color fallback) {
    GameObject& o = child(e, parent, name, WidgetKind::Image, x, y, w, h);
    Widget& wd = o.widget();
    wd.sprite = sprite.empty() ? -1 : e.assets().spriteId(sprite);
    if (wd.sprite < 0) {
        wd.kind = WidgetKind::Label;  // a plain backing: it stops no pointer of its own
        wd.fill = true;
        wd.color = fallback;
    }
    return o;
}

GameObject& button(Engine& e, GameObject& parent, GameObject& root, const std::string& name, float x, float y, float w,
                   float h, const std::string& caption, const std::string& op) {
    GameObject& o = child(e, parent, name, WidgetKind::Button, x, y, w, h);
    Widget& wd = o.widget();
    wd.sprite = e.assets().spriteId("ui/button");
    if (wd.sprite < 0) wd.color = {1, 0.82f, 0.25f, 1};
    wd.text = caption;
    wd.fontSize = 24;
    wd.textColor = {0.17f, 0.09f, 0.03f, 1};
    wd.operation = "OverlayAction." + op;
    // Naming the root makes the lookup try that object's OverlayAction first, before any other
    // live one of the class.
    wd.target = root.name();
    return o;
}

}  // namespace overlay
}  // namespace sv

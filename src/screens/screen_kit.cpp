/*
 * Builds the economy screens' widgets on top of scenekit::widget, which creates the object that
 * each helper then styles. Stacking follows creation order, so the helpers make backgrounds first
 * and pictures or text after them. Buttons hold their action as an operation string. Most helpers
 * return the object so that the caller can adjust it or hang children on it.
 */
#include "screens/screen_kit.h"

#include <algorithm>

#include "core/scene_kit.h"
#include "platform/ui/ui.h"

namespace screenkit {

// Three layers, bottom to top: an opaque night fill, the stage picture, and a veil at 0.62 opacity
// that keeps widgets readable over it.
void backdrop(sv::Engine& e, const std::string& name, const char* picture) {
    sv::GameObject& base = scenekit::widget(e, name, sv::WidgetKind::Label, 0, 360, 4000, 3000);
    base.widget().fill = true;
    base.widget().color = kNight;
    // 1920x1000 drawn at 1728x900: it covers the canvas of a phone-shaped window too, and
    // drawn larger the taller canvas of a window squarer than 4:3.
    const float grow = std::max(1.0f, e.ui().canvasHeight() / 900);
    // The scale never drops below 1: a canvas 720 high keeps 1728x900, while one 1200 high gives
    // 1200 / 900 = 1.33 and about 2304x1200. The height is read once, when the backdrop is built.
    image(e, name + ".picture", nullptr, 0, 360, 1728 * grow, 900 * grow, picture);
    sv::GameObject& veil = scenekit::widget(e, name + ".veil", sv::WidgetKind::Label, 0, 360, 4000, 3000);
    veil.widget().fill = true;
    veil.widget().color = {0.05f, 0.03f, 0.12f, 0.62f};
}

// The box is one line high, the font size plus 14, so size 30 gives 44. A caller with longer text
// has to raise the widget's `h` itself, as the message box does.
sv::GameObject& label(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      int size, sv::Color color, const std::string& text, sv::TextAlign align) {
    sv::GameObject& o =
        scenekit::widget(e, name, sv::WidgetKind::Label, x, y, w, float(size) + 14, sv::HAnchor::Center, parent);
    sv::Widget& wd = o.widget();
    wd.fontSize = size;
    wd.textColor = color;
    wd.text = text;
    wd.align = align;
    return o;
}

sv::GameObject& image(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      float h, const char* sprite, sv::Color tint) {
    sv::GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Image, x, y, w, h, sv::HAnchor::Center, parent);
    o.widget().sprite = e.assets().spriteId(sprite);
    o.widget().color = tint;
    // A picture is decoration: only its buttons take the pointer.
    if (o.widget().sprite < 0) e.log().error(std::string("Sprite not found: ") + sprite);
    return o;
}

sv::GameObject& goldButton(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                           float h, const std::string& caption, const std::string& op) {
    sv::GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Button, x, y, w, h, sv::HAnchor::Center, parent);
    sv::Widget& wd = o.widget();
    wd.sprite = e.assets().spriteId("ui/button");
    wd.operation = op;
    wd.text = caption;
    wd.textColor = kInk;
    // The caption scales with the button: a height of 70 gives 26.6, cut to font size 26.
    wd.fontSize = int(h * 0.38f);
    return o;
}

sv::GameObject& roundButton(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y,
                            float size, const char* icon, const std::string& caption, const std::string& op) {
    sv::GameObject& o =
        scenekit::widget(e, name, sv::WidgetKind::Button, x, y, size, size, sv::HAnchor::Center, parent);
    sv::Widget& wd = o.widget();
    wd.sprite = e.assets().spriteId("ui/button_small");
    wd.operation = op;
    // The icon wins over the caption: when both are given the text is dropped, so they never
    // overlap.
    wd.text = icon ? std::string() : caption;
    wd.textColor = kWhite;
    wd.fontSize = int(size * 0.42f);
    if (icon) image(e, name + ".icon", &o, 0, 3, size * 0.6f, size * 0.6f, icon);
    return o;
}

// The returned object is a nearly transparent Panel that takes the pointer; what is seen are its
// two children. Content parented to it afterwards draws above both.
sv::GameObject& panel(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      float h) {
    sv::GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Panel, x, y, w, h, sv::HAnchor::Center, parent);
    // The body is a little smaller than the frame, so its square corners stay inside the picture's
    // bounds: a 640x340 panel gets a body of about 602x309.
    sv::GameObject& body = scenekit::widget(e, name + ".body", sv::WidgetKind::Label, 0, 0, w - w * 0.06f,
                                            h - h * 0.09f, sv::HAnchor::Center, &o);
    body.widget().fill = true;
    body.widget().color = kNight;
    // The picture over the body: a second widget, so the body draws beneath it.
    sv::GameObject& pic =
        scenekit::widget(e, name + ".frame", sv::WidgetKind::Image, 0, 0, w, h, sv::HAnchor::Center, &o);
    pic.widget().sprite = e.assets().spriteId("ui/panel");
    o.widget().color = {0, 0, 0, 0.01f};
    o.widget().fill = true;
    return o;
}

sv::GameObject& group(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      float h) {
    // A Label with neither text nor fill, so it draws nothing; a Panel here would stop the
    // pointer.
    return scenekit::widget(e, name, sv::WidgetKind::Label, x, y, w, h, sv::HAnchor::Center, parent);
}

sv::ObjectRef sound(sv::Engine& e, sv::GameObject& owner, const std::string& field, const char* clip, float volume) {
    // Named after owner and field and parented to the owner. The clip and volume are only set
    // here; nothing is played.
    sv::GameObject& o = e.create(owner.name() + "." + field);
    o.setParent(&owner);
    o.audio().clip = clip;
    o.audio().volume = volume;
    return sv::ObjectRef(&o);
}

// The figure takes the plain `name` and the backing and icon get suffixes, so the name leads to
// the object whose text changes.
sv::GameObject& coinCounter(sv::Engine& e, const std::string& name, float rightX, float y) {
    sv::GameObject& back =
        scenekit::widget(e, name + ".backing", sv::WidgetKind::Label, rightX - 130, y, 250, 58, sv::HAnchor::Right);
    back.widget().fill = true;
    back.widget().color = {0.07f, 0.05f, 0.15f, 0.75f};
    sv::GameObject& icon = image(e, name + ".icon", &back, -96, 0, 46, 46, "ui/icon_coin");
    (void)icon;
    // Around the backing's centre the icon covers -119 to -73 and the figure -73 to 117. Right
    // alignment makes longer amounts grow towards the icon while the last digit stays put.
    sv::GameObject& fig = label(e, name, &back, 22, 0, 190, 30, kGold, "0", sv::TextAlign::Right);
    return fig;
}

}  // namespace screenkit

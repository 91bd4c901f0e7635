/*
 * Builds the pieces the menu screens are made of: labels, pictures, buttons and modal panels on
 * the canvas, and sprites in the world for the moving sky. Each function creates named objects,
 * sets them up and returns the main one by reference, so a caller can go on adjusting it or hang
 * more under it. Stacking follows the order of creation, which is why shadows, dimmers and panel
 * bodies are made before what they lie under and attached afterwards. The backdrop also changes
 * the camera, so it affects the whole scene's view and not just its own objects.
 */
#include "screens/menu_kit.h"

#include <algorithm>

#include "core/scene_kit.h"
#include "screens/menu_backdrop.h"

namespace menukit {

// The height follows from the font size, 14 units more than it, which suits one line; longer text
// belongs in paragraph().
sv::GameObject& label(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      int size, sv::Color color, const std::string& text, sv::TextAlign align, sv::HAnchor anchor,
                      bool shadow) {
    const float h = float(size) + 14;
    // The shadow is made first so it draws beneath, then hung under the label
    // so it shows, hides and moves with it.
    sv::GameObject* s = nullptr;
    if (shadow) {
        // The offset 3, -3 is meant from the label's centre, not from the parent, and holds once
        // the shadow is hung under the label at the end. The shadow carries its own copy of the
        // text, size and alignment.
        s = &scenekit::widget(e, name + ".shadow", sv::WidgetKind::Label, 3, -3, w, h, anchor, parent);
        s->widget().fontSize = size;
        s->widget().textColor = kShadow;
        s->widget().text = text;
        s->widget().align = align;
    }
    sv::GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Label, x, y, w, h, anchor, parent);
    o.widget().fontSize = size;
    o.widget().textColor = color;
    o.widget().text = text;
    o.widget().align = align;
    if (s) s->setParent(&o);
    return o;
}

// Takes its height from the caller, for text over several lines, and is set without bold and
// without a shadow.
sv::GameObject& paragraph(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                          float h, int size, sv::Color color, const std::string& text, sv::TextAlign align) {
    sv::GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Label, x, y, w, h, sv::HAnchor::Center, parent);
    o.widget().fontSize = size;
    o.widget().textColor = color;
    o.widget().text = text;
    o.widget().align = align;
    o.widget().bold = false;
    return o;
}

sv::GameObject& image(sv::Engine& e, const std::string& name, sv::GameObject* parent, float x, float y, float w,
                      float h, const std::string& sprite, sv::HAnchor anchor) {
    sv::GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Image, x, y, w, h, anchor, parent);
    o.widget().sprite = e.assets().spriteId(sprite);
    return o;
}

// The caption is sized from the button: 40 % of its height, cut to a whole number, so a height of
// 66 gives font size 26.
sv::GameObject& button(sv::Engine& e, const std::string& name, const std::string& op, const std::string& text, float x,
                       float y, float w, float h, sv::GameObject* parent, sv::HAnchor anchor) {
    sv::GameObject& b = scenekit::widget(e, name, sv::WidgetKind::Button, x, y, w, h, anchor, parent);
    sv::Widget& wd = b.widget();
    wd.operation = op;
    wd.sprite = e.assets().spriteId("ui/button");
    wd.text = text;
    wd.textColor = kInk;
    wd.fontSize = int(h * 0.4f);
    return b;
}

sv::GameObject& roundButton(sv::Engine& e, const std::string& name, const std::string& op, const std::string& icon,
                            float x, float y, float size, sv::GameObject* parent, sv::HAnchor anchor,
                            const std::string& text) {
    sv::GameObject& b = scenekit::widget(e, name, sv::WidgetKind::Button, x, y, size, size, anchor, parent);
    sv::Widget& wd = b.widget();
    wd.operation = op;
    wd.sprite = e.assets().spriteId("ui/button_small");
    wd.text = text;
    wd.textColor = kWhite;
    wd.fontSize = int(size * 0.42f);
    // The icon is a child, so it moves and hides with the button. For a size of 76 it is about 47
    // wide and raised by about 2 units; an empty name leaves it out.
    if (!icon.empty()) image(e, name + ".icon", &b, 0, size * 0.03f, size * 0.62f, size * 0.62f, icon);
    return b;
}

// Returns the panel hidden. Whatever the caller hangs under it appears together with the dimmer
// and body once the panel is activated.
sv::GameObject& modalPanel(sv::Engine& e, const std::string& name, float w, float h, float y) {
    // The dimmer and body are made before the panel so they draw beneath it, and
    // parented to it so they show and hide with it.
    sv::GameObject& dimmer = scenekit::widget(e, name + ".dimmer", sv::WidgetKind::Panel, 0, 0, 6000, 3000);
    dimmer.widget().fill = true;
    dimmer.widget().color = {0.03f, 0.02f, 0.08f, 0.6f};
    // 34 less than the panel each way, so this opaque fill stays 17 units inside the edge and does
    // not show around the frame picture.
    sv::GameObject& body = scenekit::widget(e, name + ".body", sv::WidgetKind::Label, 0, 0, w - 34, h - 34);
    body.widget().fill = true;
    body.widget().color = {0.07f, 0.06f, 0.14f, 1};
    sv::GameObject& panel = scenekit::widget(e, name, sv::WidgetKind::Panel, 0, y, w, h);
    dimmer.setParent(&panel);
    body.setParent(&panel);
    panel.widget().sprite = e.assets().spriteId("ui/panel");
    panel.widget().color = {1, 1, 1, 1};
    panel.setActive(false);
    return panel;
}

sv::GameObject& sprite(sv::Engine& e, const std::string& name, const std::string& path, sv::Vec3 pos, float scale,
                       sv::GameObject* parent) {
    sv::GameObject& o = e.create(name);
    // The parent is set before the transform, so pos and scale are the final local values relative
    // to it.
    if (parent) o.setParent(parent);
    o.transform().localPosition = pos;
    o.transform().localScale = {scale, scale, 1};
    o.sprite().setSprite(path);
    return o;
}

sv::GameObject& backdrop(sv::Engine& e, int bgNumber) {
    sv::GameObject& root = e.create("MenuBackdrop");
    auto* bd = root.add<MenuBackdrop>();
    // A window squarer than 4:3 sees the world of a 4:3 one, with more above and below:
    // the view and the backdrop grow, so the menu's figures at the sides stay whole.
    const float grow = std::max(1.0f, (4.0f / 3.0f) / e.camera().aspect());
    // Starts from a default camera's size, not the current one, so building a backdrop again does
    // not enlarge the view twice.
    e.camera().orthoSize = sv::Camera{}.orthoSize * grow;
    root.transform().localScale = {grow, grow, 1};
    const std::string picture = "bg" + std::to_string(bgNumber);
    for (int i = 0; i < 3; ++i) {
        // Gives -19.1, 0 and 19.1 with the default spacing. Both rows take their positions from
        // the behaviour's tileSpacing, the same value it wraps them by, so the tiles keep meeting
        // without gaps.
        const float x = (float(i) - 1) * bd->tileSpacing;
        // Depth orders the layers: 22 for the far layer, 20 for the tiles and 15 for the clouds,
        // the smaller value being nearer.
        sv::GameObject& far = sprite(e, "MenuBackdrop.far" + std::to_string(i), picture + "_far", {x, 0, 22}, 1, &root);
        far.sprite().layer = sv::SortingLayer::Background;
        bd->farTiles.push_back(&far);
        sv::GameObject& t = sprite(e, "MenuBackdrop.tile" + std::to_string(i), picture, {x, 0, 20}, 1, &root);
        t.sprite().layer = sv::SortingLayer::Background;
        bd->tiles.push_back(&t);
    }
    struct Cloud {
        float x, y, scale;
    };
    // Uneven positions, heights and sizes keep the clouds from looking like a pattern, as only
    // three pictures serve the five: 0, 1, 2, 0, 1.
    const Cloud clouds[5] = {{-7, 3.6f, 1.0f}, {-1.5f, 2.6f, 0.8f}, {4, 3.9f, 1.2f}, {9, 2.9f, 0.9f}, {13, 3.4f, 1.1f}};
    for (int i = 0; i < 5; ++i) {
        sv::GameObject& c = sprite(e, "MenuBackdrop.cloud" + std::to_string(i), "world/cloud" + std::to_string(i % 3),
                                   {clouds[i].x, clouds[i].y, 15}, clouds[i].scale, &root);
        c.sprite().layer = sv::SortingLayer::Background;
        c.sprite().color = {1, 1, 1, 0.85f};
        bd->clouds.push_back(&c);
    }
    return root;
}

}  // namespace menukit

/*
 * Blocks presses on the old screen while a scene loads. build creates a helper object and a
 * separate panel; start switches the panel on, and update then raises or clears its alpha every
 * frame according to isLoading.
 */
#include "screens/loader_screen_helper.h"

#include "core/scene_kit.h"

const sv::ClassInfo& LoaderScreenHelper::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("LoaderScreenHelper", &sv::Behaviour::describe())
                                          .field("loaderObjectHover", &LoaderScreenHelper::loaderObjectHover);
    return info;
}
SV_BEHAVIOUR(LoaderScreenHelper)

void LoaderScreenHelper::start() {
    if (sv::GameObject* o = loaderObjectHover.get(); o && !o->activeSelf()) o->setActive(true);
}

void LoaderScreenHelper::update() {
    // 0.02 is enough for the panel to count as drawn and catch pointers; at 0 it lets them
    // through.
    if (sv::GameObject* o = loaderObjectHover.get())
        if (sv::Widget* w = o->widgetIf()) w->color.a = engine().isLoading() ? 0.02f : 0.0f;
}

void LoaderScreenHelper::build(sv::Engine& e) {
    sv::GameObject& root = e.create("LoaderScreenHelper");
    auto* h = root.add<LoaderScreenHelper>();
    // Barely there: a panel stops pointers only while it is drawn at all.
    sv::GameObject& hover =
        scenekit::widget(e, "LoaderScreenHelper.loaderObjectHover", sv::WidgetKind::Panel, 0, 0, 6000, 3000);
    hover.widget().fill = true;
    hover.widget().color = {0.03f, 0.02f, 0.08f, 0.0f};
    // The helper sits on its own root object, so its start can still run and activate this panel.
    hover.setActive(false);
    h->loaderObjectHover = &hover;
}

#include "screens/link_notice.h"

#include "core/config.h"
#include "core/scene_kit.h"

const sv::ClassInfo& LinkNotice::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("LinkNotice", &sv::Behaviour::describe()).field("seconds", &LinkNotice::seconds);
    return info;
}
SV_BEHAVIOUR(LinkNotice)

void LinkNotice::update() {
    seconds -= engine().unscaledDeltaTime();
    if (seconds <= 0) destroy(gameObject());
}

bool openLinkForPlayer(sv::Engine& e, const std::string& url) {
    if (e.openURL(url)) return true;
    if (e.linksHeld()) return false;  // the game plays itself: nobody to tell
    // The last object of the scene: drawn over everything, low on the canvas, clear of the buttons' middle.
    sv::GameObject& note = scenekit::widget(e, "LinkNotice", sv::WidgetKind::Label, 0, 56, 900, 52);
    sv::Widget& w = note.widget();
    w.text = Config::tr("link.no_browser");
    w.fontSize = 24;
    w.textColor = {1.0f, 0.97f, 0.94f, 1};
    w.fill = true;
    w.color = {0.45f, 0.06f, 0.12f, 0.92f};
    note.add<LinkNotice>();
    return false;
}

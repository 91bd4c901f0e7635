/*
 * Mirrors the SDK's load events in one label and shows an advertisement on request. It requests
 * none itself, so the label changes only when something else makes the SDK load.
 */
#include "services/show_scene.h"

#include "platform/services/ads.h"

const sv::ClassInfo& ShowScene::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("ShowScene", &sv::Behaviour::describe())
                                          .field("isLoaded", &ShowScene::isLoaded)
                                          .op("ShowAds", &ShowScene::ShowAds)
                                          .op("Load", &ShowScene::Load)
                                          .op("notLoad", &ShowScene::notLoad)
                                          .op("failLoad", &ShowScene::failLoad);
    return info;
}
SV_BEHAVIOUR(ShowScene)

void ShowScene::show(const char* text, sv::Color c) {
    if (sv::GameObject* o = isLoaded.get()) {
        o->widget().text = text;
        o->widget().textColor = c;
    }
}

void ShowScene::start() {
    // Sets the text alone; the label keeps the colour it was built with until the first event.
    if (sv::GameObject* o = isLoaded.get()) o->widget().text = "not Loaded";
    using Ev = sv::InterstitialAds::Event;
    sv::InterstitialAds& ads = engine().ads();
    sv::ObjectRef me(&gameObject());
    ads.on(Ev::Loaded, me, [this] { Load(); });
    // Opening has no handler here, so the label still reads "isLoaded" while the advertisement is
    // on screen.
    ads.on(Ev::Closed, me, [this] { notLoad(); });
    ads.on(Ev::Failed, me, [this] { failLoad(); });
}

// The handlers capture `this`, so they must go before the object does.
void ShowScene::onDestroy() { engine().ads().removeHandlers(sv::ObjectRef(&gameObject())); }

void ShowScene::ShowAds() {
    sv::InterstitialAds& ads = engine().ads();
    if (!ads.isLoaded()) return;
    engine().log().info("ShowScene: showing the loaded advertisement");
    ads.show();
}

void ShowScene::Load() { show("isLoaded", {0, 1, 0, 1}); }
void ShowScene::notLoad() { show("not Loaded", {1, 0.92f, 0.016f, 1}); }
void ShowScene::failLoad() { show("Load failed", {1, 0, 0, 1}); }

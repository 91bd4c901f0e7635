// "Demo": a test screen that shows every kind of thing the front end draws —
// a backdrop, sprites in layers and z order, a tinted and a flipped sprite,
// particle effects (burst, rate, aura), a legacy clip, an animator switched by
// triggers, and every widget kind. It is not part of the game's flow; it is
// where the look of the front end is checked by eye and by the tests.
#include <string>

#include "core/scene_kit.h"
#include "core/scenes.h"
#include "platform/core/engine.h"

namespace {

using sv::GameObject;

// Receives the demo widgets' operations and keeps what happened in fields,
// so scripts and tests can read it from the dump.
class DemoController : public sv::BehaviourOf<DemoController> {
public:
    static sv::Handle<DemoController> instance;
    int clicks = 0;
    int lastArg = 0;
    bool toggled = false;
    std::string playerName;
    int downs = 0;
    int ups = 0;
    int scrolled = 0;
    int look = 0;
    sv::ObjectRef hero;
    sv::ObjectRef explosion;
    sv::ObjectRef counter;

    void awake() override { sv::claimInstance(instance, this); }
    void ClickCount(int arg) {
        ++clicks;
        lastArg = arg;
        if (GameObject* c = counter.get()) c->widget().text = "Clicks: " + std::to_string(clicks);
    }
    void ClickDisabled() { clicks += 1000; }  // never reached: the button is not interactable
    void OnToggle(int on) { toggled = on != 0; }
    void OnName(const std::string& text) { playerName = text; }
    void PointerDown() { ++downs; }
    void PointerUp() { ++ups; }
    void OnScroll() { ++scrolled; }
    void ClickBurst() {
        if (GameObject* e = explosion.get()) e->particles().play();
    }
    // Steps the hero's look: normal -> level 1 -> back to normal.
    void ClickTransform() {
        GameObject* h = hero.get();
        if (!h) return;
        static const char* const kTriggers[] = {"hero_0_to_1", "hero_exhausted", "hero_to_normal"};
        h->animator().setTrigger(kTriggers[look % 3]);
        ++look;
    }
    void ClickReload() { engine().loadSceneWithScreen("Demo"); }
    void SetSpeed(int percent) { engine().setTimeScale(float(percent) / 100.0f); }

    static const sv::ClassInfo& describe() {
        static const sv::ClassInfo info = sv::ClassInfo("DemoController", &sv::Behaviour::describe())
                                              .field("clicks", &DemoController::clicks)
                                              .field("lastArg", &DemoController::lastArg)
                                              .field("toggled", &DemoController::toggled)
                                              .field("playerName", &DemoController::playerName)
                                              .field("downs", &DemoController::downs)
                                              .field("ups", &DemoController::ups)
                                              .field("scrolled", &DemoController::scrolled)
                                              .field("look", &DemoController::look)
                                              .field("hero", &DemoController::hero)
                                              .field("explosion", &DemoController::explosion)
                                              .field("counter", &DemoController::counter)
                                              .op("ClickCount", &DemoController::ClickCount)
                                              .op("ClickDisabled", &DemoController::ClickDisabled)
                                              .op("OnToggle", &DemoController::OnToggle)
                                              .op("OnName", &DemoController::OnName)
                                              .op("PointerDown", &DemoController::PointerDown)
                                              .op("PointerUp", &DemoController::PointerUp)
                                              .op("OnScroll", &DemoController::OnScroll)
                                              .op("ClickBurst", &DemoController::ClickBurst)
                                              .op("ClickTransform", &DemoController::ClickTransform)
                                              .op("ClickReload", &DemoController::ClickReload)
                                              .op("SetSpeed", &DemoController::SetSpeed)
                                              .instance(&DemoController::instance);
        return info;
    }
};
sv::Handle<DemoController> DemoController::instance;
SV_BEHAVIOUR(DemoController)

constexpr sv::Color kInk{0.1f, 0.08f, 0.19f, 1};
constexpr sv::Color kWhite{1, 0.97f, 0.94f, 1};
constexpr sv::Color kGold{1, 0.82f, 0.25f, 1};
constexpr sv::Color kCyan{0.3f, 0.91f, 1, 1};

GameObject& sprite(sv::Engine& e, const std::string& name, const std::string& path, sv::Vec3 pos,
                   sv::SortingLayer layer = sv::SortingLayer::Default) {
    GameObject& o = e.create(name);
    o.transform().localPosition = pos;
    o.sprite().setSprite(path);
    o.sprite().layer = layer;
    return o;
}

GameObject& button(sv::Engine& e, const std::string& name, const std::string& op, const std::string& text, float x,
                   float y, GameObject* parent, const char* picture = "ui/button", float w = 280, float h = 70) {
    GameObject& b = scenekit::widget(e, name, sv::WidgetKind::Button, x, y, w, h, sv::HAnchor::Center, parent);
    b.widget().operation = "DemoController." + op;
    b.widget().sprite = e.assets().spriteId(picture);
    b.widget().text = text;
    b.widget().textColor = kWhite;
    b.widget().fontSize = 26;
    return b;
}

void buildDemo(sv::Engine& e) {
    GameObject& ctl = e.create("DemoController");
    auto* demo = ctl.add<DemoController>();

    // --- World -------------------------------------------------------------------
    GameObject& bg = sprite(e, "Demo.backdrop", "bg1", {0, 0, 10}, sv::SortingLayer::Background);
    bg.sprite().size = {19.2f, 10};
    // Two clouds overlapping: the nearer (lower z) one is drawn over the other.
    sprite(e, "Demo.cloudFar", "world/cloud1", {-1.5f, 3.4f, 5});
    GameObject& near = sprite(e, "Demo.cloudNear", "world/cloud0", {-0.3f, 3.0f, 2});
    near.sprite().color = {1, 1, 1, 0.9f};

    GameObject& hero = sprite(e, "Demo.hero", "heroes/hero0/lv0", {-1.2f, 0.8f, 0});
    sv::Animator& an = hero.animator();
    int lv0 = e.assets().spriteId("heroes/hero0/lv0"), lv1 = e.assets().spriteId("heroes/hero0/lv1");
    int lvm1 = e.assets().spriteId("heroes/hero0/lvm1");
    an.states = {{"normal", {{"", lv0}}},
                 {"level1", {{"", lv1}, {"Demo.heroAura", -1, false, {}, 0, 1}}},
                 {"exhausted", {{"", lvm1}, {"Demo.heroAura", -1, false, {}, 0, 0}}}};
    an.transitions = {{"normal", "hero_0_to_1", "level1"},
                      {"*", "hero_exhausted", "exhausted"},
                      {"*", "hero_back", "normal"},
                      {"*", "hero_to_normal", "normal"}};
    demo->hero = &hero;

    // The aura: a ring of gold sparks rising around the hero while transformed.
    GameObject& aura = e.create("Demo.heroAura");
    aura.setParent(&hero);
    sv::ParticleEffect& au = aura.particles();
    au.rate = 40;
    au.loop = true;
    au.playOnAwake = true;
    au.lifetime = 0.7f;
    au.lifetimeSpread = 0.2f;
    au.speed = 1.6f;
    au.direction = 90;
    au.spread = 40;
    au.radius = 0.6f;
    au.startColor = kGold;
    au.endColor = {1, 0.5f, 0.1f, 0};
    au.startSize = 0.35f;
    au.endSize = 0.1f;
    au.layer = sv::SortingLayer::Default;
    aura.transform().localPosition = {0, -0.2f, 0.1f};
    aura.setActive(false);

    GameObject& enemy = sprite(e, "Demo.enemy", "enemies/fly0", {4.2f, 1.6f, 0});
    enemy.sprite().flipX = false;
    GameObject& mirrored = sprite(e, "Demo.enemyMirrored", "enemies/fly1", {6.2f, 1.6f, 0});
    mirrored.sprite().flipX = true;
    mirrored.sprite().color = {1, 0.6f, 0.6f, 1};  // tinted red

    GameObject& coin = sprite(e, "Demo.coin", "items/coin", {1.6f, -1.8f, 0});
    sv::LegacyAnimation& la = coin.animation();
    la.clips = {{"bob", 1.2f, true, {{0, {0, 0, 0}}, {0.6f, {0, 0.35f, 0}, {1.15f, 1.15f}}, {1.2f, {0, 0, 0}}}}};
    la.play("bob");
    GameObject& sparkle = e.create("Demo.coinSparkle");
    sparkle.setParent(&coin);
    sv::ParticleEffect& sp = sparkle.particles();
    sp.rate = 12;
    sp.loop = true;
    sp.playOnAwake = true;
    sp.lifetime = 0.6f;
    sp.speed = 0.4f;
    sp.radius = 0.35f;
    sp.startColor = {1, 1, 0.8f, 1};
    sp.endColor = {1, 0.85f, 0.3f, 0};
    sp.startSize = 0.25f;
    sp.sprite = e.assets().spriteId("effects/spark");

    // An explosion that bursts again every 1.5 seconds: a hot core of soft
    // puffs and a child effect of fast sparks.
    GameObject& boom = e.create("Demo.explosion");
    boom.transform().localPosition = {4.6f, -1.6f, 0};
    sv::ParticleEffect& ex = boom.particles();
    ex.maxParticles = 60;
    ex.burst = 36;
    ex.loop = true;
    ex.duration = 1.5f;
    ex.playOnAwake = true;
    ex.lifetime = 0.55f;
    ex.lifetimeSpread = 0.2f;
    ex.speed = 2.6f;
    ex.speedSpread = 1.4f;
    ex.drag = 3;
    ex.startColor = {1, 0.95f, 0.6f, 1};
    ex.endColor = {0.95f, 0.3f, 0.12f, 0};
    ex.startSize = 1.1f;
    ex.endSize = 0.35f;
    ex.additive = false;
    ex.sprite = e.assets().spriteId("effects/glow");
    GameObject& sparks = e.create("Demo.explosionSparks");
    sparks.setParent(&boom);
    sv::ParticleEffect& sk = sparks.particles();
    sk.maxParticles = 60;
    sk.burst = 40;
    sk.loop = true;
    sk.duration = 1.5f;
    sk.playOnAwake = true;
    sk.lifetime = 0.7f;
    sk.lifetimeSpread = 0.2f;
    sk.speed = 6;
    sk.speedSpread = 2;
    sk.drag = 2;
    sk.gravity = 3;
    sk.startColor = {1, 0.9f, 0.4f, 1};
    sk.endColor = {1, 0.4f, 0.2f, 0};
    sk.startSize = 0.35f;
    sk.endSize = 0.05f;
    sk.sprite = e.assets().spriteId("effects/spark");
    demo->explosion = &boom;

    // A charge: particles drawn in towards a point, not additive.
    GameObject& charge = e.create("Demo.charge");
    charge.transform().localPosition = {2.6f, 2.4f, 0};
    sv::ParticleEffect& ch = charge.particles();
    ch.rate = 60;
    ch.loop = true;
    ch.playOnAwake = true;
    ch.radius = 1.1f;
    ch.speed = 0;
    ch.gravity = -0.5f;
    ch.lifetime = 0.5f;
    ch.startColor = kCyan;
    ch.endColor = {1, 1, 1, 0.0f};
    ch.startSize = 0.3f;
    ch.endSize = 0.5f;
    ch.additive = false;

    // A plain red dot at a known place: the screenshot test looks for it.
    GameObject& marker = sprite(e, "Demo.marker", "effects/glow", {7.2f, -2.4f, 0}, sv::SortingLayer::Foreground);
    marker.sprite().size = {1, 1};
    marker.sprite().color = {1, 0, 0, 1};

    // --- Widgets -----------------------------------------------------------------
    GameObject& title = scenekit::widget(e, "Demo.title", sv::WidgetKind::Label, 0, 680, 900, 60);
    title.widget().text = "Stormvane front end";
    title.widget().fontSize = 40;
    title.widget().textColor = kInk;

    GameObject& panel = scenekit::widget(e, "Demo.panel", sv::WidgetKind::Panel, 200, 350, 360, 600, sv::HAnchor::Left);
    panel.widget().fill = true;
    panel.widget().color = {0.12f, 0.1f, 0.22f, 0.85f};

    button(e, "Demo.count", "ClickCount", "Count", 0, 240, &panel).widget().arg = "7";
    button(e, "Demo.disabled", "ClickDisabled", "Disabled", 0, 160, &panel).widget().interactable = false;
    GameObject& counter =
        scenekit::widget(e, "Demo.counter", sv::WidgetKind::Label, 0, 95, 300, 40, sv::HAnchor::Center, &panel);
    counter.widget().text = "Clicks: 0";
    counter.widget().fontSize = 26;
    counter.widget().textColor = kGold;
    demo->counter = &counter;

    GameObject& toggle =
        scenekit::widget(e, "Demo.toggle", sv::WidgetKind::Toggle, 0, 40, 280, 48, sv::HAnchor::Center, &panel);
    toggle.widget().operation = "DemoController.OnToggle";
    toggle.widget().text = "Sound on";
    toggle.widget().fontSize = 26;
    toggle.widget().textColor = kWhite;
    toggle.widget().bold = false;  // the regular face

    GameObject& field =
        scenekit::widget(e, "Demo.name", sv::WidgetKind::InputField, 0, -25, 280, 54, sv::HAnchor::Center, &panel);
    field.widget().operation = "DemoController.OnName";
    field.widget().placeholder = "Your name";
    field.widget().characterLimit = 12;
    field.widget().fontSize = 24;

    GameObject& gaugeFrame =
        scenekit::widget(e, "Demo.gaugeFrame", sv::WidgetKind::Image, 0, -95, 280, 28, sv::HAnchor::Center, &panel);
    gaugeFrame.widget().sprite = e.assets().spriteId("ui/bar_frame");
    GameObject& gauge =
        scenekit::widget(e, "Demo.gauge", sv::WidgetKind::Image, -140, -95, 280, 28, sv::HAnchor::Center, &panel);
    gauge.widget().sprite = e.assets().spriteId("ui/bar_power");
    gauge.widget().pivot = {0, 0.5f};
    gauge.transform().localScale.x = 0.6f;  // a gauge at 60%

    GameObject& trigger = scenekit::widget(e, "Demo.trigger", sv::WidgetKind::EventTrigger, -80, -180, 110, 110,
                                           sv::HAnchor::Center, &panel);
    trigger.widget().sprite = e.assets().spriteId("ui/skills/kiblast");
    trigger.widget().downOperation = "DemoController.PointerDown";
    trigger.widget().upOperation = "DemoController.PointerUp";
    button(e, "Demo.transform", "ClickTransform", "", 70, -180, &panel, "ui/skills/transform", 110, 110);
    button(e, "Demo.burst", "ClickBurst", "Burst", 0, -262, &panel, "ui/button", 200, 50).widget().fontSize = 22;

    GameObject& view = scenekit::widget(e, "Demo.scroll", sv::WidgetKind::ScrollView, 60, 75, 560, 110);
    view.widget().fill = true;
    view.widget().color = {0.1f, 0.08f, 0.19f, 0.55f};
    view.widget().contentWidth = 1220;
    view.widget().operation = "DemoController.OnScroll";
    static const char* const kIcons[] = {"ui/icon_coin",      "ui/icon_pause",   "ui/icon_play",  "ui/icon_replay",
                                         "ui/icon_home",      "ui/icon_sound",   "ui/icon_music", "ui/star",
                                         "ui/skills/kiblast", "ui/skills/summon"};
    for (int i = 0; i < 10; ++i) {
        GameObject& b = button(e, "Demo.item[" + std::to_string(i) + "]", "ClickCount", "", -550 + 122 * float(i), 0,
                               &view, kIcons[i], 90, 90);
        b.widget().arg = std::to_string(100 + i);
    }

    button(e, "Demo.reload", "ClickReload", "Loading screen", -170, 40, nullptr, "ui/button", 300, 60).widget().anchor =
        sv::HAnchor::Right;
}

}  // namespace

SV_SCENE_PART(Demo, 10, buildDemo)

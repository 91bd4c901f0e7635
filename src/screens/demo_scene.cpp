// "Demo": a test screen that shows every kind of thing the front end draws —
// a backdrop, sprites in layers and z order, a tinted and a flipped sprite,
// particle effects (burst, rate, aura), a legacy clip, an animator switched by
// triggers, and every widget kind. It is not part of the game's flow; it is
// where the look of the front end is checked by eye and by the tests.
#include <iterator>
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
    // Holds 7 after the Count button and 100 to 109 after the icons in the scroll view, so the
    // value tells which of the widgets sharing ClickCount was pressed.
    int lastArg = 0;
    bool toggled = false;
    std::string playerName;
    int downs = 0;
    int ups = 0;
    int scrolled = 0;
    // Counts the triggers sent by ClickTransform and keeps growing. It is taken modulo 3 there, so
    // it is not itself the index of the current look.
    int look = 0;
    // The three references are filled by buildDemo as it makes the objects. The operations fetch
    // them with get() and do nothing to an object that is gone.
    sv::ObjectRef hero;
    sv::ObjectRef explosion;
    sv::ObjectRef counter;

    void awake() override { sv::claimInstance(instance, this); }
    // The count rises even when the label is missing, so the field and not the label text is the
    // record. The first press writes "Clicks: 1" over the "Clicks: 0" set by buildDemo.
    void ClickCount(int arg) {
        ++clicks;
        lastArg = arg;
        if (GameObject* c = counter.get()) c->widget().text = "Clicks: " + std::to_string(clicks);
    }
    // A call would add 1000, which stands out in the dump against the single steps of ClickCount.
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
        // Leaves before look moves on, so a press without a hero does not shift the trigger cycle.
        if (!h) return;
        // One trigger goes out per press: look 0 sends hero_0_to_1, 1 sends hero_exhausted, 2
        // sends hero_to_normal, and 3 starts over. The names must match the triggers in the hero's
        // transitions in buildDemo. The order matters too, because hero_0_to_1 is accepted only
        // from "normal", which the third press restores.
        static const char* const kTriggers[] = {"hero_0_to_1", "hero_exhausted", "hero_to_normal"};
        h->animator().setTrigger(kTriggers[look % 3]);
        ++look;
    }
    void ClickReload() { engine().loadSceneWithScreen("Demo"); }
    // Takes whole percent: 50 gives a scale of 0.5 and 100 gives normal speed. The cast comes
    // before the division, since integer division would turn 50 into 0. No widget built below
    // calls it; it is reached by its registered name.
    void SetSpeed(int percent) { engine().setTimeScale(float(percent) / 100.0f); }

    static const sv::ClassInfo& describe() {
        // The strings here are the names by which widgets reach the methods: an operation such as
        // "DemoController.OnToggle" pairs the class name with an op name. Renaming an op means
        // changing the matching strings in buildDemo as well. The table is built once, on the
        // first call.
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

using sv::HAnchor;
using K = sv::WidgetKind;

// The aura: a ring of gold sparks rising around the hero while transformed.
const sv::ParticleEffect kAura{.rate = 40,
                               .loop = true,
                               .playOnAwake = true,
                               .lifetime = 0.7f,
                               .lifetimeSpread = 0.2f,
                               .speed = 1.6f,
                               .direction = 90,
                               .spread = 40,
                               .radius = 0.6f,
                               .startColor = kGold,
                               .endColor = {1, 0.5f, 0.1f, 0},
                               .startSize = 0.35f,
                               .endSize = 0.1f,
                               .layer = sv::SortingLayer::Default};
const sv::ParticleEffect kCoinSparkle{.rate = 12,
                                      .loop = true,
                                      .playOnAwake = true,
                                      .lifetime = 0.6f,
                                      .speed = 0.4f,
                                      .radius = 0.35f,
                                      .startColor = {1, 1, 0.8f, 1},
                                      .endColor = {1, 0.85f, 0.3f, 0},
                                      .startSize = 0.25f};
// An explosion that bursts again every 1.5 seconds: a hot core of soft puffs and a child
// effect of fast sparks.
const sv::ParticleEffect kExplosion{.maxParticles = 60,
                                    .burst = 36,
                                    .duration = 1.5f,
                                    .loop = true,
                                    .playOnAwake = true,
                                    .lifetime = 0.55f,
                                    .lifetimeSpread = 0.2f,
                                    .speed = 2.6f,
                                    .speedSpread = 1.4f,
                                    .drag = 3,
                                    .startColor = {1, 0.95f, 0.6f, 1},
                                    .endColor = {0.95f, 0.3f, 0.12f, 0},
                                    .startSize = 1.1f,
                                    .endSize = 0.35f,
                                    .additive = false};
const sv::ParticleEffect kExplosionSparks{.maxParticles = 60,
                                          .burst = 40,
                                          .duration = 1.5f,
                                          .loop = true,
                                          .playOnAwake = true,
                                          .lifetime = 0.7f,
                                          .lifetimeSpread = 0.2f,
                                          .speed = 6,
                                          .speedSpread = 2,
                                          .gravity = 3,
                                          .drag = 2,
                                          .startColor = {1, 0.9f, 0.4f, 1},
                                          .endColor = {1, 0.4f, 0.2f, 0},
                                          .startSize = 0.35f,
                                          .endSize = 0.05f};
// A charge: particles drawn in towards a point, not additive.
const sv::ParticleEffect kCharge{.rate = 60,
                                 .loop = true,
                                 .playOnAwake = true,
                                 .lifetime = 0.5f,
                                 .speed = 0,
                                 .radius = 1.1f,
                                 .gravity = -0.5f,
                                 .startColor = kCyan,
                                 .endColor = {1, 1, 1, 0.0f},
                                 .startSize = 0.3f,
                                 .endSize = 0.5f,
                                 .additive = false};

// The hero's looks, switched by the animator's triggers.
void heroLooks(sv::Engine& e, GameObject& hero) {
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
}

// The coin bobs up and down, a legacy clip.
void coinBob(sv::Engine&, GameObject& coin) {
    sv::LegacyAnimation& la = coin.animation();
    la.clips = {{"bob", 1.2f, true, {{0, {0, 0, 0}}, {0.6f, {0, 0.35f, 0}, {1.15f, 1.15f}}, {1.2f, {0, 0, 0}}}}};
    la.play("bob");
}

// One object of the demo's world: a picture, an effect or both.
struct Thing {
    const char* name;
    sv::Vec3 pos;
    const char* sprite = nullptr;  // its picture
    int parent = -1;               // the row of its parent, an earlier one
    sv::SortingLayer layer = sv::SortingLayer::Default;
    sv::Vec2 size{};  // 0: the picture's own
    sv::Color tint{};
    bool flipX = false;
    const sv::ParticleEffect* effect = nullptr;
    const char* effectSprite = nullptr;  // the effect's particle picture (nullptr: a soft dot)
    bool active = true;
    sv::ObjectRef DemoController::*field = nullptr;    // where the controller keeps it
    void (*more)(sv::Engine&, GameObject&) = nullptr;  // what a row cannot say
};

// clang-format off
const Thing kWorld[] = {
    {.name = "Demo.backdrop", .pos = {0, 0, 10}, .sprite = "bg1", .layer = sv::SortingLayer::Background,
     .size = {19.2f, 10}},
    // Two clouds overlapping: the nearer (lower z) one is drawn over the other.
    {.name = "Demo.cloudFar", .pos = {-1.5f, 3.4f, 5}, .sprite = "world/cloud1"},
    {.name = "Demo.cloudNear", .pos = {-0.3f, 3.0f, 2}, .sprite = "world/cloud0", .tint = {1, 1, 1, 0.9f}},
    {.name = "Demo.hero", .pos = {-1.2f, 0.8f, 0}, .sprite = "heroes/hero0/lv0", .field = &DemoController::hero,
     .more = &heroLooks},
    {.name = "Demo.heroAura", .pos = {0, -0.2f, 0.1f}, .parent = 3, .effect = &kAura, .active = false},
    {.name = "Demo.enemy", .pos = {4.2f, 1.6f, 0}, .sprite = "enemies/fly0"},
    {.name = "Demo.enemyMirrored", .pos = {6.2f, 1.6f, 0}, .sprite = "enemies/fly1", .tint = {1, 0.6f, 0.6f, 1},
     .flipX = true},
    {.name = "Demo.coin", .pos = {1.6f, -1.8f, 0}, .sprite = "items/coin", .more = &coinBob},
    {.name = "Demo.coinSparkle", .pos = {}, .parent = 7, .effect = &kCoinSparkle, .effectSprite = "effects/spark"},
    {.name = "Demo.explosion", .pos = {4.6f, -1.6f, 0}, .effect = &kExplosion, .effectSprite = "effects/glow",
     .field = &DemoController::explosion},
    {.name = "Demo.explosionSparks", .pos = {}, .parent = 9, .effect = &kExplosionSparks,
     .effectSprite = "effects/spark"},
    {.name = "Demo.charge", .pos = {2.6f, 2.4f, 0}, .effect = &kCharge},
    // A plain red dot at a known place: the screenshot test looks for it.
    {.name = "Demo.marker", .pos = {7.2f, -2.4f, 0}, .sprite = "effects/glow", .layer = sv::SortingLayer::Foreground,
     .size = {1, 1}, .tint = {1, 0, 0, 1}},
};
// clang-format on

// Where a demo widget sits.
enum class In { Canvas, Panel, Scroll };

// One widget of the demo: its name, where it sits, its picture and its settings.
struct Piece {
    const char* name;
    In in;
    const char* sprite;  // nullptr: none
    sv::Widget widget;
    float scaleX = 1;
    sv::ObjectRef DemoController::*field = nullptr;
};

// A button of the demo: white text on its picture.
sv::Widget button(const char* op, const char* text, float x, float y, float w = 280, float h = 70) {
    return {.kind = K::Button,
            .x = x,
            .y = y,
            .w = w,
            .h = h,
            .text = text,
            .fontSize = 26,
            .textColor = kWhite,
            .operation = std::string("DemoController.") + op};
}

// clang-format off
const Piece kWidgets[] = {
    {"Demo.title", In::Canvas, nullptr,
     {.kind = K::Label, .x = 0, .y = 680, .w = 900, .h = 60, .text = "Stormvane front end", .fontSize = 40,
      .textColor = kInk}},
    {"Demo.panel", In::Canvas, nullptr,
     {.kind = K::Panel, .x = 200, .y = 350, .w = 360, .h = 600, .anchor = HAnchor::Left,
      .color = {0.12f, 0.1f, 0.22f, 0.85f}, .fill = true}},
    {"Demo.count", In::Panel, "ui/button", [] { auto w = button("ClickCount", "Count", 0, 240); w.arg = "7"; return w; }()},
    {"Demo.disabled", In::Panel, "ui/button",
     [] { auto w = button("ClickDisabled", "Disabled", 0, 160); w.interactable = false; return w; }()},
    {"Demo.counter", In::Panel, nullptr,
     {.kind = K::Label, .x = 0, .y = 95, .w = 300, .h = 40, .text = "Clicks: 0", .fontSize = 26, .textColor = kGold},
     1, &DemoController::counter},
    {"Demo.toggle", In::Panel, nullptr,
     {.kind = K::Toggle, .x = 0, .y = 40, .w = 280, .h = 48, .text = "Sound on", .fontSize = 26, .textColor = kWhite,
      .bold = false /* the regular face */, .operation = "DemoController.OnToggle"}},
    {"Demo.name", In::Panel, nullptr,
     {.kind = K::InputField, .x = 0, .y = -25, .w = 280, .h = 54, .fontSize = 24,
      .operation = "DemoController.OnName", .placeholder = "Your name", .characterLimit = 12}},
    {"Demo.gaugeFrame", In::Panel, "ui/bar_frame", {.kind = K::Image, .x = 0, .y = -95, .w = 280, .h = 28}},
    // A gauge at 60%.
    {"Demo.gauge", In::Panel, "ui/bar_power",
     {.kind = K::Image, .x = -140, .y = -95, .w = 280, .h = 28, .pivot = {0, 0.5f}}, 0.6f},
    {"Demo.trigger", In::Panel, "ui/skills/kiblast",
     {.kind = K::EventTrigger, .x = -80, .y = -180, .w = 110, .h = 110, .downOperation = "DemoController.PointerDown",
      .upOperation = "DemoController.PointerUp"}},
    {"Demo.transform", In::Panel, "ui/skills/transform", button("ClickTransform", "", 70, -180, 110, 110)},
    {"Demo.burst", In::Panel, "ui/button",
     [] { auto w = button("ClickBurst", "Burst", 0, -262, 200, 50); w.fontSize = 22; return w; }()},
    // Its items follow it (kScrollItems).
    {"Demo.scroll", In::Canvas, nullptr,
     {.kind = K::ScrollView, .x = 60, .y = 75, .w = 560, .h = 110, .color = {0.1f, 0.08f, 0.19f, 0.55f},
      .fill = true, .operation = "DemoController.OnScroll", .contentWidth = 1220}},
    {"Demo.reload", In::Canvas, "ui/button",
     [] { auto w = button("ClickReload", "Loading screen", -170, 40, 300, 60); w.anchor = HAnchor::Right; return w; }()},
};
// clang-format on

// The scroll view's content: a row of icon buttons, each counting with its own argument.
const char* const kScrollItems[] = {"ui/icon_coin",      "ui/icon_pause",   "ui/icon_play",  "ui/icon_replay",
                                    "ui/icon_home",      "ui/icon_sound",   "ui/icon_music", "ui/star",
                                    "ui/skills/kiblast", "ui/skills/summon"};

// Makes a widget object from its settings under `parent` (nullptr: the canvas).
GameObject& makeWidget(sv::Engine& e, const std::string& name, const sv::Widget& settings, const char* sprite,
                       GameObject* parent) {
    GameObject& o = e.create(name);
    if (parent) o.setParent(parent);
    sv::Widget& w = o.widget();
    GameObject* owner = w.owner;
    w = settings;
    w.owner = owner;
    if (sprite) w.sprite = e.assets().spriteId(sprite);
    return o;
}

void buildDemo(sv::Engine& e) {
    GameObject& ctl = e.create("DemoController");
    auto* demo = ctl.add<DemoController>();

    // The world: pictures in layers and z order, a tinted and a flipped sprite, effects.
    GameObject* made[std::size(kWorld)] = {};
    for (size_t i = 0; i < std::size(kWorld); ++i) {
        const Thing& t = kWorld[i];
        GameObject& o = e.create(t.name);
        made[i] = &o;
        if (t.parent >= 0) o.setParent(made[t.parent]);
        o.transform().localPosition = t.pos;
        if (t.sprite) {
            sv::SpriteRenderer& sr = o.sprite();
            sr.setSprite(t.sprite);
            sr.layer = t.layer;
            sr.size = t.size;
            sr.color = t.tint;
            sr.flipX = t.flipX;
        }
        if (t.more) t.more(e, o);
        if (t.effect) scenekit::particles(o, *t.effect, t.effectSprite ? e.assets().spriteId(t.effectSprite) : -1);
        if (!t.active) o.setActive(false);
        if (t.field) demo->*t.field = &o;
    }

    // The widgets: every kind, in a panel and a scroll view.
    GameObject* panel = nullptr;
    for (const Piece& p : kWidgets) {
        GameObject* parent = p.in == In::Panel ? panel : nullptr;
        GameObject& o = makeWidget(e, p.name, p.widget, p.sprite, parent);
        o.transform().localScale.x = p.scaleX;
        if (p.field) demo->*p.field = &o;
        if (p.widget.kind == K::Panel) panel = &o;  // the one panel holds the widgets after it
        if (p.widget.kind != K::ScrollView) continue;
        for (size_t i = 0; i < std::size(kScrollItems); ++i) {
            sv::Widget item = button("ClickCount", "", -550 + 122 * float(i), 0, 90, 90);
            item.arg = std::to_string(100 + i);
            makeWidget(e, "Demo.item[" + std::to_string(i) + "]", item, kScrollItems[i], &o);
        }
    }
}

}  // namespace

SV_SCENE_PART(Demo, 10, buildDemo)

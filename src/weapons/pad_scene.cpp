// The match scene's arsenal (weapon templates, the beam pieces, the explosion
// pool) and its combat pad with the pause panel.
//
// Every shot template carries its weapon's tag, a trigger box, its flight
// behaviour and a small particle trail, so the enemies, the flight and the look
// of a weapon are all decided here in one table. The power values live in the
// tuning data ("WeaponManager.weapon…Power"), since they are the balance of the
// game; speeds and sizes are the templates' own scene values.
#include <string>

#include "core/config.h"
#include "core/hud_layout.h"
#include "core/scene_kit.h"
#include "core/scene_slots.h"
#include "core/scenes.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "weapons/game_pad_event_handler.h"
#include "weapons/pad_shortcuts.h"
#include "weapons/projectiles.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"

namespace {

using sv::Color;
using sv::GameObject;
using sv::Vec2;
using sv::Vec3;

constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};
constexpr Color kCyan{0.3f, 0.91f, 1.0f, 1};
constexpr Color kWhite{1.0f, 0.97f, 0.94f, 1};
constexpr Color kGreen{0.37f, 0.82f, 0.41f, 1};
constexpr Color kViolet{0.62f, 0.45f, 1.0f, 1};
constexpr Color kDeepCyan{0.1f, 0.62f, 1.0f, 0.95f};
constexpr Color kDeepGold{1.0f, 0.62f, 0.1f, 0.95f};

int spriteId(sv::Engine& e, const char* path) { return e.assets().spriteId(path); }

// A soft trail left behind a flying shot (particles stay where released).
void trail(sv::Engine& e, GameObject& o, Color c, float size, float rate, float life, bool additive = true) {
    sv::ParticleEffect& p = o.particles();
    p.maxParticles = int(rate * life) + 8;
    p.rate = rate;
    p.loop = true;
    p.playOnAwake = true;
    p.lifetime = life;
    p.lifetimeSpread = life * 0.3f;
    p.speed = 0.4f;
    p.speedSpread = 0.3f;
    p.direction = 180;
    p.spread = 50;
    p.radius = size * 0.25f;
    p.startColor = c;
    p.endColor = fade(c);
    p.startSize = size;
    p.endSize = 0.02f;
    p.sprite = spriteId(e, "effects/glow");
    p.layer = sv::SortingLayer::Default;
    p.additive = additive;
}

// A burst projectile's bright heart: a steady glow riding with the shot just
// behind its picture, drawn additively so the shot is the brightest thing
// around while its outline stays on top, with a saturated streak behind it
// that keeps its colour over the blue sky and the clouds.
void burstLook(sv::Engine& e, GameObject& t, Color c, float core, float ahead) {
    trail(e, t, c, core * 0.55f, 80, 0.3f, false);
    GameObject& heart = e.createTemplate("core");
    heart.setParent(&t);
    heart.transform().localPosition = {ahead, 0, 0.01f};
    sv::ParticleEffect& p = heart.particles();
    p.maxParticles = 6;
    p.rate = 30;
    p.loop = true;
    p.playOnAwake = true;
    p.lifetime = 0.12f;
    p.speed = 0;
    p.startColor = {1.0f, 1.0f, 1.0f, 0.9f};
    p.endColor = {c.r, c.g, c.b, 0};
    p.startSize = core;
    p.endSize = core * 0.7f;
    p.sprite = spriteId(e, "effects/glow");
    p.worldSpace = false;
    p.layer = sv::SortingLayer::Default;
}

// Crackling sparks around a big strike or a beam.
void sparks(sv::Engine& e, GameObject& o, Color c, float radius, float rate) {
    sv::ParticleEffect& p = o.particles();
    p.maxParticles = int(rate * 0.6f) + 8;
    p.rate = rate;
    p.loop = true;
    p.playOnAwake = true;
    p.lifetime = 0.4f;
    p.lifetimeSpread = 0.15f;
    p.speed = 2.2f;
    p.speedSpread = 1.2f;
    p.spread = 360;
    p.radius = radius;
    p.startColor = c;
    p.endColor = fade(kWhite);
    p.startSize = 0.22f;
    p.endSize = 0.0f;
    p.sprite = spriteId(e, "effects/spark");
    p.worldSpace = false;
    p.layer = sv::SortingLayer::Default;
}

struct ShotSpec {
    const char* field;   // WeaponManager field holding the template
    const char* tag;     // the weapon's tag, read by the enemies
    const char* sprite;  // under weapons/
    Vec2 size;           // drawn size in world units
    Vec3 speed;          // displacement per frame
    Vec2 box;            // trigger box
    float reach;         // beams: the picture starts at the hero's hand and reaches this far right
};

template <class B>
GameObject& makeShot(sv::Engine& e, const ShotSpec& s) {
    GameObject& t = e.createTemplate(std::string("WeaponManager.") + s.field);
    t.setTag(s.tag);
    B* b = t.add<B>();
    b->moveSpeed = s.speed;
    t.trigger().size = s.box;
    GameObject* look = &t;
    if (s.reach > 0) {
        // A beam: drawn by a child shifted right so it leaves from the hero's hand.
        GameObject& c = e.createTemplate("beam");
        c.setParent(&t);
        c.transform().localPosition = {s.reach * 0.5f, 0, 0};
        t.trigger().offset = {s.reach * 0.5f, 0};
        look = &c;
    }
    look->sprite().setSprite(std::string("weapons/") + s.sprite);
    look->sprite().size = s.size;
    return t;
}

// How a shot shows it flies: a trail behind it, a burst projectile's heart, or sparks.
struct ShotLook {
    enum Kind { Trail, Burst, Sparks } kind;
    Color color;
    float size;  // trail: particle size; burst: the heart's size; sparks: their radius
    float rate;  // particles a second (burst: how far ahead of the picture the heart sits)
    float life;  // trail: a particle's life
};
constexpr ShotLook trailOf(Color c, float size, float rate, float life) {
    return {ShotLook::Trail, c, size, rate, life};
}
constexpr ShotLook burstOf(Color c, float core, float ahead) { return {ShotLook::Burst, c, core, ahead, 0}; }
constexpr ShotLook sparksOf(Color c, float radius, float rate) { return {ShotLook::Sparks, c, radius, rate, 0}; }

// One shot template of the arsenal: where WeaponManager keeps it, its flight behaviour, its scene values, its look.
struct ShotRow {
    sv::ObjectRef WeaponManager::*field;
    GameObject& (*make)(sv::Engine&, const ShotSpec&);
    ShotSpec spec;
    ShotLook look;
};

using WM = WeaponManager;
const ShotRow kShots[] = {
    // Single shots and burst projectiles: fast, small, gone just past the edge.
    {&WM::weaponKiBlast,
     &makeShot<WeaponKiBlast>,
     {"weaponKiBlast", "weapon_kiblast", "kiblast", {0.7f, 0.4f}, {0.26f, 0, 0}, {0.6f, 0.36f}, 0},
     trailOf(kCyan, 0.28f, 40, 0.25f)},
    {&WM::weaponBrolyKiBlast,
     &makeShot<WeaponKiBlast>,
     {"weaponBrolyKiBlast", "weapon_brolykiblast", "broly_kiblast", {1.0f, 0.7f}, {0.17f, 0, 0}, {0.9f, 0.62f}, 0},
     trailOf(kGreen, 0.45f, 45, 0.3f)},
    // Burst projectiles: many at once, so each is drawn large with a bright heart and a streak.
    {&WM::weaponConKameha,
     &makeShot<WeaponConKameha>,
     {"weaponConKameha", "weapon_conkameha", "conkameha", {1.05f, 0.56f}, {0.3f, 0, 0}, {0.8f, 0.46f}, 0},
     burstOf(kDeepCyan, 0.62f, 0.18f)},
    {&WM::weaponConSword,
     &makeShot<WeaponConKameha>,
     {"weaponConSword", "weapon_consword", "consword", {1.3f, 0.46f}, {0.34f, 0, 0}, {1.1f, 0.4f}, 0},
     burstOf(kDeepCyan, 0.5f, 0.3f)},
    {&WM::weaponConBigKi,
     &makeShot<WeaponConKameha>,
     {"weaponConBigKi", "weapon_conbigki", "bigki", {0.9f, 0.9f}, {0.22f, 0, 0}, {0.75f, 0.75f}, 0},
     burstOf(kDeepGold, 0.7f, 0)},
    // Summons: no timer, they fly off and remove themselves well past the edge.
    {&WM::weaponDragonRecall,
     &makeShot<WeaponDragonRecall>,
     {"weaponDragonRecall", "weapon_dragonrecall", "dragon", {4.2f, 2.0f}, {0.15f, 0, 0}, {3.8f, 1.5f}, 0},
     trailOf(kGreen, 0.5f, 30, 0.6f)},
    {&WM::weaponDragonGolden,
     &makeShot<WeaponDragonRecall>,
     {"weaponDragonGolden", "weapon_dragongolden", "dragon_golden", {4.4f, 2.1f}, {0.2f, 0, 0}, {4.0f, 1.6f}, 0},
     trailOf(kGold, 0.55f, 40, 0.6f)},
    {&WM::weaponMonkeyRecall,
     &makeShot<WeaponMonkeyRecall>,
     {"weaponMonkeyRecall", "weapon_monkeyrecall", "monkey", {2.2f, 2.2f}, {0.12f, 0, 0}, {1.8f, 2.0f}, 0},
     trailOf(kGold, 0.4f, 20, 0.5f)},
    {&WM::weaponCyberSword,
     &makeShot<WeaponKiBlast>,
     {"weaponCyberSword", "weapon_cybersword", "cybersword", {2.0f, 0.8f}, {0.3f, 0, 0}, {1.8f, 0.6f}, 0},
     trailOf(kCyan, 0.3f, 50, 0.2f)},
    {&WM::weaponCyberBigKi,
     &makeShot<WeaponMonkeyRecall>,
     {"weaponCyberBigKi", "weapon_cyberbigki", "bigki", {1.7f, 1.7f}, {0.14f, 0, 0}, {1.5f, 1.5f}, 0},
     trailOf(kViolet, 0.6f, 40, 0.4f)},
    // Big strikes: cloned at the hero and removed by their timers.
    {&WM::weaponTrunkSword,
     &makeShot<FinalFlashBomp>,
     {"weaponTrunkSword", "weapon_sword", "sword", {2.6f, 1.1f}, {0.24f, 0, 0}, {2.4f, 1.0f}, 0},
     sparksOf(kWhite, 0.6f, 30)},
    {&WM::weaponBigKi,
     &makeShot<FinalFlashBomp>,
     {"weaponBigKi", "weapon_bigki", "bigki", {2.2f, 2.2f}, {0.08f, 0, 0}, {2.0f, 2.0f}, 0},
     sparksOf(kGold, 1.0f, 40)},
    {&WM::weaponFinalFlashBomp,
     &makeShot<FinalFlashBomp>,
     {"weaponFinalFlashBomp", "weapon_finalflash", "finalflash", {7.0f, 1.4f}, {0.04f, 0, 0}, {7.0f, 1.2f}, 7.0f},
     sparksOf(kGold, 0.7f, 40)},
    {&WM::weaponGogetaKameha,
     &makeShot<FinalFlashBomp>,
     {"weaponGogetaKameha", "weapon_gogetakameha", "gogeta_beam", {7.0f, 1.4f}, {0.03f, 0, 0}, {7.0f, 1.2f}, 7.0f},
     sparksOf(kCyan, 0.7f, 40)},
    {&WM::weaponGohanKameha,
     &makeShot<FinalFlashBomp>,
     {"weaponGohanKameha", "weapon_gohankameha", "gohan_beam", {6.4f, 1.3f}, {0.03f, 0, 0}, {6.4f, 1.1f}, 6.4f},
     sparksOf(kCyan, 0.6f, 35)},
};

// Motes of energy swirling around the kamehameha's gathering orb.
const sv::ParticleEffect kChargeMotes{.maxParticles = 40,
                                      .rate = 50,
                                      .loop = true,
                                      .playOnAwake = true,
                                      .lifetime = 0.35f,
                                      .speed = 0.6f,
                                      .speedSpread = 0.4f,
                                      .radius = 0.9f,
                                      .startColor = kCyan,
                                      .endColor = fade(kWhite),
                                      .startSize = 0.16f,
                                      .endSize = 0.05f,
                                      .layer = sv::SortingLayer::Default,
                                      .worldSpace = false};

// One piece of an explosion slot: a child object's name (nullptr: the slot itself), its
// picture and its effect.
struct BompPiece {
    const char* name;
    const char* sprite;
    sv::ParticleEffect effect;
};

// The explosion pool's slot: a smoke puff with its fire, a flash, a spray of sparks, and a
// flare and a shock ring that only go off in a death burst (their burst is set by the effect
// manager then). Fire, sparks and smoke blend normally rather than add, so they keep their
// orange and grey over a bright sky; only the flash adds light.
const BompPiece kBompPieces[] = {
    {nullptr,
     "effects/glow",
     {.maxParticles = 8,
      .burst = 6,
      .duration = 0.1f,
      .lifetime = 0.6f,
      .lifetimeSpread = 0.12f,
      .speed = 0.9f,
      .speedSpread = 0.4f,
      .direction = 90,
      .spread = 160,
      .radius = 0.3f,
      .drag = 2,
      .startColor = {0.3f, 0.26f, 0.27f, 0.55f},
      .endColor = {0.55f, 0.52f, 0.52f, 0},
      .startSize = 0.7f,
      .endSize = 1.6f,
      .additive = false}},
    {"fire",
     "effects/glow",
     {.maxParticles = 16,
      .burst = 14,
      .duration = 0.1f,
      .lifetime = 0.5f,
      .lifetimeSpread = 0.12f,
      .speed = 2.6f,
      .speedSpread = 1.0f,
      .radius = 0.25f,
      .drag = 5,
      .startColor = {1.0f, 0.86f, 0.3f, 1},
      .endColor = {0.95f, 0.3f, 0.08f, 0},
      .startSize = 1.0f,
      .endSize = 0.45f,
      .additive = false}},
    {"flash",
     "effects/glow",
     {.maxParticles = 2,
      .burst = 1,
      .duration = 0.1f,
      .lifetime = 0.16f,
      .speed = 0,
      .startColor = {1.0f, 1.0f, 0.9f, 1},
      .endColor = fade(kGold),
      .startSize = 2.4f,
      .endSize = 3.2f}},
    {"sparks",
     "effects/spark",
     {.maxParticles = 20,
      .burst = 18,
      .duration = 0.1f,
      .lifetime = 0.48f,
      .lifetimeSpread = 0.15f,
      .speed = 8,
      .speedSpread = 3,
      .gravity = 3,
      .drag = 4,
      .startColor = {1.0f, 0.92f, 0.4f, 1},
      .endColor = {1.0f, 0.42f, 0.08f, 0},
      .startSize = 0.32f,
      .endSize = 0.06f,
      .additive = false}},
    {"flare",
     "effects/glow",
     {.maxParticles = 2,
      .burst = 0,
      .duration = 0.1f,
      .lifetime = 0.32f,
      .speed = 0,
      .startColor = {1.0f, 0.93f, 0.55f, 0.9f},
      .endColor = {1.0f, 0.45f, 0.1f, 0},
      .startSize = 2.6f,
      .endSize = 4.2f,
      .additive = false}},
    {"ring",
     "effects/ring",
     {.maxParticles = 2,
      .burst = 0,
      .duration = 0.1f,
      .lifetime = 0.4f,
      .speed = 0,
      .startColor = {1.0f, 0.97f, 0.8f, 0.95f},
      .endColor = {1.0f, 0.55f, 0.15f, 0},
      .startSize = 1.0f,
      .endSize = 5.5f,
      .additive = false}},
};
constexpr int kBompSlots = 14;

// The coin effect: gold sparks where a coin is taken.
const sv::ParticleEffect kCoinSparks{.maxParticles = 16,
                                     .burst = 14,
                                     .duration = 0.1f,
                                     .lifetime = 0.45f,
                                     .lifetimeSpread = 0.15f,
                                     .speed = 2.2f,
                                     .speedSpread = 0.8f,
                                     .drag = 2,
                                     .startColor = kGold,
                                     .endColor = fade(kWhite),
                                     .startSize = 0.3f,
                                     .endSize = 0.0f};
// Hit sparks: a quick white-gold spray where a shot meets its target.
const sv::ParticleEffect kHitSparks{.maxParticles = 10,
                                    .burst = 8,
                                    .duration = 0.05f,
                                    .lifetime = 0.22f,
                                    .lifetimeSpread = 0.08f,
                                    .speed = 4.5f,
                                    .speedSpread = 1.5f,
                                    .drag = 6,
                                    .startColor = kWhite,
                                    .endColor = fade(kGold),
                                    .startSize = 0.22f,
                                    .endSize = 0.0f,
                                    .layer = sv::SortingLayer::Foreground,
                                    .additive = true};
constexpr int kHitSparkSlots = 8;

GameObject& shownPiece(sv::Engine& e, const char* name, const char* tag) {
    GameObject& o = e.create(name);
    o.setTag(tag);
    return o;
}

// The kamehameha: three long-lived pieces, shown and hidden by the firing code.
void buildKamehameha(sv::Engine& e, WeaponManager& wm) {
    GameObject& charge = shownPiece(e, "WeaponManager.weaponKamehamehaStart", "Untagged");
    charge.sprite().setSprite("weapons/kameha_start");
    charge.sprite().size = {1.5f, 1.5f};
    sv::AnimClip clip;
    clip.name = "kameha_charge";
    clip.duration = 0.4f;
    clip.loop = true;
    clip.keys = {
        {0.0f, {}, {0.85f, 0.85f}, 0, 0.8f}, {0.2f, {}, {1.2f, 1.2f}, 0, 1.0f}, {0.4f, {}, {0.85f, 0.85f}, 0, 0.8f}};
    charge.animation().clips.push_back(clip);
    scenekit::particles(charge, kChargeMotes, spriteId(e, "effects/glow"));
    wm.weaponKamehamehaStart = &charge;

    GameObject& line = shownPiece(e, "WeaponManager.weaponKamehamehaLine", "weapon_kamehameha");
    // The body is stretched from its left end: its picture and box sit right of its origin.
    line.trigger().size = {2.54f, 0.6f};
    line.trigger().offset = {1.27f, 0};
    GameObject& body = e.create("body");
    body.setParent(&line);
    body.transform().localPosition = {1.27f, 0, 0};
    body.sprite().setSprite("weapons/kameha_body");
    body.sprite().size = {2.54f, 0.7f};
    wm.weaponKamehamehaLine = &line;

    // The stretched body always ends 1.54 units past the head's x (2.54 long when the
    // head is 1 unit from the body's start), so the head's picture and box sit there.
    constexpr float kTip = 2.54f - 1.0f;
    GameObject& head = shownPiece(e, "WeaponManager.weaponKamehamehaBomp", "weapon_kamehameha");
    head.trigger().size = {1.4f, 1.1f};
    head.trigger().offset = {kTip, 0};
    KamehaBomp* kb = head.add<KamehaBomp>();
    kb->moveSpeed = {0.3f, 0, 0};
    kb->KamehaLine = &line;
    GameObject& look = e.create("look");
    look.setParent(&head);
    look.transform().localPosition = {kTip, 0, 0};
    look.sprite().setSprite("weapons/kameha_head");
    look.sprite().size = {1.7f, 1.3f};
    sparks(e, look, kCyan, 0.5f, 45);
    wm.weaponKamehamehaBomp = &head;
}

// The effect manager's pools: explosion slots, the coin effect and the hit sparks, all parked off screen.
void buildEffectPools(sv::Engine& e) {
    GameObject& emObj = e.create("EffectManager");
    EffectManager* em = emObj.add<EffectManager>();
    for (int i = 0; i < kBompSlots; ++i) {
        GameObject& b = e.create("EffectManager.bomps[" + std::to_string(i) + "]");
        b.transform().localPosition = {-30, 0, -1};
        b.sprite();  // the slot's renderer, switched with the slot
        for (const BompPiece& piece : kBompPieces) {
            GameObject* o = &b;
            if (piece.name) {
                o = &e.create(piece.name);
                o->setParent(&b);
            }
            scenekit::particles(*o, piece.effect, spriteId(e, piece.sprite));
        }
        em->bomps.push_back(&b);
    }
    GameObject& coin = e.create("EffectManager.coinEffect");
    coin.transform().localPosition = {-30, 0, -1};
    coin.sprite();
    scenekit::particles(coin, kCoinSparks, spriteId(e, "effects/spark"));
    em->coinEffect = &coin;
    for (int i = 0; i < kHitSparkSlots; ++i) {
        GameObject& spark = e.create("EffectManager.sparks[" + std::to_string(i) + "]");
        spark.transform().localPosition = {-30, 0, -1};
        scenekit::particles(spark, kHitSparks, spriteId(e, "effects/spark"));
        em->sparks.push_back(&spark);
    }
}

void buildArsenal(sv::Engine& e) {
    GameObject& wmObj = e.create("WeaponManager");
    WeaponManager* wm = wmObj.add<WeaponManager>();
    for (const ShotRow& row : kShots) {
        GameObject& t = row.make(e, row.spec);
        wm->*row.field = &t;
        const ShotLook& l = row.look;
        if (l.kind == ShotLook::Trail)
            trail(e, t, l.color, l.size, l.rate, l.life);
        else if (l.kind == ShotLook::Burst)
            burstLook(e, t, l.color, l.size, l.rate);
        else
            sparks(e, t, l.color, l.size, l.rate);
    }
    buildKamehameha(e, *wm);
    buildEffectPools(e);
}

// --- The combat pad ---------------------------------------------------------------------

// The pad is an overlay on the fight: idle skill buttons are clearly
// see-through, so a boss or a shot passing behind the thumb cluster stays in
// sight, and a button turns solid while a finger holds it.
constexpr float kIdleAlpha = 0.6f;
constexpr float kPauseAlpha = 0.85f;

GameObject& button(sv::Engine& e, const std::string& name, const char* op, const char* sprite, float x, float y,
                   float w, float h, sv::HAnchor anchor, GameObject* parent, float alpha,
                   const std::string& text = {}) {
    GameObject& b = scenekit::widget(e, name, sv::WidgetKind::Button, x, y, w, h, anchor, parent);
    sv::Widget& wd = b.widget();
    wd.operation = std::string("GamePadEventHandler.") + op;
    wd.sprite = e.assets().spriteId(sprite);
    wd.text = text;
    wd.textColor = kWhite;
    wd.color = {1, 1, 1, alpha};
    return b;
}

}  // namespace

namespace {

// Skill slots of the pad: one row in the lower right for the right thumb, the
// big main button in the corner, in the strip the run's framing leaves under
// the bottom lane, so no button covers a boss, an enemy or a shot.
using Slot = hud::Slot;
constexpr const Slot* kSlots = hud::kSkillSlots;
struct Skill {
    const char* op;
    const char* icon;
};

// One skill set per fighter; group 5 serves every fighter from index 5 on.
// The summon (ghost dragon) and the transformation are shared pad buttons.
const Skill kGroups[6][4] = {
    // 0 the storm runner: quick shots, the burst and the beam
    {{"ClickKiBlast", "kiblast"},
     {"ClickContinuousKamehameha", "conkameha"},
     {"ClickKamehameha", "kameha"},
     {nullptr, nullptr}},
    // 1 the rival: slow heavy ki balls and the final flash
    {{"ClickKiBlast", "kiblast"},
     {"ClickContinuousBigKi", "conbigki"},
     {"ClickBigKi", "bigki"},
     {"ClickFinalFlash", "finalflash"}},
    // 2 the fusion: the burst, the fusion beam and the golden dragon
    {{"ClickKiBlast", "kiblast"},
     {"ClickContinuousKamehameha", "conkameha"},
     {"ClickGogetaKameha", "gogeta_beam"},
     {"ClickDragonGolden", "dragon_golden"}},
    // 3 the blade: close sword work
    {{"ClickKiBlast", "kiblast"},
     {"ClickContinuousSword", "consword"},
     {"ClickTrunkSword", "sword"},
     {"ClickCyberSword", "cybersword"}},
    // 4 the kid: the beam, its own wide beam and the monkey
    {{"ClickKiBlast", "kiblast"},
     {"ClickKamehameha", "kameha"},
     {"ClickGohanKameha", "gohan_beam"},
     {"ClickMonkeyRecall", "monkey"}},
    // 5 the brute: heavy green blasts and cyber power
    {{"ClickBrolyKiBlast", "broly_kiblast"},
     {"ClickContinuousBigKi", "conbigki"},
     {"ClickCyberBigKi", "cyberbigki"},
     {"ClickDragonGolden", "dragon_golden"}},
};

void buildPad(scenes::BuildContext& context) {
    sv::Engine& e = context.engine;
    GameObject& padObj = e.create("GamePadEventHandler");
    GamePadEventHandler* pad = padObj.add<GamePadEventHandler>();
    padObj.add<PadShortcuts>();  // keys and gamepad buttons press the pad's buttons
    context.put(scenes::slots::pad, *pad);
    // The pad's buttons belong to the match core's pad panel, shown when a run starts.
    GameManager* gm = context.get(scenes::slots::gameManager);
    GameObject* padPanel = gm ? gm->gamePadPanel.get() : nullptr;

    std::vector<sv::ObjectRef>* groups[6] = {&pad->heroSkillButtons_0, &pad->heroSkillButtons_1,
                                             &pad->heroSkillButtons_2, &pad->heroSkillButtons_3,
                                             &pad->heroSkillButtons_4, &pad->heroSkillButtons_5};
    for (int g = 0; g < 6; ++g) {
        int n = 0;
        for (int s = 0; s < 4; ++s) {
            const Skill& k = kGroups[g][s];
            if (!k.op) continue;
            std::string icon = std::string("ui/skills/") + k.icon;
            std::string name =
                "GamePadEventHandler.heroSkillButtons_" + std::to_string(g) + "[" + std::to_string(n++) + "]";
            GameObject& b = button(e, name, k.op, icon.c_str(), kSlots[s].x, kSlots[s].y, kSlots[s].size,
                                   kSlots[s].size, sv::HAnchor::Right, padPanel, kIdleAlpha);
            groups[g]->push_back(&b);
        }
    }
    // The match core's transform and summon buttons belong to the same thumb
    // cluster: they are as see-through.
    GameObject* summon = gm ? gm->dragonRecallBtn.get() : nullptr;
    for (GameObject* b : {gm ? gm->transformBtn.get() : nullptr, summon})
        if (b && b->widgetIf()) b->widgetIf()->color.a = kIdleAlpha;
    // The pad's left-most button marks its corner: the hero ignores touches right
    // of and below it. The summon button of the match core sits furthest left.
    Slot leftMost = kSlots[1];
    if (summon) {
        const sv::Widget* w = summon->widgetIf();
        if (w && w->x < leftMost.x) leftMost = {w->x, w->y, w->w};
    }
    GameObject& left = scenekit::widget(e, "GamePadEventHandler.leftBtn", sv::WidgetKind::Panel, leftMost.x, leftMost.y,
                                        leftMost.size, leftMost.size, sv::HAnchor::Right, padPanel);
    left.widget().color = {1, 1, 1, 0};
    pad->leftBtn = &left;

    GameObject& avatar =
        scenekit::widget(e, "GamePadEventHandler.heroAvatar", sv::WidgetKind::Image, hud::kPortrait.x, hud::kPortrait.y,
                         hud::kPortrait.size, hud::kPortrait.size, sv::HAnchor::Left, padPanel);
    avatar.widget().sprite = e.assets().spriteId("fightavatars/hero0");
    pad->heroAvatar = &avatar;

    // In the top band after the coins, left of where a boss on the top lane can reach.
    button(e, "GamePadEventHandler.pauseBtn", "ClickPause", "ui/icon_pause", hud::kPause.x, hud::kPause.y,
           hud::kPause.size, hud::kPause.size, sv::HAnchor::Left, padPanel, kPauseAlpha);

    // The pause panel, centred over the flight area. Its first child is a dimmer
    // over the whole canvas, made before the panel so it draws beneath it: shown
    // and hidden with the panel, it keeps every pad button out of reach while the
    // game is paused.
    GameObject& dimmer =
        scenekit::widget(e, "GamePadEventHandler.pauseDimmer", sv::WidgetKind::Panel, 0, 0, 6000, 3000);
    dimmer.widget().fill = true;
    dimmer.widget().color = {0.03f, 0.02f, 0.08f, 0.45f};
    // An opaque body under the translucent panel picture, so the fight does not show through the buttons.
    GameObject& body =
        scenekit::widget(e, "GamePadEventHandler.pauseBody", sv::WidgetKind::Label, 0, 0, 640 - 34, 460 - 34);
    body.widget().fill = true;
    body.widget().color = {0.07f, 0.06f, 0.14f, 1};
    GameObject& panel =
        scenekit::widget(e, "GamePadEventHandler.gamePausePanel", sv::WidgetKind::Panel, 0, 360, 640, 460);
    dimmer.setParent(&panel);
    body.setParent(&panel);
    panel.widget().sprite = e.assets().spriteId("ui/panel");
    panel.widget().color = {0.12f, 0.1f, 0.22f, 0.92f};
    panel.widget().fill = panel.widget().sprite < 0;
    pad->gamePausePanel = &panel;
    GameObject& title = scenekit::widget(e, "GamePadEventHandler.pauseTitle", sv::WidgetKind::Label, 0, 170, 500, 60,
                                         sv::HAnchor::Center, &panel);
    title.widget().text = Config::tr("pause.title");
    title.widget().fontSize = 46;
    title.widget().textColor = kGold;
    // The caption twice: a dark drop shadow under the bright text.
    GameObject& shadow = scenekit::widget(e, "GamePadEventHandler.missionTxt1", sv::WidgetKind::Label, 3, 107, 500, 50,
                                          sv::HAnchor::Center, &panel);
    shadow.widget().fontSize = 34;
    shadow.widget().textColor = {0.1f, 0.08f, 0.19f, 1};
    pad->missionTxt1 = &shadow;
    GameObject& mission = scenekit::widget(e, "GamePadEventHandler.missionTxt0", sv::WidgetKind::Label, 0, 110, 500, 50,
                                           sv::HAnchor::Center, &panel);
    mission.widget().fontSize = 34;
    mission.widget().textColor = kWhite;
    pad->missionTxt0 = &mission;

    // Dark ink on the golden buttons.
    constexpr Color kInk{0.16f, 0.09f, 0.3f, 1};
    auto big = [&](const char* name, const char* op, float x, float y, float w, float h, const std::string& text) {
        GameObject& b = button(e, std::string("GamePadEventHandler.") + name, op, "ui/button", x, y, w, h,
                               sv::HAnchor::Center, &panel, 1, text);
        b.widget().textColor = kInk;
    };
    big("continueBtn", "ClickContinueGame", 0, 30, 320, 92, Config::tr("pause.continue"));
    big("replayBtn", "ClickRePlay", -150, -80, 270, 84, Config::tr("pause.replay"));
    big("stagesBtn", "ClickPlayGame", 150, -80, 270, 84, Config::tr("pause.stages"));

    // The row of exits: round buttons alike, each with its own picture or sign.
    struct Small {
        const char* name;
        const char* op;
        const char* icon;  // drawn on the round button, or nullptr for the text
        const char* text;
        Color tint;
    };
    const Small row[5] = {{"titleBtn", "ClickToTitle", "ui/icon_home", "", {1, 1, 1, 1}},
                          {"marketBtn", "ClickToMarket", "ui/icon_coin", "", {1, 1, 1, 1}},
                          {"helpBtn", "ClickHelp", nullptr, "?", {1, 1, 1, 1}},
                          {"rateBtn", "ClickToRate", "ui/star", "", {1.0f, 0.45f, 0.62f, 1}},
                          {"shareBtn", "ClickShareFacebook", nullptr, "f", {1, 1, 1, 1}}};
    for (int i = 0; i < 5; ++i) {
        std::string name = std::string("GamePadEventHandler.") + row[i].name;
        GameObject& b = button(e, name, row[i].op, "ui/button_small", -232.0f + 116.0f * float(i), -172, 92, 92,
                               sv::HAnchor::Center, &panel, 1, row[i].text);
        b.widget().color = {1, 1, 1, 1};
        b.widget().fontSize = 40;
        if (!row[i].icon) continue;
        GameObject& icon =
            scenekit::widget(e, name + ".icon", sv::WidgetKind::Image, 0, 3, 58, 58, sv::HAnchor::Center, &b);
        icon.widget().sprite = e.assets().spriteId(row[i].icon);
        icon.widget().color = row[i].tint;
    }
}

}  // namespace

SV_SCENE_PART(Main, 40, buildArsenal)
SV_SCENE_PART_WITH(Main, 60, buildPad, .needs = {scenes::slots::gameManager}, .provides = {scenes::slots::pad})

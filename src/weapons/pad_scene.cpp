// The match scene's arsenal (weapon templates, the beam pieces, the explosion
// pool) and its combat pad with the pause panel.
//
// Every shot template carries its weapon's tag, a trigger box, its flight
// behaviour and a small particle trail, so the enemies, the flight and the look
// of a weapon are all decided here in one table. The power values live in the
// tuning data ("WeaponManager.weapon…Power"), since they are the balance of the
// game; speeds and sizes are the templates' own scene values.
#include <string>

#include "core/scenes.h"
#include "platform/engine.h"
#include "weapons/game_pad_event_handler.h"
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
constexpr Color kRed{1.0f, 0.3f, 0.37f, 1};

Color fade(Color c) { return {c.r, c.g, c.b, 0}; }

int spriteId(sv::Engine& e, const char* path) { return e.assets().spriteId(path); }

// A soft trail left behind a flying shot (particles stay where released).
void trail(sv::Engine& e, GameObject& o, Color c, float size, float rate, float life) {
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

GameObject& shownPiece(sv::Engine& e, const char* name, const char* tag) {
    GameObject& o = e.create(name);
    o.setTag(tag);
    return o;
}

void buildArsenal(sv::Engine& e) {
    GameObject& wmObj = e.create("WeaponManager");
    WeaponManager* wm = wmObj.add<WeaponManager>();

    // Single shots and burst projectiles: fast, small, gone just past the edge.
    wm->weaponKiBlast = &makeShot<WeaponKiBlast>(
        e, {"weaponKiBlast", "weapon_kiblast", "kiblast", {0.7f, 0.4f}, {0.26f, 0, 0}, {0.6f, 0.36f}, 0});
    trail(e, *wm->weaponKiBlast, kCyan, 0.28f, 40, 0.25f);
    wm->weaponBrolyKiBlast = &makeShot<WeaponKiBlast>(
        e, {"weaponBrolyKiBlast", "weapon_brolykiblast", "broly_kiblast", {1.0f, 0.7f}, {0.17f, 0, 0}, {0.9f, 0.62f}, 0});
    trail(e, *wm->weaponBrolyKiBlast, kGreen, 0.45f, 45, 0.3f);
    wm->weaponConKameha = &makeShot<WeaponConKameha>(
        e, {"weaponConKameha", "weapon_conkameha", "conkameha", {0.6f, 0.36f}, {0.3f, 0, 0}, {0.5f, 0.32f}, 0});
    trail(e, *wm->weaponConKameha, kCyan, 0.22f, 30, 0.2f);
    wm->weaponConSword = &makeShot<WeaponConKameha>(
        e, {"weaponConSword", "weapon_consword", "consword", {0.9f, 0.32f}, {0.34f, 0, 0}, {0.8f, 0.28f}, 0});
    trail(e, *wm->weaponConSword, kWhite, 0.18f, 30, 0.15f);
    wm->weaponConBigKi = &makeShot<WeaponConKameha>(
        e, {"weaponConBigKi", "weapon_conbigki", "bigki", {0.62f, 0.62f}, {0.22f, 0, 0}, {0.55f, 0.55f}, 0});
    trail(e, *wm->weaponConBigKi, kGold, 0.3f, 30, 0.25f);

    // Summons: no timer, they fly off and remove themselves well past the edge.
    wm->weaponDragonRecall = &makeShot<WeaponDragonRecall>(
        e, {"weaponDragonRecall", "weapon_dragonrecall", "dragon", {4.2f, 2.0f}, {0.15f, 0, 0}, {3.8f, 1.5f}, 0});
    trail(e, *wm->weaponDragonRecall, kGreen, 0.5f, 30, 0.6f);
    wm->weaponDragonGolden = &makeShot<WeaponDragonRecall>(
        e, {"weaponDragonGolden", "weapon_dragongolden", "dragon_golden", {4.4f, 2.1f}, {0.2f, 0, 0}, {4.0f, 1.6f}, 0});
    trail(e, *wm->weaponDragonGolden, kGold, 0.55f, 40, 0.6f);
    wm->weaponMonkeyRecall = &makeShot<WeaponMonkeyRecall>(
        e, {"weaponMonkeyRecall", "weapon_monkeyrecall", "monkey", {2.2f, 2.2f}, {0.12f, 0, 0}, {1.8f, 2.0f}, 0});
    trail(e, *wm->weaponMonkeyRecall, kGold, 0.4f, 20, 0.5f);
    wm->weaponCyberSword = &makeShot<WeaponKiBlast>(
        e, {"weaponCyberSword", "weapon_cybersword", "cybersword", {2.0f, 0.8f}, {0.3f, 0, 0}, {1.8f, 0.6f}, 0});
    trail(e, *wm->weaponCyberSword, kCyan, 0.3f, 50, 0.2f);
    wm->weaponCyberBigKi = &makeShot<WeaponMonkeyRecall>(
        e, {"weaponCyberBigKi", "weapon_cyberbigki", "bigki", {1.7f, 1.7f}, {0.14f, 0, 0}, {1.5f, 1.5f}, 0});
    trail(e, *wm->weaponCyberBigKi, kViolet, 0.6f, 40, 0.4f);

    // Big strikes: cloned at the hero and removed by their timers.
    wm->weaponTrunkSword = &makeShot<FinalFlashBomp>(
        e, {"weaponTrunkSword", "weapon_sword", "sword", {2.6f, 1.1f}, {0.24f, 0, 0}, {2.4f, 1.0f}, 0});
    sparks(e, *wm->weaponTrunkSword, kWhite, 0.6f, 30);
    wm->weaponBigKi = &makeShot<FinalFlashBomp>(
        e, {"weaponBigKi", "weapon_bigki", "bigki", {2.2f, 2.2f}, {0.08f, 0, 0}, {2.0f, 2.0f}, 0});
    sparks(e, *wm->weaponBigKi, kGold, 1.0f, 40);
    wm->weaponFinalFlashBomp = &makeShot<FinalFlashBomp>(
        e, {"weaponFinalFlashBomp", "weapon_finalflash", "finalflash", {7.0f, 1.4f}, {0.04f, 0, 0}, {7.0f, 1.2f}, 7.0f});
    sparks(e, *wm->weaponFinalFlashBomp, kGold, 0.7f, 40);
    wm->weaponGogetaKameha = &makeShot<FinalFlashBomp>(
        e, {"weaponGogetaKameha", "weapon_gogetakameha", "gogeta_beam", {7.0f, 1.4f}, {0.03f, 0, 0}, {7.0f, 1.2f}, 7.0f});
    sparks(e, *wm->weaponGogetaKameha, kCyan, 0.7f, 40);
    wm->weaponGohanKameha = &makeShot<FinalFlashBomp>(
        e, {"weaponGohanKameha", "weapon_gohankameha", "gohan_beam", {6.4f, 1.3f}, {0.03f, 0, 0}, {6.4f, 1.1f}, 6.4f});
    sparks(e, *wm->weaponGohanKameha, kCyan, 0.6f, 35);

    // The kamehameha: three long-lived pieces, shown and hidden by the firing code.
    GameObject& charge = shownPiece(e, "WeaponManager.weaponKamehamehaStart", "Untagged");
    charge.sprite().setSprite("weapons/kameha_start");
    charge.sprite().size = {1.5f, 1.5f};
    {
        sv::AnimClip clip;
        clip.name = "kameha_charge";
        clip.duration = 0.4f;
        clip.loop = true;
        clip.keys = {{0.0f, {}, {0.85f, 0.85f}, 0, 0.8f}, {0.2f, {}, {1.2f, 1.2f}, 0, 1.0f},
                     {0.4f, {}, {0.85f, 0.85f}, 0, 0.8f}};
        charge.animation().clips.push_back(clip);
        sv::ParticleEffect& p = charge.particles();
        // Motes of energy swirling around the gathering orb.
        p.maxParticles = 40;
        p.rate = 50;
        p.loop = true;
        p.playOnAwake = true;
        p.lifetime = 0.35f;
        p.speed = 0.6f;
        p.speedSpread = 0.4f;
        p.radius = 0.9f;
        p.startColor = kCyan;
        p.endColor = fade(kWhite);
        p.startSize = 0.16f;
        p.endSize = 0.05f;
        p.sprite = spriteId(e, "effects/glow");
        p.worldSpace = false;
        p.layer = sv::SortingLayer::Default;
    }
    wm->weaponKamehamehaStart = &charge;

    GameObject& line = shownPiece(e, "WeaponManager.weaponKamehamehaLine", "weapon_kamehameha");
    // The body is stretched from its left end: its picture and box sit right of its origin.
    line.trigger().size = {2.54f, 0.6f};
    line.trigger().offset = {1.27f, 0};
    {
        GameObject& body = e.create("body");
        body.setParent(&line);
        body.transform().localPosition = {1.27f, 0, 0};
        body.sprite().setSprite("weapons/kameha_body");
        body.sprite().size = {2.54f, 0.7f};
    }
    wm->weaponKamehamehaLine = &line;

    // The stretched body always ends 1.54 units past the head's x (2.54 long when the
    // head is 1 unit from the body's start), so the head's picture and box sit there.
    constexpr float kTip = 2.54f - 1.0f;
    GameObject& head = shownPiece(e, "WeaponManager.weaponKamehamehaBomp", "weapon_kamehameha");
    head.trigger().size = {1.4f, 1.1f};
    head.trigger().offset = {kTip, 0};
    KamehaBomp* kb = head.add<KamehaBomp>();
    kb->moveSpeed = {0.3f, 0, 0};
    kb->KamehaLine = &line;
    {
        GameObject& look = e.create("look");
        look.setParent(&head);
        look.transform().localPosition = {kTip, 0, 0};
        look.sprite().setSprite("weapons/kameha_head");
        look.sprite().size = {1.7f, 1.3f};
        sparks(e, look, kCyan, 0.5f, 45);
    }
    wm->weaponKamehamehaBomp = &head;

    // The explosion pool: a hot core, a flash and a spray of sparks per slot.
    GameObject& emObj = e.create("EffectManager");
    EffectManager* em = emObj.add<EffectManager>();
    constexpr int kPool = 10;
    for (int i = 0; i < kPool; ++i) {
        GameObject& b = e.create("EffectManager.bomps[" + std::to_string(i) + "]");
        b.transform().localPosition = {-30, 0, -1};
        b.sprite();  // the slot's renderer, switched with the slot
        sv::ParticleEffect& p = b.particles();
        p.maxParticles = 28;
        p.burst = 24;
        p.duration = 0.1f;
        p.lifetime = 0.55f;
        p.lifetimeSpread = 0.2f;
        p.speed = 2.6f;
        p.speedSpread = 1.4f;
        p.drag = 3;
        p.radius = 0.2f;
        p.startColor = {1.0f, 0.7f, 0.2f, 1};
        p.endColor = {0.9f, 0.2f, 0.25f, 0};
        p.startSize = 0.6f;
        p.endSize = 0.15f;
        p.sprite = spriteId(e, "effects/glow");
        GameObject& flash = e.create("flash");
        flash.setParent(&b);
        sv::ParticleEffect& f = flash.particles();
        f.maxParticles = 2;
        f.burst = 1;
        f.duration = 0.1f;
        f.lifetime = 0.22f;
        f.speed = 0;
        f.startColor = kWhite;
        f.endColor = fade(kGold);
        f.startSize = 1.6f;
        f.endSize = 2.6f;
        f.sprite = spriteId(e, "effects/glow");
        GameObject& sp = e.create("sparks");
        sp.setParent(&b);
        sv::ParticleEffect& s = sp.particles();
        s.maxParticles = 14;
        s.burst = 12;
        s.duration = 0.1f;
        s.lifetime = 0.4f;
        s.lifetimeSpread = 0.15f;
        s.speed = 6;
        s.speedSpread = 2;
        s.drag = 2;
        s.gravity = 4;
        s.startColor = kGold;
        s.endColor = fade(kRed);
        s.startSize = 0.25f;
        s.endSize = 0.05f;
        s.sprite = spriteId(e, "effects/spark");
        em->bomps.push_back(&b);
    }
    GameObject& coin = e.create("EffectManager.coinEffect");
    coin.transform().localPosition = {-30, 0, -1};
    coin.sprite();
    {
        sv::ParticleEffect& p = coin.particles();
        p.maxParticles = 16;
        p.burst = 14;
        p.duration = 0.1f;
        p.lifetime = 0.45f;
        p.lifetimeSpread = 0.15f;
        p.speed = 2.2f;
        p.speedSpread = 0.8f;
        p.drag = 2;
        p.startColor = kGold;
        p.endColor = fade(kWhite);
        p.startSize = 0.3f;
        p.endSize = 0.0f;
        p.sprite = spriteId(e, "effects/spark");
    }
    em->coinEffect = &coin;
}

// --- The combat pad ---------------------------------------------------------------------

// Widget helper: a widget object at (x, y) on the canvas, or relative to its parent's centre.
GameObject& widget(sv::Engine& e, const std::string& name, sv::WidgetKind kind, float x, float y, float w, float h,
                   sv::HAnchor anchor = sv::HAnchor::Center, GameObject* parent = nullptr) {
    GameObject& o = e.create(name);
    if (parent) o.setParent(parent);
    sv::Widget& wd = o.widget();
    wd.kind = kind;
    wd.x = x;
    wd.y = y;
    wd.w = w;
    wd.h = h;
    wd.anchor = anchor;
    return o;
}

GameObject& button(sv::Engine& e, const std::string& name, const char* op, const char* sprite, float x, float y,
                   float w, float h, sv::HAnchor anchor, GameObject* parent, const char* text = "") {
    GameObject& b = widget(e, name, sv::WidgetKind::Button, x, y, w, h, anchor, parent);
    sv::Widget& wd = b.widget();
    wd.operation = std::string("GamePadEventHandler.") + op;
    wd.sprite = e.assets().spriteId(sprite);
    wd.text = text;
    wd.textColor = kWhite;
    return b;
}

// Skill slots of the pad, right-anchored offsets for the right thumb: the big
// main button in the corner, the others in an arc around it. The transform and
// summon buttons of the match core sit above the arc.
struct Slot {
    float x, y, size;
};
constexpr Slot kSlots[4] = {{-115, 115, 150}, {-285, 85, 118}, {-262, 240, 118}, {-115, 290, 118}};

struct Skill {
    const char* op;
    const char* icon;
};

// One skill set per fighter; group 5 serves every fighter from index 5 on.
// The summon (ghost dragon) and the transformation are shared pad buttons.
const Skill kGroups[6][4] = {
    // 0 the storm runner: quick shots, the burst and the beam
    {{"ClickKiBlast", "kiblast"}, {"ClickContinuousKamehameha", "conkameha"}, {"ClickKamehameha", "kameha"},
     {nullptr, nullptr}},
    // 1 the rival: slow heavy ki balls and the final flash
    {{"ClickKiBlast", "kiblast"}, {"ClickContinuousBigKi", "conbigki"}, {"ClickBigKi", "bigki"},
     {"ClickFinalFlash", "finalflash"}},
    // 2 the fusion: the burst, the fusion beam and the golden dragon
    {{"ClickKiBlast", "kiblast"}, {"ClickContinuousKamehameha", "conkameha"}, {"ClickGogetaKameha", "gogeta_beam"},
     {"ClickDragonGolden", "dragon_golden"}},
    // 3 the blade: close sword work
    {{"ClickKiBlast", "kiblast"}, {"ClickContinuousSword", "consword"}, {"ClickTrunkSword", "sword"},
     {"ClickCyberSword", "cybersword"}},
    // 4 the kid: the beam, its own wide beam and the monkey
    {{"ClickKiBlast", "kiblast"}, {"ClickKamehameha", "kameha"}, {"ClickGohanKameha", "gohan_beam"},
     {"ClickMonkeyRecall", "monkey"}},
    // 5 the brute: heavy green blasts and cyber power
    {{"ClickBrolyKiBlast", "broly_kiblast"}, {"ClickContinuousBigKi", "conbigki"}, {"ClickCyberBigKi", "cyberbigki"},
     {"ClickDragonGolden", "dragon_golden"}},
};

void buildPad(sv::Engine& e) {
    GameObject& padObj = e.create("GamePadEventHandler");
    GamePadEventHandler* pad = padObj.add<GamePadEventHandler>();
    // The pad's buttons belong to the match core's pad panel, shown when a run starts.
    GameObject* padPanel = e.find("GameManager.gamePadPanel");

    std::vector<sv::ObjectRef>* groups[6] = {&pad->heroSkillButtons_0, &pad->heroSkillButtons_1,
                                             &pad->heroSkillButtons_2, &pad->heroSkillButtons_3,
                                             &pad->heroSkillButtons_4, &pad->heroSkillButtons_5};
    for (int g = 0; g < 6; ++g) {
        int n = 0;
        for (int s = 0; s < 4; ++s) {
            const Skill& k = kGroups[g][s];
            if (!k.op) continue;
            std::string icon = std::string("ui/skills/") + k.icon;
            std::string name = "GamePadEventHandler.heroSkillButtons_" + std::to_string(g) + "[" + std::to_string(n++) + "]";
            GameObject& b = button(e, name, k.op, icon.c_str(), kSlots[s].x, kSlots[s].y, kSlots[s].size,
                                   kSlots[s].size, sv::HAnchor::Right, padPanel);
            groups[g]->push_back(&b);
        }
    }
    // The left edge of the pad's cluster: the hero ignores touches right of and below it.
    GameObject& left = widget(e, "GamePadEventHandler.leftBtn", sv::WidgetKind::Panel, kSlots[1].x, kSlots[1].y,
                              kSlots[1].size, kSlots[1].size, sv::HAnchor::Right, padPanel);
    left.widget().color = {1, 1, 1, 0};
    pad->leftBtn = &left;

    GameObject& avatar = widget(e, "GamePadEventHandler.heroAvatar", sv::WidgetKind::Image, 62, 655, 96, 96,
                                sv::HAnchor::Left, padPanel);
    avatar.widget().sprite = e.assets().spriteId("fightavatars/hero0");
    pad->heroAvatar = &avatar;

    button(e, "GamePadEventHandler.pauseBtn", "ClickPause", "ui/icon_pause", -62, 655, 88, 88, sv::HAnchor::Right,
           padPanel);

    // The pause panel, centred over the flight area.
    GameObject& panel = widget(e, "GamePadEventHandler.gamePausePanel", sv::WidgetKind::Panel, 0, 360, 640, 460);
    panel.widget().sprite = e.assets().spriteId("ui/panel");
    panel.widget().color = {0.12f, 0.1f, 0.22f, 0.92f};
    panel.widget().fill = panel.widget().sprite < 0;
    pad->gamePausePanel = &panel;
    GameObject& title = widget(e, "GamePadEventHandler.pauseTitle", sv::WidgetKind::Label, 0, 170, 500, 60,
                               sv::HAnchor::Center, &panel);
    title.widget().text = "PAUSED";
    title.widget().fontSize = 46;
    title.widget().textColor = kGold;
    // The caption twice: a dark drop shadow under the bright text.
    GameObject& shadow = widget(e, "GamePadEventHandler.missionTxt1", sv::WidgetKind::Label, 3, 107, 500, 50,
                                sv::HAnchor::Center, &panel);
    shadow.widget().fontSize = 34;
    shadow.widget().textColor = {0.1f, 0.08f, 0.19f, 1};
    pad->missionTxt1 = &shadow;
    GameObject& mission = widget(e, "GamePadEventHandler.missionTxt0", sv::WidgetKind::Label, 0, 110, 500, 50,
                                 sv::HAnchor::Center, &panel);
    mission.widget().fontSize = 34;
    mission.widget().textColor = kWhite;
    pad->missionTxt0 = &mission;

    button(e, "GamePadEventHandler.continueBtn", "ClickContinueGame", "ui/button", 0, 30, 320, 92,
           sv::HAnchor::Center, &panel, "CONTINUE");
    button(e, "GamePadEventHandler.replayBtn", "ClickRePlay", "ui/button", -150, -80, 270, 84, sv::HAnchor::Center,
           &panel, "REPLAY");
    button(e, "GamePadEventHandler.stagesBtn", "ClickPlayGame", "ui/button", 150, -80, 270, 84, sv::HAnchor::Center,
           &panel, "STAGES");
    struct Small {
        const char* name;
        const char* op;
        const char* icon;
        const char* text;
    };
    const Small row[5] = {{"titleBtn", "ClickToTitle", "ui/icon_home", ""},
                          {"marketBtn", "ClickToMarket", "ui/icon_coin", ""},
                          {"helpBtn", "ClickHelp", "ui/button_small", "?"},
                          {"rateBtn", "ClickToRate", "ui/star", ""},
                          {"shareBtn", "ClickShareFacebook", "ui/button_small", "f"}};
    for (int i = 0; i < 5; ++i)
        button(e, std::string("GamePadEventHandler.") + row[i].name, row[i].op, row[i].icon, -232.0f + 116.0f * float(i),
               -172, 92, 92, sv::HAnchor::Center, &panel, row[i].text);
}

}  // namespace

SV_SCENE_PART(Main, 40, buildArsenal)
SV_SCENE_PART(Main, 60, buildPad)

// The match core of the "Main" scene: the run controller, the gauges with
// their bars and the boss bar, the combat pad's transform and summon buttons
// with the level label, and one fighter template per fighter index. Every
// fighter carries an animation state per transformation level (its look) and
// its five effect objects; the pad's skill buttons, the pause panel and the
// left button that bounds the flight area come from the arsenal's part.
#include <string>

#include "core/config.h"
#include "core/hud_layout.h"
#include "core/player_settings.h"
#include "core/scene_kit.h"
#include "core/scene_slots.h"
#include "core/scenes.h"
#include "match/game_manager.h"
#include "match/hero.h"
#include "match/power_manager.h"
#include "platform/core/engine.h"

namespace {

using sv::GameObject;

constexpr int kFighters = 6;
constexpr int kTopLevel = 22;

const sv::Color kGold{1.0f, 0.82f, 0.25f, 1};
const sv::Color kWhite{1.0f, 0.97f, 0.94f, 1};
const sv::Color kGreen{0.37f, 0.82f, 0.41f, 1};

std::string levelState(int level) { return "lv" + std::to_string(level); }

std::string levelArt(int fighter, int level) {
    std::string base = "heroes/hero" + std::to_string(fighter) + "/";
    return level < 0 ? base + "lvm1" : base + "lv" + std::to_string(level);
}

// The look of every level: one state per level, the climb one level at a
// time, the throw-back to the exhausted look and the return to normal.
void buildAnimator(sv::Engine& e, GameObject& fighter, int k) {
    sv::Animator& anim = fighter.animator();
    anim.states.clear();
    anim.transitions.clear();
    for (int n = 0; n <= kTopLevel; ++n) {
        sv::AnimSet set;
        set.sprite = e.assets().spriteId(levelArt(k, n));
        anim.states.push_back({levelState(n), {set}});
    }
    sv::AnimSet tired;
    tired.sprite = e.assets().spriteId(levelArt(k, -1));
    anim.states.push_back({levelState(-1), {tired}});
    for (int n = 0; n < kTopLevel; ++n)
        anim.transitions.push_back(
            {levelState(n), "hero_" + std::to_string(n) + "_to_" + std::to_string(n + 1), levelState(n + 1)});
    anim.transitions.push_back({"*", "hero_back", levelState(-1)});
    anim.transitions.push_back({"*", "hero_to_normal", levelState(0)});
    anim.current = 0;
}

GameObject& effectChild(sv::Engine& e, GameObject& fighter, const std::string& name, float z) {
    GameObject& fx = e.createTemplate(name);
    fx.setParent(&fighter);
    fx.transform().localPosition = {0, 0, z};
    fx.setActive(false);
    return fx;
}

sv::ParticleEffect& emitter(sv::Engine& e, GameObject& fx, const char* sprite, const sv::Color& color,
                            int maxParticles) {
    sv::ParticleEffect& p = fx.particles();
    p.maxParticles = maxParticles;
    p.sprite = e.assets().spriteId(sprite);
    p.startColor = color;
    p.endColor = sv::fade(color);
    p.worldSpace = false;
    p.additive = true;
    p.layer = sv::SortingLayer::Foreground;
    return p;
}

void buildEffects(sv::Engine& e, GameObject& fighter, Hero& hero) {
    // Power-up: rings rising off the fighter.
    GameObject& up = effectChild(e, fighter, "Hero.powerUpEffect", -0.05f);
    up.sprite().sprite = -1;
    {
        sv::ParticleEffect& p = emitter(e, up, "effects/powerup", kWhite, 24);
        p.burst = 6;
        p.duration = 0.6f;
        p.lifetime = 0.7f;
        p.lifetimeSpread = 0.2f;
        p.speed = 1.6f;
        p.speedSpread = 0.6f;
        p.direction = 90;
        p.spread = 50;
        p.radius = 0.4f;
        p.startSize = 1.5f;
        p.endSize = 0.9f;
    }
    hero.powerUpEffect = &up;

    // First half of the transformation: a flash that swells and fades.
    GameObject& pre = effectChild(e, fighter, "Hero.pretransfromEffect", -0.06f);
    pre.sprite().setSprite("effects/transform_a");
    pre.sprite().layer = sv::SortingLayer::Foreground;
    {
        sv::AnimClip clip;
        clip.name = "transform_a";
        clip.duration = 0.6f;
        sv::AnimKey a, b, c;
        a.t = 0;
        a.scale = {0.4f, 0.4f};
        b.t = 0.25f;
        b.scale = {1.5f, 1.5f};
        b.alpha = 0.9f;
        c.t = 0.6f;
        c.scale = {1.7f, 1.7f};
        c.alpha = 0;
        clip.keys = {a, b, c};
        pre.animation().clips.push_back(clip);
        sv::ParticleEffect& p = emitter(e, pre, "effects/transform_a", kWhite, 16);
        p.burst = 10;
        p.lifetime = 0.5f;
        p.speed = 3.5f;
        p.speedSpread = 1;
        p.startSize = 0.6f;
        p.endSize = 0;
        p.drag = 2;
    }
    hero.pretransfromEffect = &pre;

    // Second half: the burst that keeps sparking while the new look settles.
    GameObject& tf = effectChild(e, fighter, "Hero.transformEffect", -0.07f);
    tf.sprite().sprite = -1;
    {
        sv::ParticleEffect& p = emitter(e, tf, "effects/transform_b", kWhite, 48);
        p.burst = 14;
        p.rate = 12;
        p.duration = 1.2f;
        p.lifetime = 0.8f;
        p.lifetimeSpread = 0.3f;
        p.speed = 2.6f;
        p.speedSpread = 1;
        p.radius = 0.3f;
        p.startSize = 1.0f;
        p.endSize = 0.2f;
        p.drag = 1;
    }
    hero.transformEffect = &tf;

    // The two unlimited modes: a steady ring behind the fighter, shedding sparks.
    // The power ring is drawn larger so both show when the two modes overlap.
    auto aura = [&](const char* name, const char* sprite, const sv::Color& color, float size) -> GameObject& {
        GameObject& fx = effectChild(e, fighter, name, 0.05f);
        fx.sprite().setSprite(sprite);
        fx.sprite().size = {size, size};
        fx.sprite().color = {1, 1, 1, 0.85f};
        sv::ParticleEffect& p = emitter(e, fx, sprite, color, 24);
        p.loop = true;
        p.playOnAwake = true;
        p.rate = 6;
        p.lifetime = 0.9f;
        p.speed = 0.8f;
        p.direction = 90;
        p.spread = 40;
        p.radius = 0.5f;
        p.startSize = 0.5f;
        p.endSize = 0.1f;
        p.layer = sv::SortingLayer::Default;
        return fx;
    };
    hero.unlimitedPowerEffect = &aura("Hero.unlimitedPowerEffect", "effects/unlimited_power", kGold, 2.8f);
    hero.unlimitedLifeEffect = &aura("Hero.unlimitedLifeEffect", "effects/unlimited_life", kGreen, 2.2f);
}

GameObject& buildFighter(sv::Engine& e, int k) {
    GameObject& f = e.createTemplate("GameManager.HeroTemplates[" + std::to_string(k) + "]");
    f.setTag("hero");
    f.transform().localPosition = {Hero::kEntryX, 0, -1};
    f.sprite().setSprite(levelArt(k, 0));
    f.sprite().layer = sv::SortingLayer::Default;
    f.trigger().size = {1.0f, 1.1f};
    buildAnimator(e, f, k);
    Hero* hero = f.add<Hero>();
    buildEffects(e, f, *hero);
    return f;
}

// A gauge: its frame and the fill image that shrinks towards its left end.
GameObject& bar(sv::Engine& e, const std::string& name, const char* fill, float x, float y, float w, float h,
                sv::HAnchor anchor) {
    GameObject& frame = scenekit::widget(e, name + "Frame", sv::WidgetKind::Image, x, y, w + 8, h + 8, anchor);
    frame.widget().sprite = e.assets().spriteId("ui/bar_frame");
    frame.widget().pivot = {0, 0.5f};
    frame.widget().x = x - 4;
    GameObject& b = scenekit::widget(e, name, sv::WidgetKind::Image, x, y, w, h, anchor);
    b.widget().sprite = e.assets().spriteId(fill);
    b.widget().pivot = {0, 0.5f};
    return b;
}

void buildMatchCore(scenes::BuildContext& context) {
    sv::Engine& e = context.engine;
    Config::bind(e);
    // Framed so the pad's strip lies under the bottom lane and the top band over the top lane.
    e.camera().orthoSize = hud::viewHalfHeight(e.camera().aspect());
    e.camera().position.y = hud::kViewCentreY;

    GameObject& gmObj = e.create("GameManager");
    GameManager* gm = gmObj.add<GameManager>();
    for (int k = 0; k < kFighters; ++k) gm->HeroTemplates.push_back(&buildFighter(e, k));
    // The pickups' part runs earlier and leaves its templates in the build context.
    if (GameObject* bean = context.get(scenes::slots::beanTemplate)) gm->zensuBean = bean;
    if (GameObject* coin = context.get(scenes::slots::rewardCoinTemplate)) gm->coinAutoTemplate = coin;
    context.put(scenes::slots::gameManager, *gm);

    GameObject& pmObj = e.create("PowerManager");
    PowerManager* pm = pmObj.add<PowerManager>();

    // Gauges, top left beside the fighter's portrait: life above power.
    pm->lifeLine = &bar(e, "PowerManager.lifeLine", "ui/bar_life", hud::kBarX, hud::kLifeY, hud::kBarW, hud::kLifeH,
                        sv::HAnchor::Left);
    pm->powerLine = &bar(e, "PowerManager.powerLine", "ui/bar_power", hud::kBarX, hud::kPowerY, hud::kBarW,
                         hud::kPowerH, sv::HAnchor::Left);
    // The figures at the gauges' right ends, big enough to read on a phone (11 CSS px on a
    // 390 px tall screen), light on a dark see-through plate, so they read at any fill and
    // over any sky (at least 4.5:1) while the fill still shows through the plate. "Larger HUD
    // text" scales the figures, their plates and the level label.
    const float text = PlayerSettings::hudTextScale(e);
    auto figures = [&](const char* name, float y) -> GameObject& {
        const float right = hud::kBarX + hud::kBarW - 2, w = hud::kFigureW * text, h = hud::kFigureH * text;
        GameObject& plate = scenekit::widget(e, std::string(name) + ".plate", sv::WidgetKind::Label, right - w / 2, y,
                                             w, h, sv::HAnchor::Left);
        plate.widget().fill = true;
        plate.widget().color = {0.1f, 0.08f, 0.19f, 0.62f};
        GameObject& t = scenekit::widget(e, name, sv::WidgetKind::Label, right - w / 2 - 6, y, w, h, sv::HAnchor::Left);
        t.widget().fontSize = int(hud::kFigureFont * text);
        t.widget().textColor = {1.0f, 0.97f, 0.94f, 1};
        t.widget().align = sv::TextAlign::Right;
        return t;
    };
    pm->lifeTxt = &figures("PowerManager.lifeTxt", hud::kLifeY);
    pm->powerTxt = &figures("PowerManager.powerTxt", hud::kPowerY);
    // The boss's bar, top centre beside its avatar, hidden until a boss shows.
    GameObject& boss = scenekit::widget(e, "PowerManager.bossLife", sv::WidgetKind::Image, hud::kBossBarX, hud::kTopY,
                                        hud::kBossBarW, hud::kBossBarH, sv::HAnchor::Left);
    boss.widget().sprite = e.assets().spriteId("ui/bar_boss");
    boss.widget().pivot = {0, 0.5f};
    boss.setActive(false);
    pm->bossLife = &boss;

    // The match core's part of the combat pad, at the left end of the pad's row:
    // the transform, the summon, and the level label on a dark plate beside them.
    GameObject& pad = e.create("GameManager.gamePadPanel");
    gm->gamePadPanel = &pad;
    GameObject& tBtn =
        scenekit::widget(e, "GameManager.transformBtn", sv::WidgetKind::Button, hud::kTransform.x, hud::kTransform.y,
                         hud::kTransform.size, hud::kTransform.size, sv::HAnchor::Right, &pad);
    tBtn.widget().operation = "GamePadEventHandler.ClickTransform";
    tBtn.widget().sprite = e.assets().spriteId("ui/skills/transform");
    tBtn.widget().color = {1, 1, 1, 0.85f};
    gm->transformBtn = &tBtn;
    GameObject& sBtn = scenekit::widget(e, "GameManager.dragonRecallBtn", sv::WidgetKind::Button, hud::kSummon.x,
                                        hud::kSummon.y, hud::kSummon.size, hud::kSummon.size, sv::HAnchor::Right, &pad);
    sBtn.widget().operation = "GamePadEventHandler.ClickDragonGhostRecall";
    sBtn.widget().sprite = e.assets().spriteId("ui/skills/summon");
    sBtn.widget().color = {1, 1, 1, 0.85f};
    sBtn.widget().interactable = false;
    gm->dragonRecallBtn = &sBtn;
    GameObject& label = scenekit::widget(e, "GameManager.levelUItxt", sv::WidgetKind::Label, hud::kLevelX, hud::kPadY,
                                         hud::kLevelW, hud::kLevelH, sv::HAnchor::Right, &pad);
    label.widget().text = Config::tr("run.level") + "0";
    label.widget().fontSize = int(24 * text);
    label.widget().textColor = kGold;
    label.widget().align = sv::TextAlign::Center;
    // A dark rounded plate behind the gold text keeps it readable over clouds, sun and bosses.
    label.widget().fill = true;
    label.widget().color = {0.06f, 0.04f, 0.14f, 0.72f};
    gm->levelUItxt = &label;
}

}  // namespace

SV_SCENE_PART_WITH(Main, 30, buildMatchCore, .needs = {scenes::slots::beanTemplate, scenes::slots::rewardCoinTemplate},
                   .provides = {scenes::slots::gameManager})

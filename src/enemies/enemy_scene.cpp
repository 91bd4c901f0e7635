// The enemies of the match scene: the recycled flying and shooting enemies,
// the four enemy-shot templates, the dark dragon, the fifteen boss templates
// and the roster manager with its boss count and avatar in the match display.
// Scene values (lives, powers, speeds, rewards, shot speeds) come from
// data/tuning/enemies.json; what is set here is the look and the wiring.
#include <algorithm>
#include <string>

#include "core/hud_layout.h"
#include "core/scenes.h"
#include "enemies/enemy_boss.h"
#include "enemies/enemy_fire.h"
#include "enemies/enemy_fly.h"
#include "enemies/enemy_weapon.h"
#include "enemies/enemy_weapon_manager.h"
#include "platform/core/engine.h"

namespace {

// Picture and trigger area; the area covers the inner `fill` of the picture,
// so glancing the outline or a glow does not count as a hit. A picture whose
// longer side exceeds `maxSide` world units is drawn scaled down to it, and
// the area shrinks with it.
void look(sv::GameObject& o, sv::Engine& e, const std::string& sprite, float fill, int order = 0, float maxSide = 0) {
    auto& s = o.sprite();
    s.sprite = e.assets().spriteId(sprite);
    s.layer = sv::SortingLayer::Default;
    s.order = order;
    sv::Vec2 size{1, 1};
    if (s.sprite >= 0) {
        const sv::SpriteInfo& info = e.assets().info(s.sprite);
        size = {info.width / 100.0f, info.height / 100.0f};
        float side = std::max(size.x, size.y);
        if (maxSide > 0 && side > maxSide) {
            size = {size.x * maxSide / side, size.y * maxSide / side};
            s.size = size;
        }
    }
    o.trigger().size = {size.x * fill, size.y * fill};
}

// The largest side a boss is drawn with. The boss hovers within three units of
// the right edge on any lane; the last bosses' pictures grow past this, and at
// full size they would spend most of the fight half off-screen and reach into
// the top display from the top lane. Up to it, the pictures keep their size.
constexpr float kBossMaxSide = 3.4f;

template <class Shot>
sv::GameObject& shotTemplate(sv::Engine& e, const char* name, const char* sprite) {
    sv::GameObject& t = e.createTemplate(name);
    t.setTag("enemyshot");
    look(t, e, sprite, 0.8f, 5);
    t.add<Shot>();
    return t;
}

// Boss index -> its class. Boss 0 never fires, which suits the tutorial (it
// always brings boss 0) and makes the first stage a shooting lesson; from
// there every index brings a stronger firing turn, the aimers from 7 and the
// double dragons from 10.
template <class B>
EnemyBoss* addBoss(sv::GameObject& o) {
    return o.add<B>();
}

EnemyBoss* addBossOfIndex(sv::GameObject& o, int i) {
    switch (i) {
        case 0:
            return addBoss<EnemyBoss>(o);
        case 1:
            return addBoss<EnemyBoss1>(o);
        case 2:
            return addBoss<EnemyBoss2>(o);
        case 3:
            return addBoss<EnemyBoss3>(o);
        case 4:
            return addBoss<EnemyBoss3_1>(o);
        case 5:
            return addBoss<EnemyBoss4>(o);
        case 6:
            return addBoss<EnemyBoss4_1>(o);
        case 7:
            return addBoss<EnemyBoss5>(o);
        case 8:
            return addBoss<EnemyBoss6>(o);
        case 9:
            return addBoss<EnemyBoss7>(o);
        case 10:
            return addBoss<EnemyBoss8>(o);
        case 11:
            return addBoss<EnemyBoss9>(o);
        case 12:
            return addBoss<EnemyBoss10>(o);
        case 13:
            return addBoss<EnemyBoss11>(o);
        default:
            return addBoss<EnemyBoss12>(o);
    }
}

}  // namespace

void buildEnemies(sv::Engine& e) {
    // Flying enemies: three looks over the three classes.
    struct Flyer {
        const char* sprite;
        int kind;  // 0 plain, 1 iron, 2 ship
    };
    const Flyer flyers[] = {{"enemies/fly0", 0}, {"enemies/fly0", 0}, {"enemies/fly0", 0}, {"enemies/fly1", 1},
                            {"enemies/fly1", 1}, {"enemies/fly2", 2}, {"enemies/fly2", 2}};
    int n = 0;
    for (const Flyer& f : flyers) {
        sv::GameObject& o = e.create("EnemyFly" + std::to_string(n++));
        o.setPosition({30, 0, 1});
        look(o, e, f.sprite, 0.6f);
        if (f.kind == 0)
            o.add<EnemyFly>();
        else if (f.kind == 1)
            o.add<EnemyFlyIron>();
        else
            o.add<EnemyFlyShip>();
    }

    // Shooting enemies: one that only hovers and a saucer that fires.
    sv::GameObject& drone = e.create("EnemyFire");
    look(drone, e, "enemies/fire0", 0.75f);
    drone.add<EnemyFire>();
    sv::GameObject& ufo = e.create("EnemyFireUFO");
    look(ufo, e, "enemies/fire1", 0.75f);
    ufo.add<EnemyFireUFO>();

    // Enemy shots and the dark dragon.
    sv::GameObject& w1 = shotTemplate<EnemyWeapon>(e, "EnemyWeaponManager.weapon1", "enemies/shot0");
    sv::GameObject& w2 = shotTemplate<EnemyWeapon1>(e, "EnemyWeaponManager.weapon2", "enemies/shot1");
    sv::GameObject& w3 = shotTemplate<EnemyWeapon2>(e, "EnemyWeaponManager.weapon3", "enemies/shot2");
    sv::GameObject& w4 = shotTemplate<EnemyWeapon3>(e, "EnemyWeaponManager.weapon4", "enemies/shot3");
    sv::GameObject& dragon = e.createTemplate("EnemyBoss.blackDragonRecall");
    dragon.setTag("enemyshot");
    look(dragon, e, "enemies/darkdragon", 0.7f, 6);
    dragon.add<WeaponDragonRecallEnemy>();
    // Dark embers trailing behind the dragon as it sweeps across.
    auto& trail = dragon.particles();
    trail.maxParticles = 60;
    trail.rate = 45;
    trail.loop = true;
    trail.playOnAwake = true;
    trail.lifetime = 0.6f;
    trail.lifetimeSpread = 0.2f;
    trail.speed = 0.6f;
    trail.speedSpread = 0.4f;
    trail.radius = 0.5f;
    trail.startColor = {0.55f, 0.25f, 0.85f, 0.8f};
    trail.endColor = {1.0f, 0.3f, 0.37f, 0};
    trail.startSize = 0.35f;
    trail.endSize = 0.05f;
    trail.layer = sv::SortingLayer::Default;

    // The manager and its display: the avatar and the count of bosses to come.
    sv::GameObject& mgrObj = e.create("EnemyWeaponManager");
    auto* mgr = mgrObj.add<EnemyWeaponManager>();
    mgr->weapon1 = &w1;
    mgr->weapon2 = &w2;
    mgr->weapon3 = &w3;
    mgr->weapon4 = &w4;

    for (int i = 0; i < 15; ++i) {
        sv::GameObject& t = e.createTemplate("EnemyWeaponManager.boss[" + std::to_string(i) + "]");
        t.setTag("boss");
        t.setPosition({20, 0, 0.5f});
        look(t, e, "bosses/boss" + std::to_string(i), 0.65f, 2, kBossMaxSide);
        EnemyBoss* b = addBossOfIndex(t, i);
        b->blackDragonRecall = &dragon;
        mgr->boss.push_back(&t);
    }

    sv::GameObject& avatar = e.create("EnemyWeaponManager.bossImg");
    // At the left end of the boss life bar, in the top band, left of the bosses' band.
    auto& aw = avatar.widget();
    aw.kind = sv::WidgetKind::Image;
    aw.anchor = sv::HAnchor::Left;
    aw.x = hud::kBossAvatar.x;
    aw.y = hud::kBossAvatar.y;
    aw.w = hud::kBossAvatar.size;
    aw.h = hud::kBossAvatar.size;
    aw.sprite = e.assets().spriteId("fightavatars/bossavar0");
    mgr->bossImg = &avatar;

    sv::GameObject& count = e.create("EnemyWeaponManager.numTxt");
    auto& cw = count.widget();
    cw.kind = sv::WidgetKind::Label;
    cw.anchor = sv::HAnchor::Left;
    cw.x = hud::kBossCountX;
    cw.y = hud::kTopY;
    cw.w = 36;
    cw.h = 32;
    cw.fontSize = 26;
    cw.textColor = {1.0f, 0.82f, 0.25f, 1};
    cw.text = "";
    mgr->numTxt = &count;
}

SV_SCENE_PART(Main, 50, buildEnemies)

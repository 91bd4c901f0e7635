// Contact rules of flying enemies, shooting enemies, enemy shots and bosses,
// as tables over the shot's power against the target's remaining life.
#include "enemies_fixture.h"

namespace {

struct FlyCase {
    const char* tag;
    int power;       // power of the weapon behind the tag
    int lifeLeft;    // enemy's remaining life before the hit
    bool shotGone;   // the player's shot was destroyed
    bool parked;     // the enemy left for a new pass (x = -20)
    bool pushed;     // knocked 2 units right
    int lifeAfter;   // remaining life after the hit
    bool beamEnded;  // the beam was stopped
};

}  // namespace

TEST_F(StageScene, FlyingEnemyContactTable) {
    boot();
    calm();
    const FlyCase cases[] = {
        {"weapon_kiblast", 5, 10, true, false, true, 5, false},
        {"weapon_kiblast", 10, 10, false, true, false, 10, false},    // equal power shoots it down
        {"weapon_kiblast", 15, 4, false, true, false, 10, false},     // life comes back full
        {"weapon_nosuchthing", 0, 10, true, false, true, 10, false},  // unknown weapon: power 0
        {"weapon", 50, 10, false, false, false, 10, false},           // too short to be a shot
        {"weapon_", 50, 10, false, false, false, 10, false},
        {"weapon_kamehameha", 5, 10, false, false, true, 5, true},     // the beam stops instead
        {"weapon_kamehameha", 10, 10, false, true, false, 10, false},  // a killing beam keeps firing
    };
    sv::GameObject* obj = first("EnemyFly0");
    ASSERT_NE(obj, nullptr);
    obj->setActive(true);
    auto* fly = obj->get<EnemyFly>();
    for (const FlyCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " power " + std::to_string(c.power));
        wm()->weaponKiBlastPower = c.power;
        wm()->weaponKamehamehaPower = c.power;
        wm()->isWeaponFiring = true;
        fly->life = 10;
        fly->currentLife = c.lifeLeft;
        obj->setPosition({5, 0, 1});
        sv::GameObject& s = shot(c.tag);
        fly->onTriggerEnter(s);
        EXPECT_EQ(s.destroyed(), c.shotGone);
        EXPECT_EQ(fly->currentLife, c.lifeAfter);
        EXPECT_FLOAT_EQ(obj->position().x, c.parked ? -20.0f : c.pushed ? 7.0f : 5.0f);
        EXPECT_EQ(wm()->isWeaponFiring, !c.beamEnded);
    }
    wm()->isWeaponFiring = false;

    // A parked enemy starts a new pass on the next frame of play.
    frames(1);
    float x = obj->position().x;
    EXPECT_TRUE(x >= 19.5f && x <= 140.0f) << x;
}

TEST_F(StageScene, FlyingEnemyRammingTheHeroCostsItsPowerAndKeepsItsReducedLife) {
    boot();
    calm(true);
    sv::GameObject* hero = &Hero::instance->gameObject();
    hero->setPosition({-6, 0, 0});
    auto* fly = first("EnemyFly3")->get<EnemyFlyIron>();
    ASSERT_NE(fly, nullptr);
    fly->gameObject().setActive(true);
    fly->currentLife = 4;
    int lifeBefore = power()->currentLife;
    fly->onTriggerEnter(*hero);
    EXPECT_EQ(power()->currentLife, lifeBefore - fly->power);
    EXPECT_FLOAT_EQ(hero->position().x, -7.5f);
    EXPECT_FLOAT_EQ(fly->gameObject().position().x, -20.0f);
    EXPECT_EQ(fly->currentLife, 4);
}

TEST_F(StageScene, ShootingEnemyContactsAndItsReturnAfterTenSeconds) {
    boot();
    calm();
    sv::GameObject* obj = first("EnemyFire");
    ASSERT_NE(obj, nullptr);
    obj->setActive(true);
    auto* enemy = obj->get<EnemyFire>();
    enemy->currentLife = enemy->life = 30;
    obj->setPosition({5, 0, 0});
    wm()->weaponKiBlastPower = 10;

    // Beyond the right edge a shot does nothing; the hero is ignored.
    sv::GameObject& early = shot("weapon_kiblast", {Config::vBottomRight.x + 0.5f, 0, 0});
    enemy->onTriggerEnter(early);
    enemy->onTriggerEnter(Hero::instance->gameObject());
    EXPECT_FALSE(early.destroyed());
    EXPECT_EQ(enemy->currentLife, 30);

    sv::GameObject& hit = shot("weapon_kiblast");
    enemy->onTriggerEnter(hit);
    EXPECT_TRUE(hit.destroyed());
    EXPECT_EQ(enemy->currentLife, 20);
    EXPECT_FLOAT_EQ(obj->position().x, 7.0f);

    // Power equal to the life left takes it out; the shot flies on.
    wm()->weaponKiBlastPower = 20;
    sv::GameObject& kill = shot("weapon_kiblast");
    enemy->onTriggerEnter(kill);
    EXPECT_FALSE(kill.destroyed());
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(enemy->currentLife, 30);

    seconds(9.9);
    EXPECT_FALSE(obj->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_GT(obj->position().x, 19.0f);
    EXPECT_EQ(enemy->currentLife, 30);
    EXPECT_TRUE(enemy->isInvoking("startAutoFire"));
}

TEST_F(StageScene, EnemyShotContactTable) {
    boot();
    calm(true);
    struct Case {
        const char* tag;
        int power;
        sv::Vec3 shotAt;
        bool playerShotGone, enemyShotGone;
        int lifeAfter;
    };
    const Case cases[] = {
        {"weapon_kiblast", 4, {0, 0, 0}, true, false, 6},
        {"weapon_kiblast", 10, {0, 0, 0}, false, true, 10},
        {"weapon_kiblast", 4, {Config::vBottomRight.x + 1, 0, 0}, false, false, 10},  // still off screen
        {"weapon_", 99, {0, 0, 0}, false, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.power));
        wm()->weaponKiBlastPower = c.power;
        mgr()->fireWeapon1({3, 0, 0});
        sv::GameObject* es = first("EnemyWeaponManager.weapon1 (clone)");
        ASSERT_NE(es, nullptr);
        auto* w = es->get<EnemyWeapon>();
        w->currentLife = 10;
        sv::GameObject& s = shot(c.tag, c.shotAt);
        w->onTriggerEnter(s);
        EXPECT_EQ(s.destroyed(), c.playerShotGone);
        EXPECT_EQ(es->destroyed(), c.enemyShotGone);
        EXPECT_EQ(w->currentLife, c.lifeAfter);
        EXPECT_FLOAT_EQ(es->position().x, 3.0f);  // never pushed back
        engine->destroy(*es);
        frames(1);
    }

    // The hero takes the shot's power and the shot is gone.
    mgr()->fireWeapon2({3, 0, 0});
    sv::GameObject* es = first("EnemyWeaponManager.weapon2 (clone)");
    ASSERT_NE(es, nullptr);
    power()->isUnlimitedLife = false;
    int before = power()->currentLife;
    es->get<EnemyWeapon>()->onTriggerEnter(Hero::instance->gameObject());
    EXPECT_EQ(power()->currentLife, before - es->get<EnemyWeapon>()->power);
    EXPECT_TRUE(es->destroyed());
}

TEST_F(StageScene, EnemyShotsAndTheDarkDragonLeaveAtTheirOwnMargins) {
    boot();
    calm();
    const float left = Config::vBottomLeft.x;
    mgr()->fireWeapon3({left - 0.9f, 0, 0});
    sv::GameObject* dragonTmpl = engine->findAny("EnemyBoss.blackDragonRecall");
    ASSERT_NE(dragonTmpl, nullptr);
    sv::GameObject* dragon = engine->instantiate(*dragonTmpl, {left - 14.0f, 0, 0});
    EXPECT_TRUE(dragon->sprite().flipX);  // turned to face left
    // The dragon hits and is worn down like an ordinary enemy shot.
    EXPECT_EQ(dragon->get<EnemyWeapon>()->life, 10);
    EXPECT_EQ(dragon->get<EnemyWeapon>()->power, 10);
    sv::ObjectRef ref(dragon);
    frames(3);
    EXPECT_EQ(count("EnemyWeaponManager.weapon3 (clone)"), 0);
    EXPECT_TRUE(ref);
    frames(3);
    EXPECT_FALSE(ref);

    // Paused, shots hang in place.
    mgr()->fireWeapon1({0, 0, 0});
    Config::setPauseGame();
    frames(10);
    EXPECT_FLOAT_EQ(first("EnemyWeaponManager.weapon1 (clone)")->position().x, 0.0f);
    Config::setStartGame();
}

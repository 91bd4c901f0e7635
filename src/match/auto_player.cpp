#include "match/auto_player.h"

#include <algorithm>
#include <cmath>

#include "core/config.h"
#include "enemies/enemy_fire.h"
#include "enemies/enemy_fly.h"
#include "enemies/enemy_weapon_manager.h"
#include "match/game_manager.h"
#include "match/hero.h"
#include "match/power_manager.h"
#include "platform/ui/ui.h"
#include "weapons/game_pad_event_handler.h"
#include "weapons/weapon_manager.h"

const sv::ClassInfo& AutoPlayer::describe() {
    using A = AutoPlayer;
    static const sv::ClassInfo info = sv::ClassInfo("AutoPlayer", nullptr)
                                          .field("thinkInterval", &A::thinkInterval)
                                          .field("fireInterval", &A::fireInterval)
                                          .field("aimTolerance", &A::aimTolerance)
                                          .field("lookAhead", &A::lookAhead)
                                          .field("threatHalfHeight", &A::threatHalfHeight)
                                          .field("transformBelow", &A::transformBelow)
                                          .field("beanBelow", &A::beanBelow)
                                          .field("presses", &A::presses)
                                          .field("hitsTaken", &A::hitsTaken);
    return info;
}
SV_BEHAVIOUR(AutoPlayer)

namespace {
// Whether an object is on the field now (not a template, not parked, shown).
bool live(const sv::GameObject* o) { return o && !o->isTemplate() && !o->destroyed() && o->activeInHierarchy(); }

float halfHeight(const sv::GameObject& o, float fallback) {
    return o.triggerIf() ? o.triggerIf()->size.y * 0.5f : fallback;
}
}  // namespace

void AutoPlayer::awake() {
    uint64_t seed = engine().options().seed;
    rng_.seed(uint32_t(seed ^ (seed >> 32)));
    threats_.reserve(64);
    enemies_.reserve(16);
    beans_.reserve(8);
    skills_.reserve(8);
}

void AutoPlayer::update() {
    if (!Config::isPlayingGame()) return;
    Hero* hero = Hero::instance.get();
    PowerManager* pm = PowerManager::instance.get();
    if (!hero || !pm) return;
    if (lastLife_ >= 0 && pm->currentLife < lastLife_) ++hitsTaken;
    lastLife_ = pm->currentLife;

    float dt = engine().deltaTime();
    thinkClock_ -= dt;
    fireClock_ -= dt;
    sv::Vec3 at = hero->gameObject().position();

    EnemyWeaponManager* ewm = EnemyWeaponManager::instance.get();
    sv::GameObject* boss = ewm ? ewm->currentBoss.get() : nullptr;
    bool bossOnScreen = live(boss) && boss->position().x < Config::vTopRight.x - 0.3f;
    float wanted = bossOnScreen ? boss->position().y : Config::heroLinesY.size() > 1 ? Config::heroLinesY[1] : 0;

    if (thinkClock_ <= 0) {
        thinkClock_ = thinkInterval;
        bool lowLife = pm->currentLife < beanBelow * float(pm->maxLife);
        engine().findAllWithTag("bean", beans_);
        for (sv::GameObject* b : beans_)
            if (lowLife && b->position().x > at.x && b->position().x < Config::vTopRight.x) wanted = b->position().y;
        height_ = chooseHeight(at, wanted);
        sv::Vec3 goal{Hero::kGlideX, height_, -1};
        if (hero->isInFlyScreen(goal)) hero->target = goal;
    }

    GameManager* gm = GameManager::instance.get();
    if (gm && !pm->isUnlimitedPower) {
        bool lowPower = pm->currentPower < transformBelow * float(pm->maxPower);
        bool lowLife = pm->currentLife < 0.3f * float(pm->maxLife);
        sv::GameObject* t = gm->transformBtn.get();
        if ((lowPower || lowLife) && live(t) && t->widgetIf() && t->widgetIf()->interactable &&
            gm->checkCanTransform()) {
            press(*t);
            return;
        }
    }
    if (fireClock_ <= 0) fire(at, boss ? boss->position().y : wanted, bossOnScreen);
}

float AutoPlayer::chooseHeight(const sv::Vec3& hero, float wanted) {
    float lo = Config::vBottomLeft.y + 0.6f, hi = Config::vTopLeft.y - 0.6f;
    if (hi < lo) std::swap(lo, hi);
    // The flying and shooting enemies are a fixed set recycled in place: found once per run.
    if (!enemiesFound_) {
        enemiesFound_ = true;
        for (const auto& up : engine().objects())
            if (!up->isTemplate() && (up->get<EnemyFly>() || up->get<EnemyFire>())) enemies_.push_back(up.get());
    }
    engine().findAllWithTag("enemyshot", threats_);
    for (const sv::ObjectRef& r : enemies_)
        if (sv::GameObject* o = r.get(); live(o)) threats_.push_back(o);
    float best = height_, bestScore = 1e9f;
    const float offsets[] = {0, -0.6f, 0.6f, -1.3f, 1.3f, -2.2f, 2.2f, -3.1f, 3.1f, -4.0f, 4.0f};
    for (float off : offsets) {
        float y = std::clamp(wanted + off, lo, hi);
        float score = dangerAt(hero, y) * 10 + std::fabs(y - wanted) * 0.3f + std::fabs(y - height_) * 0.05f;
        if (score < bestScore) bestScore = score, best = y;
    }
    return best;
}

float AutoPlayer::dangerAt(const sv::Vec3& hero, float y) const {
    float danger = 0;
    const sv::GameObject* me = Hero::instance ? &Hero::instance->gameObject() : nullptr;
    float mine = me ? halfHeight(*me, 0.5f) : 0.5f;
    for (const sv::GameObject* t : threats_) {
        if (!live(t)) continue;
        sv::Vec3 p = t->position();
        float dx = p.x - hero.x;
        if (dx < -0.8f || dx > lookAhead) continue;
        // The further the fighter has to travel, the sooner a threat on the way counts.
        float reach = halfHeight(*t, 0.4f) + mine + threatHalfHeight * 0.4f;
        float onPath = std::min(hero.y, y) - reach < p.y && p.y < std::max(hero.y, y) + reach && dx < 2.0f;
        if (std::fabs(p.y - y) < reach || onPath) danger += 1.0f / (0.6f + std::max(dx, 0.0f));
    }
    return danger;
}

void AutoPlayer::collectSkills() {
    skills_.clear();
    GamePadEventHandler* pad = GamePadEventHandler::instance.get();
    if (!pad) return;
    auto consider = [&](sv::GameObject* b) {
        if (!live(b)) return;
        const sv::Widget* w = b->widgetIf();
        if (!w || !w->interactable) return;
        std::string_view op = w->operation;
        if (size_t dot = op.rfind('.'); dot != std::string_view::npos) op = op.substr(dot + 1);
        int price = pad->priceOf(op);
        if (price >= 0) skills_.push_back({b, price});
    };
    const std::vector<sv::ObjectRef>* groups[6] = {&pad->heroSkillButtons_0, &pad->heroSkillButtons_1,
                                                   &pad->heroSkillButtons_2, &pad->heroSkillButtons_3,
                                                   &pad->heroSkillButtons_4, &pad->heroSkillButtons_5};
    for (const auto* g : groups)
        for (const auto& r : *g) consider(r.get());
    if (GameManager* gm = GameManager::instance.get()) consider(gm->dragonRecallBtn.get());
}

void AutoPlayer::fire(const sv::Vec3& hero, float bossY, bool bossOnScreen) {
    if (!bossOnScreen || std::fabs(hero.y - bossY) > aimTolerance) return;
    WeaponManager* w = WeaponManager::instance.get();
    if (w && w->isFiring()) return;
    PowerManager* pm = PowerManager::instance.get();
    collectSkills();
    int power = pm->isUnlimitedPower ? 1 << 30 : pm->currentPower;
    Skill* best = nullptr;
    Skill* second = nullptr;
    for (Skill& s : skills_) {
        if (s.price > power) continue;
        if (!best || s.price > best->price)
            second = best, best = &s;
        else if (!second || s.price > second->price)
            second = &s;
    }
    if (!best) return;
    // Now and then the cheaper of the two best choices, as a player would vary.
    Skill* pick = second && std::uniform_int_distribution<int>(0, 3)(rng_) == 0 ? second : best;
    press(*pick->button);
    fireClock_ = fireInterval * std::uniform_real_distribution<float>(0.8f, 1.2f)(rng_);
}

void AutoPlayer::press(sv::GameObject& button) {
    if (engine().ui().click(button)) ++presses;
}

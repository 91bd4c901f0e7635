/*
 * Plays the stage by itself by steering the hero's target height and clicking the same buttons a
 * player would press. Each frame of play update() advances a clock and hands over to one of two
 * styles. The perfect style acts on what is there now, while the human-like one records every
 * frame and decides on an older one, so it reacts late. Both share the threat list built by
 * lookAround(), the height search in chooseHeight() and the button presses. Random choices come
 * from one generator seeded from the engine's seed, so awake() has to run before the first
 * update().
 */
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
#include "match/stage_stars.h"
#include "platform/ui/ui.h"
#include "weapons/game_pad_event_handler.h"
#include "weapons/weapon_manager.h"
#include "world/magic_bean.h"

const sv::ClassInfo& AutoPlayer::describe() {
    using A = AutoPlayer;
    // The presses, hits, decisions and shortest times are results written by the code below; the
    // other fields are settings that it only reads.
    static const sv::ClassInfo info = sv::ClassInfo("AutoPlayer", nullptr)
                                          .field("thinkInterval", &A::thinkInterval)
                                          .field("fireInterval", &A::fireInterval)
                                          .field("aimTolerance", &A::aimTolerance)
                                          .field("lookAhead", &A::lookAhead)
                                          .field("threatHalfHeight", &A::threatHalfHeight)
                                          .field("transformBelow", &A::transformBelow)
                                          .field("beanBelow", &A::beanBelow)
                                          .field("presses", &A::presses)
                                          .field("hitsTaken", &A::hitsTaken)
                                          .field("humanLike", &A::humanLike)
                                          .field("reactionTime", &A::reactionTime)
                                          .field("steerNoise", &A::steerNoise)
                                          .field("decisionGap", &A::decisionGap)
                                          .field("minSeenTime", &A::minSeenTime)
                                          .field("avoidHealingBeans", &A::avoidHealingBeans)
                                          .field("decisions", &A::decisions)
                                          .field("shortestReaction", &A::shortestReaction)
                                          .field("shortestGap", &A::shortestGap);
    return info;
}
SV_BEHAVIOUR(AutoPlayer)

namespace {
// Whether an object is on the field now (not a template, not parked, shown).
bool live(const sv::GameObject* o) { return o && !o->isTemplate() && !o->destroyed() && o->activeInHierarchy(); }

// Half the height of the object's trigger box, or the fallback when it has no trigger.
float halfHeight(const sv::GameObject& o, float fallback) {
    return o.triggerIf() ? o.triggerIf()->size.y * 0.5f : fallback;
}
}  // namespace

void AutoPlayer::awake() {
    uint64_t seed = engine().options().seed;
    // Folds both halves of the 64-bit seed into 32 bits, so seeds that differ only in the upper
    // half still differ here: 0x100000005 gives 1 ^ 5 = 4.
    rng_.seed(uint32_t(seed ^ (seed >> 32)));
    threats_.reserve(64);
    enemies_.reserve(16);
    beans_.reserve(8);
    skills_.reserve(8);
    seen_.reserve(128);
    tracks_.reserve(128);
    nextTracks_.reserve(128);
}

void AutoPlayer::update() {
    // The clock stands still outside play, so reaction times and gaps are measured in playing time
    // only.
    if (!Config::isPlayingGame()) return;
    Hero* hero = Hero::instance.get();
    PowerManager* pm = PowerManager::instance.get();
    if (!hero || !pm) return;
    // A hit is a drop in life since the last frame, so several hits within one frame count once. A
    // negative lastLife_ means there is nothing to compare with yet.
    if (lastLife_ >= 0 && pm->currentLife < lastLife_) ++hitsTaken;
    lastLife_ = pm->currentLife;
    float dt = engine().deltaTime();
    clock_ += dt;
    if (humanLike)
        playHumanLike(clock_);
    else
        playPerfect(dt);
}

// Looks and steers once per thinkInterval, but tries the transform and the skills every frame,
// with no reaction delay and no filter on how long a threat has been in view.
void AutoPlayer::playPerfect(float dt) {
    Hero* hero = Hero::instance.get();
    PowerManager* pm = PowerManager::instance.get();
    thinkClock_ -= dt;
    fireClock_ -= dt;
    sv::Vec3 at = hero->gameObject().position();

    EnemyWeaponManager* ewm = EnemyWeaponManager::instance.get();
    sv::GameObject* boss = ewm ? ewm->currentBoss.get() : nullptr;
    // The boss counts only once it is 0.3 units inside the right edge; until then the fighter
    // keeps to the second hero line, or to height 0 when there are fewer than two.
    bool bossOnScreen = live(boss) && boss->position().x < Config::vTopRight.x - 0.3f;
    float wanted = bossOnScreen ? boss->position().y : Config::heroLinesY.size() > 1 ? Config::heroLinesY[1] : 0;

    if (thinkClock_ <= 0) {
        thinkClock_ = thinkInterval;
        bool lowLife = pm->currentLife < beanBelow * float(pm->maxLife);
        engine().findAllWithTag("bean", beans_);
        for (sv::GameObject* b : beans_)
            if (lowLife && b->position().x > at.x && b->position().x < Config::vTopRight.x) wanted = b->position().y;
        lookAround(clock_);
        height_ = chooseHeight(at, wanted, seen_.data(), int(seen_.size()));
        sv::Vec3 goal{Hero::kGlideX, height_, -1};
        // A goal outside the fly area is dropped and the hero keeps its earlier target.
        if (hero->isInFlyScreen(goal)) hero->target = goal;
    }
    // A transform press ends the frame's work, so no skill is pressed along with it.
    if (transformWhenLow(pm->currentLife, pm->maxLife, pm->currentPower, pm->maxPower)) return;
    if (fireClock_ <= 0) fire(at, boss ? boss->position().y : wanted, bossOnScreen);
}

// Rebuilds seen_ with the threats on the screen now, each with the time it first came into view.
void AutoPlayer::lookAround(float now) {
    // The flying and shooting enemies are a fixed set recycled in place: found once per run.
    if (!enemiesFound_) {
        enemiesFound_ = true;
        for (const auto& up : engine().objects())
            if (!up->isTemplate() && (up->get<EnemyFly>() || up->get<EnemyFire>())) enemies_.push_back(up.get());
    }
    engine().findAllWithTag("enemyshot", threats_);
    for (const sv::ObjectRef& r : enemies_)
        if (sv::GameObject* o = r.get(); live(o)) threats_.push_back(o);
    seen_.clear();
    nextTracks_.clear();
    for (const sv::GameObject* t : threats_) {
        if (!live(t)) continue;
        sv::Vec3 p = t->position();
        // Only what is on the screen: a shot still beyond the right edge is nobody's to see.
        if (p.x > Config::vTopRight.x || p.x < Config::vTopLeft.x - 1) continue;
        // A threat already tracked keeps its first time. One that leaves the screen loses its
        // track, so an object recycled in place counts as new when it comes back.
        float since = now;
        for (const Track& tr : tracks_)
            if (tr.object == t) {
                since = tr.since;
                break;
            }
        nextTracks_.push_back({t, since});
        seen_.push_back({p.x, p.y, halfHeight(*t, 0.4f), since});
    }
    // The swap keeps the memory of both lists for reuse; the old tracks are cleared at the next
    // look.
    tracks_.swap(nextTracks_);
}

void AutoPlayer::playHumanLike(float now) {
    // Recorded even when no decision is due, since later decisions need an unbroken history to
    // look back on.
    remember(now);
    if (now - lastDecision_ < decisionGap) return;
    if (const Frame* f = recalled(now)) decide(*f, now);
}

void AutoPlayer::remember(float now) {
    lookAround(now);
    Frame& f = history_[size_t(head_)];
    // The history is a ring: once it is full, each new frame overwrites the oldest.
    head_ = (head_ + 1) % kHistory;
    f.time = now;
    EnemyWeaponManager* ewm = EnemyWeaponManager::instance.get();
    sv::GameObject* boss = ewm ? ewm->currentBoss.get() : nullptr;
    f.bossOnScreen = live(boss) && boss->position().x < Config::vTopRight.x - 0.3f;
    f.bossY = f.bossOnScreen ? boss->position().y : 0;
    PowerManager* pm = PowerManager::instance.get();
    f.life = pm->currentLife, f.maxLife = std::max(1, pm->maxLife);
    f.power = pm->currentPower, f.maxPower = std::max(1, pm->maxPower);
    // The frame's threat array has a fixed size, so anything beyond kMaxSeen is left out.
    f.threats = std::min(int(seen_.size()), kMaxSeen);
    std::copy_n(seen_.begin(), f.threats, f.threat.begin());
    f.beans = 0;
    float heroX = Hero::instance->gameObject().position().x;
    engine().findAllWithTag("bean", beans_);
    for (sv::GameObject* b : beans_) {
        sv::Vec3 p = b->position();
        if (!live(b) || p.x <= heroX || p.x >= Config::vTopRight.x) continue;
        // Hunting the clean-win star, a healing bean (its picture tells) is one more thing to fly round.
        const MagicBean* mb = b->get<MagicBean>();
        if (avoidHealingBeans && mb && stars::isHealingBean(mb->getCurrentBeanMode())) {
            if (f.threats < kMaxSeen) f.threat[size_t(f.threats++)] = {p.x, p.y, halfHeight(*b, 0.4f), now};
            continue;
        }
        // While healing beans are avoided no bean is noted as a goal, so decide() never steers
        // towards one.
        if (f.beans < kMaxBeans && !avoidHealingBeans) f.beanY[size_t(f.beans++)] = p.y;
    }
}

// Finds the newest frame that is at least reactionTime old. With a reactionTime of 0.25 at time
// 10.00, frames at 9.70, 9.74 and 9.78 give the one at 9.74. Returns null when none is old enough,
// and then no decision is made.
const AutoPlayer::Frame* AutoPlayer::recalled(float now) const {
    const Frame* best = nullptr;
    for (const Frame& f : history_)
        if (f.time >= 0 && f.time <= now - reactionTime && (!best || f.time > best->time)) best = &f;
    return best;
}

void AutoPlayer::decide(const Frame& f, float now) {
    Hero* hero = Hero::instance.get();
    shortestReaction = std::min(shortestReaction, now - f.time);
    // The first decision has no earlier one to measure from. The gap must be taken before
    // lastDecision_ is overwritten.
    if (decisions > 0) shortestGap = std::min(shortestGap, now - lastDecision_);
    lastDecision_ = now;
    ++decisions;
    // Its own fighter it knows where it put; the rest is as it was seen.
    sv::Vec3 at = hero->gameObject().position();
    float wanted = f.bossOnScreen ? f.bossY : Config::heroLinesY.size() > 1 ? Config::heroLinesY[1] : 0;
    if (f.beans > 0 && f.life < beanBelow * float(f.maxLife)) wanted = f.beanY[0];
    std::array<Seen, kMaxSeen> dodge;
    int n = 0;
    // Age runs from first sight to now, not to the recalled frame, so threats that had only just
    // appeared in that frame may already count.
    for (int i = 0; i < f.threats; ++i)
        if (now - f.threat[size_t(i)].since >= minSeenTime) dodge[size_t(n++)] = f.threat[size_t(i)];
    height_ = chooseHeight(at, wanted, dodge.data(), n);
    float lo = Config::vBottomLeft.y + 0.6f, hi = Config::vTopLeft.y - 0.6f;
    // In a field less than 1.2 units high the two margins cross, and std::clamp needs its lower
    // bound first.
    if (hi < lo) std::swap(lo, hi);
    // The noise goes into the target only. height_ keeps the exact choice, so the errors do not
    // add up from one decision to the next.
    float y = std::clamp(height_ + std::normal_distribution<float>(0, steerNoise)(rng_), lo, hi);
    sv::Vec3 goal{Hero::kGlideX, y, -1};
    if (hero->isInFlyScreen(goal)) hero->target = goal;
    // One press a decision: the transform when the gauges ask for it, else a skill.
    if (!transformWhenLow(f.life, f.maxLife, f.power, f.maxPower)) fire(at, f.bossY, f.bossOnScreen);
}

// Presses the transform button when power is under transformBelow of its maximum or life is under
// 30 percent: of 100 life, 25 asks for it and 40 does not. The gauges come from the caller and may
// be a recalled frame's, but the button and the game's permission are checked as they are now.
bool AutoPlayer::transformWhenLow(int life, int maxLife, int power, int maxPower) {
    GameManager* gm = GameManager::instance.get();
    PowerManager* pm = PowerManager::instance.get();
    if (!gm || !pm || pm->isUnlimitedPower) return false;
    bool lowPower = float(power) < transformBelow * float(maxPower);
    bool lowLife = float(life) < 0.3f * float(maxLife);
    sv::GameObject* t = gm->transformBtn.get();
    if (!(lowPower || lowLife) || !live(t) || !t->widgetIf() || !t->widgetIf()->interactable ||
        !gm->checkCanTransform())
        return false;
    press(*t);
    return true;
}

// Scores eleven heights around the wanted one and returns the lowest score. Danger weighs most,
// then distance from the wanted height, then a small cost for leaving the last choice, which damps
// jitter. With wanted and last height both 0, a danger of 0.5 costs 5 points, while a clear height
// 1.3 away costs 0.39 + 0.065, so the fighter moves.
float AutoPlayer::chooseHeight(const sv::Vec3& hero, float wanted, const Seen* threats, int count) {
    float lo = Config::vBottomLeft.y + 0.6f, hi = Config::vTopLeft.y - 0.6f;
    if (hi < lo) std::swap(lo, hi);
    float best = height_, bestScore = 1e9f;
    const float offsets[] = {0, -0.6f, 0.6f, -1.3f, 1.3f, -2.2f, 2.2f, -3.1f, 3.1f, -4.0f, 4.0f};
    for (float off : offsets) {
        float y = std::clamp(wanted + off, lo, hi);
        float score =
            dangerAt(hero, y, threats, count) * 10 + std::fabs(y - wanted) * 0.3f + std::fabs(y - height_) * 0.05f;
        // Strictly less, so on a tie the earlier offset wins: the smaller move, and down before
        // up.
        if (score < bestScore) bestScore = score, best = y;
    }
    return best;
}

// Adds up the threats from 0.8 units behind the hero to lookAhead in front, nearer ones weighing
// more: 1.4 units ahead adds 1 / (0.6 + 1.4) = 0.5, and level with the hero or behind adds about
// 1.67.
float AutoPlayer::dangerAt(const sv::Vec3& hero, float y, const Seen* threats, int count) const {
    float danger = 0;
    const sv::GameObject* me = Hero::instance ? &Hero::instance->gameObject() : nullptr;
    float mine = me ? halfHeight(*me, 0.5f) : 0.5f;
    for (int i = 0; i < count; ++i) {
        const Seen& t = threats[i];
        float dx = t.x - hero.x;
        if (dx < -0.8f || dx > lookAhead) continue;
        // The further the fighter has to travel, the sooner a threat on the way counts.
        float reach = t.halfHeight + mine + threatHalfHeight * 0.4f;
        // Covers the whole band flown through, but only for threats less than 2 units ahead. Going
        // from height 0 to 2 with a reach of 1, a near threat at any height between -1 and 3
        // counts.
        float onPath = std::min(hero.y, y) - reach < t.y && t.y < std::max(hero.y, y) + reach && dx < 2.0f;
        if (std::fabs(t.y - y) < reach || onPath) danger += 1.0f / (0.6f + std::max(dx, 0.0f));
    }
    return danger;
}

// Gathers the buttons that can be pressed now with their prices; a negative price leaves the
// button out.
void AutoPlayer::collectSkills() {
    skills_.clear();
    GamePadEventHandler* pad = GamePadEventHandler::instance.get();
    if (!pad) return;
    auto consider = [&](sv::GameObject* b) {
        if (!live(b)) return;
        const sv::Widget* w = b->widgetIf();
        if (!w || !w->interactable) return;
        std::string_view op = w->operation;
        // The price is looked up by the part after the last dot, so "A.B" is asked for as "B".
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

// Fires only with the boss on screen, the hero within aimTolerance of its height and no shot in
// progress.
bool AutoPlayer::fire(const sv::Vec3& hero, float bossY, bool bossOnScreen) {
    if (!bossOnScreen || std::fabs(hero.y - bossY) > aimTolerance) return false;
    WeaponManager* w = WeaponManager::instance.get();
    if (w && w->isFiring()) return false;
    PowerManager* pm = PowerManager::instance.get();
    collectSkills();
    int power = pm->isUnlimitedPower ? 1 << 30 : pm->currentPower;
    Skill* best = nullptr;
    Skill* second = nullptr;
    for (Skill& s : skills_) {
        if (s.price > power) continue;
        // Keeps the two dearest affordable skills in one pass: prices 10, 30, 20 end with 30 as
        // best and 20 as second.
        if (!best || s.price > best->price)
            second = best, best = &s;
        else if (!second || s.price > second->price)
            second = &s;
    }
    if (!best) return false;
    // Now and then the cheaper of the two best choices, as a player would vary.
    Skill* pick = second && std::uniform_int_distribution<int>(0, 3)(rng_) == 0 ? second : best;
    press(*pick->button);
    // The wait varies by 20 percent either way. Only the perfect style counts this clock down; the
    // human-like one is paced by decisionGap.
    fireClock_ = fireInterval * std::uniform_real_distribution<float>(0.8f, 1.2f)(rng_);
    return true;
}

void AutoPlayer::press(sv::GameObject& button) {
    // Goes through the UI's own click, and only a click it accepts is counted.
    if (engine().ui().click(button)) ++presses;
}

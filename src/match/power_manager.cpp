/*
 * Keeps the fighter's life and power during a run and draws both, plus the boss's life, on the
 * gauges. Refills scale the base amounts by the transformation level read from GameManager, while
 * spending and damage subtract from the current amounts and then redraw the matching gauge. A hit
 * that life can't cover tries a fall back to a lower form, then the save panel, then death, which
 * ends the run after a delay. Timed effects and the steady power recovery run through invokes
 * scheduled by name.
 */
#include "match/power_manager.h"

#include <algorithm>
#include <charconv>

#include "audio/sound_manager.h"
#include "core/config.h"
#include "core/saturate.h"
#include "match/game_manager.h"
#include "match/hero.h"
#include "weapons/game_pad_event_handler.h"
#include "world/effect_manager.h"

sv::Handle<PowerManager> PowerManager::instance;

// The strings scheduled elsewhere in this code (autoRestorePower, stopUnlimitedPower,
// stopUnlimitedLife, prepareToDie) all appear here as ops; keep both spellings the same when
// renaming one.
const sv::ClassInfo& PowerManager::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("PowerManager", &sv::Behaviour::describe())
                                          .field("lifeLine", &PowerManager::lifeLine)
                                          .field("lifeTxt", &PowerManager::lifeTxt)
                                          .field("powerTxt", &PowerManager::powerTxt)
                                          .field("powerLine", &PowerManager::powerLine)
                                          .field("bossLife", &PowerManager::bossLife)
                                          .field("powerRestoreStep", &PowerManager::powerRestoreStep)
                                          .range(0, 1e8)
                                          .field("maxPower", &PowerManager::maxPower)
                                          .field("maxLife", &PowerManager::maxLife)
                                          .field("basePower", &PowerManager::basePower)
                                          .range(1, 1e8)
                                          .field("baseLife", &PowerManager::baseLife)
                                          .range(1, 1e8)
                                          .field("currentPower", &PowerManager::currentPower)
                                          .field("currentLife", &PowerManager::currentLife)
                                          .field("isUnlimitedPower", &PowerManager::isUnlimitedPower)
                                          .field("isUnlimitedLife", &PowerManager::isUnlimitedLife)
                                          .field("deathCause", &PowerManager::deathCause)
                                          .op("refill", &PowerManager::refill)
                                          .op("refillLife", &PowerManager::refillLife)
                                          .op("refillPower", &PowerManager::refillPower)
                                          .op("autoRestorePower", &PowerManager::autoRestorePower)
                                          .op("initPower", &PowerManager::initPower)
                                          .op("updateUI", &PowerManager::updateUI)
                                          .op("startUnlimitedPower", &PowerManager::startUnlimitedPower)
                                          .op("stopUnlimitedPower", &PowerManager::stopUnlimitedPower)
                                          .op("startUnlimitedLife", &PowerManager::startUnlimitedLife)
                                          .op("startUnlimitedLifeShort", &PowerManager::startUnlimitedLifeShort)
                                          .op("startRunGrace", &PowerManager::startRunGrace)
                                          .op("stopUnlimitedLife", &PowerManager::stopUnlimitedLife)
                                          .op("prepareToDie", &PowerManager::prepareToDie)
                                          .op("decreaseLife", &PowerManager::decreaseLifeOp)
                                          .op("decreasePower", &PowerManager::decreasePowerOp)
                                          .instance(&PowerManager::instance);
    return info;
}
SV_BEHAVIOUR(PowerManager)

void PowerManager::awake() { sv::claimInstance(instance, this); }

// Both gauges are filled before the recovery timer starts; its first tick comes after one second,
// then one follows each second.
void PowerManager::start() {
    refill();
    invokeRepeating("autoRestorePower", 1.0f, 1.0f);
}

// Level 0 gives 1 and level 3 gives 4. The exhausted level -1 is clamped to 0 and also gives 1, so
// the maxima never drop to zero through the level; without a GameManager the result is 1 too.
int PowerManager::multiplier() const {
    int level = 0;
    if (auto* gm = GameManager::instance.get()) level = gm->currentSuperSaiyanLevel;
    return std::max(level, 0) + 1;
}

void PowerManager::refill() {
    // Read once so both maxima come from the same level. The bases may be as high as 1e8, and at
    // level 22 the factor 23 would take a plain 32-bit product past its limit, hence sat::mul.
    int m = multiplier();
    maxPower = sat::mul(basePower, m);
    maxLife = sat::mul(baseLife, m);
    currentPower = maxPower;
    currentLife = maxLife;
    updateUI();
}

// Recomputes the maximum as well, so a level change since the last refill takes effect here. Power
// stays as it was.
void PowerManager::refillLife() {
    maxLife = sat::mul(baseLife, multiplier());
    currentLife = maxLife;
    updateUILife();
}

void PowerManager::refillPower() {
    maxPower = sat::mul(basePower, multiplier());
    currentPower = maxPower;
    updateUIPower();
}

// Returns whether the cost was met, so a caller can go ahead on true. Unlimited power returns true
// and spends nothing; too little power plays the grunt, spends nothing and returns false. A cost
// equal to what is left is accepted: 50 of 50 leaves 0.
bool PowerManager::decreasePower(int val) {
    if (isUnlimitedPower) return true;
    if (currentPower < val) {
        if (auto* s = SoundManager::instance.get()) s->playHeroHu();
        return false;
    }
    currentPower -= val;
    updateUIPower();
    return true;
}

// Returns true when the fighter withstands the hit, and false when it is dying, dies now or the
// save panel opens.
bool PowerManager::decreaseLife(int val, int source) {
    // The fighter has already died and the run is about to end: a later hit
    // in the same moment finds no one to hurt (no grunt, no second death
    // burst at the screen centre where no fighter is).
    if (isInvoking("prepareToDie")) return false;
    // Leaves before the grunt and the flash, so a hit during unlimited life has no effect at all.
    if (isUnlimitedLife) return true;
    if (auto* s = SoundManager::instance.get()) s->playHeroHu();
    feelHit(val);
    // Life may reach exactly 0 and the fighter still lives: 30 life survives a hit of 30, and the
    // next hit of 1 goes on to the steps below.
    if (currentLife - val >= 0) {
        currentLife -= val;
        updateUILife();
        return true;
    }
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->currentSuperSaiyanLevel >= 1) {
        // Life is tested again after transformBack, so the hit is taken from whatever life that
        // call leaves. If that is still too little, the steps below follow.
        gm->transformBack();
        if (currentLife - val >= 0) {
            currentLife -= val;
            updateUILife();
            return true;
        }
    }
    // Offered while _isSavedMe is unset. The game pauses with life unchanged and no death
    // scheduled, so the fighter's object stays in place behind the panel.
    if (gm && gm->isActiveSavedMe && !gm->_isSavedMe) {
        Config::setPauseGame();
        if (auto* pad = GamePadEventHandler::instance.get()) pad->showSaveMePanel();
        return false;
    }
    // The hero dies; the run ends once the explosions have played.
    deathCause = currentPower * 6 < maxPower ? kOutOfPower : source;
    Hero* hero = Hero::instance.get();
    sv::GameObject* heroObj = hero ? &hero->gameObject() : (gm ? gm->hero.get() : nullptr);
    // The position is read before the object is destroyed, because the explosions need it
    // afterwards.
    sv::Vec3 where = heroObj ? heroObj->position() : sv::Vec3{};
    if (hero)
        hero->destroyMe();
    else if (heroObj)
        destroy(*heroObj);
    // destroyMe removes the object only at the end of the frame, so it is switched off now to
    // vanish at once.
    if (heroObj) heroObj->setActive(false);
    if (auto* s = SoundManager::instance.get()) s->playDie();
    if (auto* fx = EffectManager::instance.get()) fx->showManyBomp(where);
    // While this call is pending, the isInvoking test at the top turns further hits away.
    invoke("prepareToDie", kDeathDelay);
    return false;
}

void PowerManager::autoRestorePower() {
    if (!Config::isPlayingGame()) return;
    if (currentPower < maxPower) {
        // The last step is cut at the maximum: 95 of 100 with a step of 10 gives 100, not 105.
        currentPower = std::min(currentPower + powerRestoreStep, maxPower);
        updateUIPower();
    }
}

// The value goes straight into the bar's x scale, so 0.5 draws half its width, shrinking towards
// the left end where the pivot lies. Exactly 0 hides the bar.
void PowerManager::setBossLife(float lifeVal) {
    sv::GameObject* bar = bossLife.get();
    if (!bar) return;
    if (lifeVal == 0) {
        bar->setActive(false);
        return;
    }
    bar->setActive(true);
    bar->transform().localScale = {lifeVal, 1, 1};
}

// Only hides the boss's bar; the fighter's own power is left alone.
void PowerManager::initPower() { setBossLife(0); }

void PowerManager::setBarFraction(const sv::ObjectRef& bar, int current, int max) {
    if (sv::GameObject* o = bar.get()) {
        // A maximum of 0 draws an empty bar instead of dividing by zero; 150 of 600 gives 0.25.
        float f = max > 0 ? float(current) / float(max) : 0.0f;
        o->transform().localScale = {f, 1, 1};
    }
}

void PowerManager::updateUILife() {
    setBarFraction(lifeLine, currentLife, maxLife);
    setGaugeText(lifeTxt, currentLife, maxLife);
}

void PowerManager::updateUIPower() {
    setBarFraction(powerLine, currentPower, maxPower);
    setGaugeText(powerTxt, currentPower, maxPower);
}

// Runs before the life is subtracted, so the fighter still exists to flash even when this hit
// kills it. Hits of kHeavyHit or more also shake the view.
void PowerManager::feelHit(int val) {
    EffectManager* fx = EffectManager::instance.get();
    Hero* hero = Hero::instance.get();
    if (!fx || !hero) return;
    fx->flash(hero->gameObject());
    if (val >= kHeavyHit) fx->shake(0.12f);
}

void PowerManager::setGaugeText(const sv::ObjectRef& label, int current, int max) {
    sv::GameObject* o = label.get();
    if (!o) return;
    char buf[32];
    // Negative amounts show as 0, which leaves at most ten digits and fits the 12 characters
    // allowed; the slash and the maximum fit in the rest of the 32.
    auto end = std::to_chars(buf, buf + 12, std::max(current, 0)).ptr;
    *end++ = '/';
    end = std::to_chars(end, buf + sizeof buf, max).ptr;
    // Both gauges share this member string as a work buffer, and the label is written only when
    // its text differs.
    gaugeText_.assign(buf, end);
    if (o->widget().text != gaugeText_) o->widget().text = gaugeText_;
}

void PowerManager::updateUI() {
    updateUILife();
    updateUIPower();
}

void PowerManager::startUnlimitedPower() {
    isUnlimitedPower = true;
    if (auto* h = Hero::instance.get()) h->startUnlimitedPowerEffect();
    // Dropping the pending stop makes a second pickup last its full time; otherwise the first
    // one's stop would cut it short.
    cancelInvoke("stopUnlimitedPower");
    invoke("stopUnlimitedPower", kUnlimitedPowerTime);
}

void PowerManager::stopUnlimitedPower() {
    isUnlimitedPower = false;
    if (auto* h = Hero::instance.get()) h->endUnlimitedPowerEffect();
}

// Shared by the three starts below. The latest call alone decides when the mode ends, even if it
// asks for less time than was left.
void PowerManager::startUnlimitedLifeFor(float seconds) {
    if (auto* h = Hero::instance.get()) h->startUnlimitedLifeEffect();
    isUnlimitedLife = true;
    cancelInvoke("stopUnlimitedLife");
    invoke("stopUnlimitedLife", seconds);
}

void PowerManager::startUnlimitedLife() { startUnlimitedLifeFor(kUnlimitedLifeTime); }
void PowerManager::startUnlimitedLifeShort() { startUnlimitedLifeFor(kUnlimitedLifeShortTime); }
void PowerManager::startRunGrace() { startUnlimitedLifeFor(kRunStartGraceTime); }

void PowerManager::stopUnlimitedLife() {
    if (auto* h = Hero::instance.get()) h->endUnlimitedLifeEffect();
    isUnlimitedLife = false;
}

// Runs kDeathDelay after the fighter's death, once the explosions have had their time, and hands
// the end of the run to GameManager.
void PowerManager::prepareToDie() {
    if (auto* gm = GameManager::instance.get()) gm->endGame();
}

/*
 * Flies the fighter towards a target point and turns what it touches into rewards. Each fixed step
 * first moves it towards the target left by the step before, then reads the device used last:
 * pointer and touch go through processMove, keys and stick through steer. Both fit the wanted
 * point to the flight area with insideFlight and isInFlyScreen, which rely on the corners
 * GameManager stores in Config and on leftGamePadPos, refreshed by GameManager when the view
 * changes shape. Coins and beans arrive through onTriggerEnter and are passed on to the score,
 * power and weapon managers. The remaining methods switch effect objects on and off.
 */
#include "match/hero.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "core/config.h"
#include "core/hud_layout.h"
#include "match/game_manager.h"
#include "match/power_manager.h"
#include "match/score_manager.h"
#include "platform/ui/ui.h"
#include "tutorial/tutorial_manager.h"
#include "weapons/game_pad_event_handler.h"
#include "weapons/weapon_manager.h"
#include "world/effect_manager.h"
#include "world/magic_bean.h"

sv::Handle<Hero> Hero::instance;

const sv::ClassInfo& Hero::describe() {
    // "fireDragonRecall" and "endTransformEffect" are also scheduled by name through invoke, so
    // those strings must stay in step with the names registered here.
    static const sv::ClassInfo info = sv::ClassInfo("Hero", &sv::Behaviour::describe())
                                          .field("speed", &Hero::speed)
                                          .field("target", &Hero::target)
                                          .field("powerUpEffect", &Hero::powerUpEffect)
                                          .field("pretransfromEffect", &Hero::pretransfromEffect)
                                          .field("transformEffect", &Hero::transformEffect)
                                          .field("unlimitedPowerEffect", &Hero::unlimitedPowerEffect)
                                          .field("unlimitedLifeEffect", &Hero::unlimitedLifeEffect)
                                          .field("isMoving", &Hero::isMoving)
                                          .field("steeringTouch", &Hero::steeringTouch)
                                          .field("leftGamePadPos", &Hero::leftGamePadPos)
                                          .field("keyFlightSpeed", &Hero::keyFlightSpeed)
                                          .op("fireDragonRecall", &Hero::fireDragonRecall)
                                          .op("startUnlimitedPowerEffect", &Hero::startUnlimitedPowerEffect)
                                          .op("startUnlimitedLifeEffect", &Hero::startUnlimitedLifeEffect)
                                          .op("endUnlimitedPowerEffect", &Hero::endUnlimitedPowerEffect)
                                          .op("endUnlimitedLifeEffect", &Hero::endUnlimitedLifeEffect)
                                          .op("showTransformEffect", &Hero::showTransformEffect)
                                          .op("endTransformEffect", &Hero::endTransformEffect)
                                          .op("showPowerUpEffect", &Hero::showPowerUpEffect)
                                          .op("destroyMe", &Hero::destroyMe)
                                          .instance(&Hero::instance);
    return info;
}
SV_BEHAVIOUR(Hero)

namespace {
// To hide an effect object is to deactivate it and turn its renderer off;
// showing it is the reverse.
void hideEffect(sv::GameObject* fx) {
    if (!fx) return;
    fx->setActive(false);
    if (auto* r = fx->spriteIf()) r->enabled = false;
}

void showEffect(sv::GameObject* fx) {
    if (!fx) return;
    fx->setActive(true);
    if (auto* r = fx->spriteIf()) r->enabled = true;
}
}  // namespace

const char* Hero::fighterName(int index) {
    static const char* const names[] = {"Zor.O", "Duzav.E", "Zordu.X", "Ryvel.K", "Piko.M", "Gorrum.B"};
    // The bound is computed from the array, so a name added to the list needs no other edit. An
    // index outside 0 to 5 gives an empty text.
    if (index < 0 || index >= int(sizeof(names) / sizeof(names[0]))) return "";
    return names[index];
}

void Hero::awake() { sv::claimInstance(instance, this); }

void Hero::start() {
    hideEffect(pretransfromEffect.get());
    if (auto* pad = GamePadEventHandler::instance.get()) {
        leftGamePadPos = pad->getLeftButtonPos();
    } else {
        // Without a pad there is no corner to keep clear.
        leftGamePadPos = {1e6f, -1e6f, 0};
    }
    sv::Vec3 p = gameObject().position();
    // The first target lies at the fighter's own height, so it glides in level until something
    // steers it.
    target = {kGlideX, p.y, p.z};
}

void Hero::fixedUpdate() {
    if (!Config::isPlayingGame()) return;
    sv::Input& in = engine().input();
    sv::Platform platform = engine().platform();
    // A button released while a beam held the fighter still (or during a
    // pause) is still a release: steering must not go on with no button held.
    if (isMoving && !in.getMouseButton(0)) isMoving = false;
    // While a beam fires, the fighter neither moves nor takes steering, and the target stays where
    // it was. The release check above has to come before this return.
    if (auto* w = WeaponManager::instance.get(); w && w->isFiring()) return;
    sv::GameObject& go = gameObject();
    // This uses the target as the previous step left it; input read below takes effect from the
    // next step on.
    go.setPosition(sv::moveTowards(go.position(), target, speed * float(sv::Engine::kFrameSeconds)));

    // The device used last steers: keys or a pad take over from a held mouse
    // button until the pointer is pressed again.
    if (in.lastDevice != sv::Device::Pointer) {
        isMoving = false;
        if (steer(flightDirection(in), float(sv::Engine::kFrameSeconds))) reportFlight();
    } else if (platform == sv::Platform::Android || platform == sv::Platform::IPhone) {
        if (const sv::Touch* finger = steeringFinger(in)) {
            processMove(finger->position, "");
            reportFlight();
        }
    } else {
        if (in.getMouseButtonDown(0)) {
            isMoving = true;
            reportFlight();
        }
        // A press and a release that fall in the same step still move the target once, because
        // isMoving is cleared only after this line.
        if (isMoving) processMove(in.mousePosition, "");
        if (in.getMouseButtonUp(0)) isMoving = false;
    }
}

// Once chosen, a finger keeps steering even if it slides over the pad, since onPad is asked only
// when a new one is picked. With one finger on a button and another in the field, the first is
// skipped and the second steers. The returned pointer points into the input's own touch list, so
// it is for use within the current step.
const sv::Touch* Hero::steeringFinger(const sv::Input& in) {
    // A finger that is down anew under the old number is another finger: it is judged afresh.
    for (const sv::Touch& t : in.touches)
        if (t.id == steeringTouch && t.phase != sv::Touch::Phase::Began) return &t;
    steeringTouch = -1;
    for (const sv::Touch& t : in.touches) {
        if (onPad(t.position)) continue;
        steeringTouch = t.id;
        return &t;
    }
    return nullptr;
}

bool Hero::onPad(const sv::Vec2& screen) {
    sv::Camera& cam = engine().camera();
    sv::Vec3 world = cam.screenToWorld({screen.x, screen.y, cam.nearClip});
    // The same corner test as in isInFlyScreen. With the pad's corner at (6, -3), a finger at x
    // above 4 and y below -1 belongs to the pad. Elsewhere a finger still counts as on the pad
    // when it hits a widget.
    if (world.x > leftGamePadPos.x - 2 && world.y < leftGamePadPos.y + 2) return true;
    sv::UiSystem& ui = engine().ui();
    return ui.hit(ui.screenToCanvas(screen)) != nullptr;
}

void Hero::reportFlight() { TutorialManager::reportStep(0); }

sv::Vec2 Hero::flightDirection(const sv::Input& in) {
    // The stick is passed on at its own length, so a slight tilt flies slower than a full one.
    if (in.stick.x != 0 || in.stick.y != 0) return in.stick;
    float x = float(in.held(sv::Action::Right)) - float(in.held(sv::Action::Left));
    float y = float(in.held(sv::Action::Up)) - float(in.held(sv::Action::Down));
    float len = std::sqrt(x * x + y * y);
    // Right and up together give (1, 1), scaled to about (0.71, 0.71), so a diagonal is no faster
    // than a straight line. Opposite keys cancel to length 0, which must not be divided by.
    return len > 0 ? sv::Vec2{x / len, y / len} : sv::Vec2{};
}

// The result says whether a direction was given, not whether the target moved; pushing against an
// edge still counts as steering.
bool Hero::steer(sv::Vec2 direction, float seconds) {
    if (direction.x == 0 && direction.y == 0) return false;
    // The keys move the point a finger would touch (the target sits 0.7 ahead
    // of it), kept on the screen and in the flight area like a touch; at the
    // pad corner it slides along the corner's edge instead of stopping dead.
    const float step = keyFlightSpeed * seconds;
    sv::Vec3 from{target.x - kAimAhead, target.y, -1};
    sv::Vec3 to{from.x + direction.x * step, from.y + direction.y * step, -1};
    to = insideFlight(to);
    // Clamping to the limit that isInFlyScreen tests lets the point slide up and down along the
    // right edge instead of being refused there.
    to.x = std::min(to.x, Config::vTopRight.x - 5);
    if (!isInFlyScreen(to)) {
        // Into the pad corner: rest on the edge it was crossed at, and slide along it.
        const float edgeX = leftGamePadPos.x - 2, edgeY = leftGamePadPos.y + 2;
        // With the corner at (6, -3) the edges are x = 4 and y = -1. A step from (5, -0.9) down to
        // y = -1.2 is lifted to -1 and keeps its new x. isInFlyScreen compares strictly, so a
        // point exactly on the edge passes.
        if (from.y >= edgeY)
            to.y = std::max(to.y, edgeY);
        else if (from.x <= edgeX)
            to.x = std::min(to.x, edgeX);
        if (!isInFlyScreen(to)) return true;  // nowhere to go: stay
    }
    target = {to.x + kAimAhead, to.y, -1};
    return true;
}

void Hero::processMove(const sv::Vec2& pos, const std::string& /*statusStr*/) {
    sv::Camera& cam = engine().camera();
    sv::Vec3 world = insideFlight(cam.screenToWorld({pos.x, pos.y, cam.nearClip}));
    // A point in the pad corner or beyond the right limit is dropped, and the fighter goes on to
    // the last accepted target. Points past the other edges have already been pulled inside by
    // insideFlight.
    if (isInFlyScreen(world)) target = {world.x + kAimAhead, world.y, -1};
}

sv::Vec3 Hero::insideFlight(sv::Vec3 point) const {
    const float bottom = Config::vBottomLeft.y, top = Config::vTopLeft.y;
    // The band's lower edge sits a fixed distance under the canvas's top (and the safe area's);
    // the canvas spans the view's height, so its share of the canvas is its share of the view.
    const sv::UiSystem& ui = engine().ui();
    const float band = ui.canvasHeight() - (sv::UiSystem::kRefHeight - hud::kTopBandBottom) - ui.safeArea().top;
    // With a canvas 1000 high, the band's edge 100 under its top and no safe area, band is 900. In
    // a view from y = -5 to 5 that puts bandY at -5 + 10 * 0.9 = 4.
    const float bandY = bottom + (top - bottom) * (band / ui.canvasHeight());
    // The half body keeps the whole fighter in the field, not just its centre. The lower limit is
    // applied last, so it wins if the two ever cross. The right side is left to the callers.
    point.y = std::max(bottom + kHalfBody, std::min(point.y, bandY - kHalfBody));
    point.x = std::max(point.x, Config::vBottomLeft.x + kHalfBody);
    return point;
}

bool Hero::isInFlyScreen(const sv::Vec3& pos) const {
    if (pos.x > leftGamePadPos.x - 2 && pos.y < leftGamePadPos.y + 2) return false;
    // This limits the touched point, not the target, which lies kAimAhead further right.
    return pos.x <= Config::vTopRight.x - 5;
}

void Hero::onTriggerEnter(sv::GameObject& other) {
    const std::string& tag = other.tag();
    if (tag == "coin") {
        if (auto* score = ScoreManager::instance.get()) score->increaseCoin(1);
        if (auto* s = SoundManager::instance.get()) s->playCoin();
        sv::Vec3 p = other.position();
        if (auto* fx = EffectManager::instance.get()) fx->showCoinEffect(p);
        // The coin is moved away rather than destroyed, and only after its effect has been shown
        // at the place of the touch.
        p.x = -15;
        other.setPosition(p);
    } else if (tag == "bean") {
        applyBean(other);
    }
}

void Hero::applyBean(sv::GameObject& bean) {
    MagicBean* mb = bean.get<MagicBean>();
    // A bean object without a MagicBean gets mode -1, which matches no case; the sound and the
    // burst still play.
    int mode = mb ? mb->getCurrentBeanMode() : -1;
    PowerManager* pm = PowerManager::instance.get();
    if (auto* score = ScoreManager::instance.get()) score->noteBean(mode);
    switch (mode) {
        case 0:
            if (pm) pm->refill();
            TutorialManager::reportStep(7);
            break;
        case 1:
            if (pm) pm->refillLife();
            break;
        case 2:
            if (pm) pm->refillPower();
            break;
        case 3:
            fireDragonRecall();
            // This bean fires the summon twice, now and again 1.2 seconds later.
            invoke("fireDragonRecall", 1.2f);
            break;
        case 4:
            if (auto* gm = GameManager::instance.get()) {
                sv::Vec3 p = gameObject().position();
                // A row of ten coins at the fighter's height, beginning 1 behind it: with the
                // fighter at x = -4 they run from -5 to 5.8.
                for (int i = 0; i < 10; ++i) gm->initCoinAuto({p.x - 1 + 1.2f * float(i), p.y, -1});
            }
            break;
        case 5:
            if (auto* score = ScoreManager::instance.get()) score->startMagnet();
            break;
        case 6:
            if (pm) pm->startUnlimitedLife();
            break;
        case 7:
            if (pm) pm->startUnlimitedPower();
            TutorialManager::reportStep(8);
            break;
        default:
            break;
    }
    // The mode was read before the switch, so whatever planToFly changes in the bean cannot alter
    // the reward.
    if (mb) mb->planToFly();
    if (auto* s = SoundManager::instance.get()) s->playPowerRefill();
    showPowerUpEffect();
}

void Hero::fireDragonRecall() {
    if (auto* s = SoundManager::instance.get()) s->playDragonRecall();
    if (auto* w = WeaponManager::instance.get()) w->fireDragonRecall();
}

void Hero::startUnlimitedPowerEffect() { showEffect(unlimitedPowerEffect.get()); }
void Hero::startUnlimitedLifeEffect() { showEffect(unlimitedLifeEffect.get()); }

void Hero::endUnlimitedPowerEffect() {
    // Only the object is switched off here; showEffect sets both object and renderer when the
    // effect next starts.
    if (auto* fx = unlimitedPowerEffect.get()) fx->setActive(false);
}

void Hero::endUnlimitedLifeEffect() {
    if (auto* fx = unlimitedLifeEffect.get()) fx->setActive(false);
}

void Hero::showTransformEffect() {
    // A continue climbs every half second, faster than the 2 seconds an effect lasts. Without
    // this, the end scheduled by the first climb would cut off the effect of a later one.
    cancelInvoke("endTransformEffect");
    if (sv::GameObject* pre = pretransfromEffect.get()) {
        showEffect(pre);
        // The clip is chosen by its place in the list, not by name, so the first entry has to be
        // the one to play.
        if (auto* anim = pre->animationIf(); anim && !anim->clips.empty()) anim->play(anim->clips.front().name);
        if (auto* ps = pre->particlesIf()) {
            ps->clear();
            ps->play();
        }
    }
    if (sv::GameObject* fx = transformEffect.get()) {
        // Switched off and on again, so an effect still showing from an earlier climb starts
        // afresh; clearing the particles below removes what that climb left behind.
        hideEffect(fx);
        showEffect(fx);
        if (auto* ps = fx->particlesIf()) {
            ps->clear();
            ps->play();
        }
    }
    invoke("endTransformEffect", 2.0f);
}

void Hero::endTransformEffect() {
    hideEffect(pretransfromEffect.get());
    if (sv::GameObject* fx = transformEffect.get()) {
        hideEffect(fx);
        if (auto* ps = fx->particlesIf()) ps->stop();
    }
}

void Hero::showPowerUpEffect() {
    sv::GameObject* fx = powerUpEffect.get();
    if (!fx) return;
    // Hidden first so that a bean taken while the last burst is still showing starts it again.
    hideEffect(fx);
    showEffect(fx);
    if (auto* ps = fx->particlesIf()) ps->play();
}

sv::Vec3 Hero::getWorldVector3(float x, float y) {
    sv::Camera& cam = engine().camera();
    return cam.viewportToWorld({x, y, cam.nearClip});
}

// Removes the whole fighter object, not just this behaviour. GameManager reads its reference to
// the fighter through get() and tests it before use.
void Hero::destroyMe() { destroy(gameObject()); }

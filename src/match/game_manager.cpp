/*
 * Runs one match from the fighter's arrival to the result panel and holds the transformation level
 * that the buttons, the label and the gauges follow. Waking clones the fighter and stores the
 * view's corners in Config; start then opens the run and places the beans, and update watches for
 * a changed window shape and for pausing. Three methods change the level, and they write the new
 * value before they refill the gauges. A continue is spread over time: it returns the fighter to
 * level 0, then climbs by a repeating call until it reaches the level noted by transformBack. The
 * other managers are looked up at each use and skipped when absent.
 */
#include "match/game_manager.h"

#include "audio/sound_manager.h"
#include "core/config.h"
#include "core/hud_layout.h"
#include "enemies/enemy_weapon_manager.h"
#include "match/hero.h"
#include "match/power_manager.h"
#include "match/score_manager.h"
#include "platform/services/ads.h"
#include "weapons/game_pad_event_handler.h"
#include "world/background.h"
#include "world/magic_bean.h"

sv::Handle<GameManager> GameManager::instance;

const sv::ClassInfo& GameManager::describe() {
    // Some op names are also used as plain strings, "saveMeTransformBack" by invokeRepeating and
    // "showTenAutoCoin" by invoke, so a renamed method needs its strings kept in step. The climb
    // is registered through transformUpOp because the method itself returns a bool.
    static const sv::ClassInfo info = sv::ClassInfo("GameManager", &sv::Behaviour::describe())
                                          .field("HeroTemplates", &GameManager::HeroTemplates)
                                          .field("heroIndex", &GameManager::heroIndex)
                                          .field("hero", &GameManager::hero)
                                          .field("transformBtn", &GameManager::transformBtn)
                                          .field("dragonRecallBtn", &GameManager::dragonRecallBtn)
                                          .field("levelUItxt", &GameManager::levelUItxt)
                                          .field("gamePadPanel", &GameManager::gamePadPanel)
                                          .field("zensuBean", &GameManager::zensuBean)
                                          .field("coinAutoTemplate", &GameManager::coinAutoTemplate)
                                          .field("isActiveSavedMe", &GameManager::isActiveSavedMe)
                                          .field("currentSuperSaiyanLevel", &GameManager::currentSuperSaiyanLevel)
                                          .field("_isInitGame", &GameManager::_isInitGame)
                                          .field("_isSavedMe", &GameManager::_isSavedMe)
                                          .field("_lastSaiyanTransformLevel", &GameManager::_lastSaiyanTransformLevel)
                                          .field("_tutBean", &GameManager::_tutBean)
                                          .op("initHero", &GameManager::initHero)
                                          .op("initGame", &GameManager::initGame)
                                          .op("startGame", &GameManager::startGame)
                                          .op("restartGame", &GameManager::restartGame)
                                          .op("endGame", &GameManager::endGame)
                                          .op("transformSuperSaiyanUp", &GameManager::transformUpOp)
                                          .op("transformBack", &GameManager::transformBack)
                                          .op("transformToNormal", &GameManager::transformToNormal)
                                          .op("saveMe", &GameManager::saveMe)
                                          .op("saveMeTransformBack", &GameManager::saveMeTransformBack)
                                          .op("updateUILevel", &GameManager::updateUILevel)
                                          .op("initSenzuBean", &GameManager::initSenzuBean)
                                          .op("initOneSenzuBean", &GameManager::initOneSenzuBean)
                                          .op("disableTutBean", &GameManager::disableTutBean)
                                          .op("rewardCoin", &GameManager::rewardCoin)
                                          .op("showTenAutoCoin", &GameManager::showTenAutoCoin)
                                          .instance(&GameManager::instance);
    return info;
}
SV_BEHAVIOUR(GameManager)

void GameManager::awake() {
    // A second GameManager stops here, so it neither clones another fighter nor measures the view
    // again.
    if (!sv::claimInstance(instance, this)) return;
    Config::bind(engine());
    label_.reserve(32);
    trigger_.reserve(32);
    initHero();
    initGame();
}

void GameManager::start() {
    Config::setupSuperSaiyanLevel();
    setInteractable(transformBtn, checkCanTransform());
    startGame();
    initSenzuBean();
}

void GameManager::update() {
    fitView();
    const sv::Input& in = engine().input();
    // Once the run has ended the result panel is up; pausing it then would let
    // the pause panel's continue restart a finished run.
    if (Config::isEndGame()) return;
    // The pause key (P, a pad's Start) resumes from the pause panel, as it paused the run.
    GamePadEventHandler* pad = GamePadEventHandler::instance.get();
    // The panel is taken as null when there is no pad, which lets the next test cover both cases.
    sv::GameObject* pausePanel = pad ? pad->gamePausePanel.get() : nullptr;
    if (in.pressed(sv::Action::Pause) && Config::isPauseGame() && pausePanel && pausePanel->activeSelf() &&
        !engine().isLoading()) {
        // Returning straight after the continue keeps the same frame from reaching ClickPause
        // below and pausing the run again.
        pad->ClickContinueGame();
        return;
    }
    bool back = in.backPressed() && !engine().isLoading();
    // Leaving the app mid-run pauses it just as the back key does; so does unplugging the gamepad.
    bool lostFocus = (in.focusLost || in.padRemoved) && Config::isPlayingGame();
    // Back asks for a pause in any state that gets this far, while lost focus or an unplugged pad
    // counts only during play, so a run that is already paused is not paused twice by it.
    if ((back || lostFocus) && pad) pad->ClickPause();
}

// --- Lifecycle -----------------------------------------------------------------

void GameManager::initHero() {
    heroIndex = Config::getCharacterIndex();
    // An index is usable only when it lies inside the list and the reference stored there is set;
    // the range is tested first, so the list is never read out of bounds.
    auto usable = [&](int i) { return i >= 0 && i < int(HeroTemplates.size()) && HeroTemplates[size_t(i)]; };
    if (!usable(heroIndex)) {
        engine().log().error("No fighter template for index " + std::to_string(heroIndex) + "; playing fighter 0");
        // When fighter 0 is unusable as well, no fighter is cloned. The methods that use hero
        // therefore test it before touching it.
        heroIndex = 0;
        if (!usable(0)) return;
    }
    hero = engine().instantiate(*HeroTemplates[size_t(heroIndex)]);
}

void GameManager::initGame() {
    if (_isInitGame) return;
    if (Config::isIOS()) Config::platformRate = Config::iOSRate;
    // Noting the shape here means fitView sees no change on the first frame and leaves the camera
    // as the scene set it up.
    viewAspect_ = engine().camera().aspect();
    measureView();
    _isInitGame = true;
}

void GameManager::measureView() {
    Config::vBottomLeft = _getWorldVector3(0, 0);
    Config::vBottomRight = _getWorldVector3(1, 0);
    Config::vTopLeft = _getWorldVector3(0, 1);
    Config::vTopRight = _getWorldVector3(1, 1);
}

void GameManager::fitView() {
    sv::Camera& cam = engine().camera();
    const float aspect = cam.aspect();
    // Written as !(aspect > 0) so that a NaN is turned away along with zero and negative shapes.
    // The exact comparison with viewAspect_ is fine because that is a stored copy of an earlier
    // reading, not a computed value.
    if (!_isInitGame || !(aspect > 0) || aspect == viewAspect_) return;
    viewAspect_ = aspect;
    // The camera has to be resized before the corners are measured, since they are computed
    // through it.
    cam.orthoSize = hud::viewHalfHeight(aspect);
    measureView();
    // The pad's corner, which the fighter keeps out of, is somewhere else in the world now.
    Hero* h = Hero::instance.get();
    GamePadEventHandler* pad = GamePadEventHandler::instance.get();
    if (h && pad) h->leftGamePadPos = pad->getLeftButtonPos();
}

sv::Vec3 GameManager::_getWorldVector3(float x, float y) {
    sv::Camera& cam = engine().camera();
    return cam.viewportToWorld({x, y, cam.nearClip});
}

void GameManager::startGame() {
    if (auto* s = SoundManager::instance.get()) s->playButtonTouch();
    // The state is reset before the enemies, the backdrop and the grace time are started, so these
    // begin in a run that is already playing at level 0.
    if (auto* gm = instance.get()) gm->restartGame();
    if (auto* score = ScoreManager::instance.get()) score->hidePanel();
    if (sv::GameObject* pad = gamePadPanel.get()) pad->setActive(true);
    if (auto* enemies = EnemyWeaponManager::instance.get()) enemies->initEnemies();
    if (auto* bg = BackGround::instance.get()) bg->changeBackground();
    // The first seconds cannot cost life: the player gets to see the field before it bites.
    if (auto* power = PowerManager::instance.get()) power->startRunGrace();
    _isSavedMe = false;
    // Clearing the noted level keeps a continue in the new run from climbing towards a level held
    // in the previous one.
    _lastSaiyanTransformLevel = 0;
}

void GameManager::restartGame() {
    // This has to be asked before setStartGame, which moves the run out of its ended state.
    if (Config::isEndGame()) {
        if (auto* pm = PowerManager::instance.get()) pm->refill();
    }
    Config::setStartGame();
    transformToNormal();
    // transformToNormal does not touch the buttons, so the transform button is set here, once
    // level 0 is in place.
    setInteractable(transformBtn, checkCanTransform());
    updateUILevel();
    if (sv::GameObject* h = hero.get()) {
        sv::Vec3 p = h->position();
        // Only x changes. The fighter keeps its height and flies from the entry point towards
        // Hero's current target during the following fixed steps.
        p.x = Hero::kEntryX;
        h->setPosition(p);
    }
    _isSavedMe = false;
}

void GameManager::endGame() {
    // A run ends once: a win and a death landing in the same run must not pay
    // out or count the play twice.
    if (Config::isEndGame()) return;
    // The state changes before the ad and the panel, so a second call arriving from either of them
    // returns at the test above.
    Config::setEndGame();
    // An interstitial when one is ready, over the result panel that opens beneath it;
    // the run neither waits for it nor asks for another here.
    sv::InterstitialAds& ads = engine().ads();
    if (ads.isLoaded() && Config::autoPlay == 0) {
        engine().log().info("GameManager: showing the loaded interstitial at the end of the run");
        ads.show();
    }
    if (auto* score = ScoreManager::instance.get()) score->showPanel();
    // The form without an argument reads the count of plays and the form with one stores it.
    Config::numOfPlay(Config::numOfPlay() + 1);
}

// --- Transformation levels ----------------------------------------------------------

bool GameManager::checkCanTransform() const {
    // With a cap of 3, levels 0, 1 and 2 may climb; 3 is at the cap, and -1 stays closed until
    // transformToNormal brings the fighter back to 0.
    return currentSuperSaiyanLevel >= 0 && currentSuperSaiyanLevel < Config::maxSuperSaiyanLevel;
}

void GameManager::fireTrigger(const std::string& trigger) {
    if (sv::GameObject* h = hero.get())
        if (sv::Animator* a = h->animatorIf()) a->setTrigger(trigger);
}

bool GameManager::transformSuperSaiyanUp() {
    sv::GameObject* h = hero.get();
    if (!h) return false;
    bool result = false;
    if (checkCanTransform()) {
        int from = currentSuperSaiyanLevel;
        currentSuperSaiyanLevel = from + 1;
        // The trigger names both ends of the step: climbing from level 0 sends "hero_0_to_1", so
        // the animator needs one trigger for each step up to the cap.
        trigger_ = "hero_";
        trigger_ += std::to_string(from);
        trigger_ += "_to_";
        trigger_ += std::to_string(currentSuperSaiyanLevel);
        fireTrigger(trigger_);
        if (Hero* hb = h->get<Hero>()) hb->showTransformEffect();
        if (auto* s = SoundManager::instance.get()) s->playTransform();
        if (auto* pm = PowerManager::instance.get()) pm->refill();
        result = true;
    }
    // Refreshed even when the climb was refused, so the button goes dark as soon as the cap is
    // reached: with a cap of 3, the climb from 2 to 3 turns it off.
    setInteractable(transformBtn, checkCanTransform());
    if (currentSuperSaiyanLevel >= 2) setInteractable(dragonRecallBtn, true);
    updateUILevel();
    return result;
}

void GameManager::transformBack() {
    // The level has to be noted before it is overwritten with -1, because saveMeTransformBack
    // climbs until it reaches this value.
    _lastSaiyanTransformLevel = currentSuperSaiyanLevel;
    fireTrigger("hero_back");
    currentSuperSaiyanLevel = -1;
    setInteractable(transformBtn, checkCanTransform());
    updateUILevel();
    if (auto* pm = PowerManager::instance.get()) pm->refill();
}

void GameManager::transformToNormal() {
    // A fighter at level 0 already has its normal look and gets no trigger; an exhausted one at -1
    // does.
    if (currentSuperSaiyanLevel != 0) fireTrigger("hero_to_normal");
    currentSuperSaiyanLevel = 0;
    updateUILevel();
    if (auto* pm = PowerManager::instance.get()) pm->refill();
}

void GameManager::saveMe() {
    if (_isSavedMe) return;
    _isSavedMe = true;
    if (auto* pm = PowerManager::instance.get()) pm->refill();
    // Leaving -1 for 0 is what makes the climb possible: checkCanTransform refuses at -1, and the
    // repeating call would never reach its goal.
    transformToNormal();
    invokeRepeating("saveMeTransformBack", 0.5f, 0.5f);
    if (auto* pm = PowerManager::instance.get()) pm->startUnlimitedLifeShort();
}

void GameManager::saveMeTransformBack() {
    transformSuperSaiyanUp();
    // With level 3 noted, the calls raise the fighter to 1, 2 and 3, and the third one ends the
    // repetition. Each climb also refills the gauges.
    if (currentSuperSaiyanLevel >= _lastSaiyanTransformLevel) cancelInvoke("saveMeTransformBack");
}

// Appends to out without clearing it, so the caller can put the translated word in front first.
void GameManager::levelText(int level, std::string& out) {
    if (level == 21)
        out += "G";
    else if (level == 22)
        out += "G1";
    else
        out += std::to_string(level);
}

void GameManager::updateUILevel() {
    sv::GameObject* label = levelUItxt.get();
    if (!label) return;
    label_ = Config::tr("run.level");
    levelText(currentSuperSaiyanLevel, label_);
    label->widget().text = label_;
    // The label is rewritten on each call, but the portrait is switched only when the level
    // differs from the one it shows. That value starts at 0, so a first run at level 0 causes no
    // switch.
    if (shownPortraitLevel_ != currentSuperSaiyanLevel) {
        shownPortraitLevel_ = currentSuperSaiyanLevel;
        if (auto* pad = GamePadEventHandler::instance.get()) pad->showPortrait(currentSuperSaiyanLevel);
    }
}

void GameManager::setInteractable(const sv::ObjectRef& button, bool on) {
    if (sv::GameObject* b = button.get()) b->widget().interactable = on;
}

// --- Healing beans ---------------------------------------------------------------------

void GameManager::initSenzuBean() {
    sv::GameObject* tmpl = zensuBean.get();
    if (!tmpl) return;
    if (Config::isTutorial) {
        // The clone is kept because the tutorial later sets its mode and timing through
        // initOneSenzuBean or removes it through disableTutBean.
        _tutBean = engine().instantiate(*tmpl);
        return;
    }
    // The first bean keeps the template's own settings. The other two get their own ranges, and
    // their times, 10 to 20 and 25 to 40, do not overlap.
    engine().instantiate(*tmpl);
    if (sv::GameObject* second = engine().instantiate(*tmpl))
        if (auto* b = second->get<MagicBean>()) {
            b->setRandomStartEnd(0, 3);
            b->setTimeStartEnd(10, 20);
        }
    if (sv::GameObject* third = engine().instantiate(*tmpl))
        if (auto* b = third->get<MagicBean>()) {
            b->setRandomStartEnd(5, 8);
            b->setTimeStartEnd(25, 40);
        }
}

void GameManager::initOneSenzuBean(int beanIndex) {
    sv::GameObject* obj = _tutBean.get();
    if (!obj) return;
    if (auto* b = obj->get<MagicBean>()) {
        b->setBeanMode(beanIndex);
        // Equal ends leave no spread, so the release time is fixed at 0.2.
        b->setTimeStartEnd(0.2f, 0.2f);
    }
}

void GameManager::disableTutBean() {
    if (sv::GameObject* obj = _tutBean.get()) destroy(*obj);
}

// --- Reward coins -------------------------------------------------------------------------

void GameManager::rewardCoin(int numOfCoin) {
    // Only whole tens are released: 35 gives 3 batches, at 0, 0.5 and 1 second, and an amount
    // under 10 gives none.
    int batches = numOfCoin / 10;
    for (int i = 0; i < batches; ++i) invoke("showTenAutoCoin", 0.5f * float(i));
}

void GameManager::showTenAutoCoin() {
    // Each batch is a row of ten coins 1.2 apart, from x = 0 to x = 10.8.
    for (int i = 0; i < 10; ++i) initCoinAuto({1.2f * float(i), 0, -1});
    // Asked again with every batch, so a later batch puts off the win as well.
    if (auto* enemies = EnemyWeaponManager::instance.get()) enemies->delayWinGame();
}

sv::GameObject* GameManager::initCoinAuto(const sv::Vec3& pos) {
    sv::GameObject* tmpl = coinAutoTemplate.get();
    if (!tmpl) return nullptr;
    return engine().instantiate(*tmpl, pos);
}

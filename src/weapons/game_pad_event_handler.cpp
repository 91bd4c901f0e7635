/*
 * Turns pad presses into skills, pauses and scene changes. A skill click first finds the
 * WeaponManager, then pays the price that priceOf holds under the click's own name, and fires once
 * pay has taken the power. Four skill clicks and the transform click also report a lesson to the
 * tutorial. Pausing sets the game status and stops the game speed; ClickContinueGame and the exits
 * through exitTo bring the speed back to 1. The other managers are looked up afresh at each use
 * and may be absent.
 */
#include "weapons/game_pad_event_handler.h"

#include <string>

#include "audio/sound_manager.h"
#include "core/config.h"
#include "match/game_manager.h"
#include "match/power_manager.h"
#include "platform/ui/ui.h"
#include "screens/hand_over.h"
#include "screens/link_notice.h"
#include "tutorial/tutorial_manager.h"
#include "weapons/weapon_manager.h"

sv::Handle<GamePadEventHandler> GamePadEventHandler::instance;

const sv::ClassInfo& GamePadEventHandler::describe() {
    using G = GamePadEventHandler;
    // Built once, on the first call. Each skill's name appears here, in its Click method and in
    // priceOf's table, and a name missing from the table gets the price -1, so rename all three
    // together.
    static const sv::ClassInfo info = sv::ClassInfo("GamePadEventHandler", &sv::Behaviour::describe())
                                          .field("gamePausePanel", &G::gamePausePanel)
                                          .field("heroSkillButtons_0", &G::heroSkillButtons_0)
                                          .field("heroSkillButtons_1", &G::heroSkillButtons_1)
                                          .field("heroSkillButtons_2", &G::heroSkillButtons_2)
                                          .field("heroSkillButtons_3", &G::heroSkillButtons_3)
                                          .field("heroSkillButtons_4", &G::heroSkillButtons_4)
                                          .field("heroSkillButtons_5", &G::heroSkillButtons_5)
                                          .field("leftBtn", &G::leftBtn)
                                          .field("heroAvatar", &G::heroAvatar)
                                          .field("missionTxt0", &G::missionTxt0)
                                          .field("missionTxt1", &G::missionTxt1)
                                          .op("ClickKiBlast", &G::ClickKiBlast)
                                          .op("ClickBrolyKiBlast", &G::ClickBrolyKiBlast)
                                          .op("ClickContinuousKamehameha", &G::ClickContinuousKamehameha)
                                          .op("ClickKamehameha", &G::ClickKamehameha)
                                          .op("ClickFinalFlash", &G::ClickFinalFlash)
                                          .op("ClickGogetaKameha", &G::ClickGogetaKameha)
                                          .op("ClickGohanKameha", &G::ClickGohanKameha)
                                          .op("ClickDragonGhostRecall", &G::ClickDragonGhostRecall)
                                          .op("ClickDragonGolden", &G::ClickDragonGolden)
                                          .op("ClickMonkeyRecall", &G::ClickMonkeyRecall)
                                          .op("ClickTrunkSword", &G::ClickTrunkSword)
                                          .op("ClickCyberSword", &G::ClickCyberSword)
                                          .op("ClickContinuousSword", &G::ClickContinuousSword)
                                          .op("ClickBigKi", &G::ClickBigKi)
                                          .op("ClickCyberBigKi", &G::ClickCyberBigKi)
                                          .op("ClickContinuousBigKi", &G::ClickContinuousBigKi)
                                          .op("ClickTransform", &G::ClickTransform)
                                          .op("ClickPause", &G::ClickPause)
                                          .op("ClickContinueGame", &G::ClickContinueGame)
                                          .op("ClickRePlay", &G::ClickRePlay)
                                          .op("ClickReplayTutorial", &G::ClickReplayTutorial)
                                          .op("ClickPlayGame", &G::ClickPlayGame)
                                          .op("ClickToTitle", &G::ClickToTitle)
                                          .op("ClickToMarket", &G::ClickToMarket)
                                          .op("ClickHelp", &G::ClickHelp)
                                          .op("ClickToRate", &G::ClickToRate)
                                          .op("ClickShareFacebook", &G::ClickShareFacebook)
                                          .op("showSaveMePanel", &G::showSaveMePanel)
                                          .instance(&G::instance);
    return info;
}
SV_BEHAVIOUR(GamePadEventHandler)

namespace {
SoundManager* sound() { return SoundManager::instance.get(); }
WeaponManager* weapons() { return WeaponManager::instance.get(); }

void playButtonTouch() {
    if (SoundManager* s = sound()) s->playButtonTouch();
}
void playWeaponFire() {
    if (SoundManager* s = sound()) s->playWeaponFire();
}
// Played by the dragon and monkey summons and also by the two cyber skills.
void playSummon() {
    if (SoundManager* s = sound()) s->playDragonRecall();
}
}  // namespace

void GamePadEventHandler::awake() { sv::claimInstance(instance, this); }

void GamePadEventHandler::start() {
    if (sv::GameObject* p = gamePausePanel.get()) p->setActive(false);
    // In a tutorial the TutorialManager reveals the buttons lesson by lesson; showing the
    // fighter's whole group here would bring them up too early.
    if (!Config::isTutorial) setupCharacterSkillButtons();
    showPortrait(0);
    engine().setTimeScale(1);
}

// The bounds are tested from low to high, so each band starts just above the one before: level 9
// fails <= 8, passes <= 12 and gives "_red", 21 alone gives "_white", and 22 upwards gives
// "_dark". For character 2 at level 9 the path is fightavatars/hero2_red. When no such sprite
// exists, the avatar keeps the portrait it had.
void GamePadEventHandler::showPortrait(int level) {
    // One portrait per band of levels, as the fighter's hair and eyes change.
    const char* band = level < 0     ? "_lvm1"
                       : level == 0  ? ""
                       : level <= 8  ? "_gold"
                       : level <= 12 ? "_red"
                       : level <= 16 ? "_blue"
                       : level <= 20 ? "_silver"
                       : level == 21 ? "_white"
                                     : "_dark";
    std::string path = "fightavatars/hero" + std::to_string(Config::getCharacterIndex()) + band;
    int id = engine().assets().spriteId(path);
    if (id < 0)
        engine().log().error("Sprite not found: " + path);
    else if (sv::GameObject* a = heroAvatar.get())
        a->widget().sprite = id;
}

void GamePadEventHandler::setupCharacterSkillButtons() {
    const std::vector<sv::ObjectRef>* groups[6] = {&heroSkillButtons_0, &heroSkillButtons_1, &heroSkillButtons_2,
                                                   &heroSkillButtons_3, &heroSkillButtons_4, &heroSkillButtons_5};
    int i = Config::getCharacterIndex();
    // Characters 0 to 4 own the group of their number and any other index falls back to group 5,
    // so index 7 shows heroSkillButtons_5 and no index reads past the array.
    int shown = (i >= 0 && i <= 4) ? i : 5;
    _showChilds(*groups[shown]);
    // Hiding runs after showing, so a button listed both in the shown group and in another one
    // would end up hidden; keep the groups separate.
    for (int g = 0; g < 6; ++g)
        if (g != shown) _hideChilds(*groups[g]);
}

void GamePadEventHandler::_showChilds(const std::vector<sv::ObjectRef>& targetObjects) {
    for (const auto& r : targetObjects)
        if (sv::GameObject* o = r.get()) o->setActive(true);
}

void GamePadEventHandler::_hideChilds(const std::vector<sv::ObjectRef>& targetObjects) {
    for (const auto& r : targetObjects)
        if (sv::GameObject* o = r.get()) o->setActive(false);
}

// Goes from canvas to screen to world to give the button's centre as a point in the fight: a
// rectangle with x 100 and w 80 is taken at 100 + 40 = 140. The result depends on the camera and
// the window, so it should be asked for again after either changes. Without a button it is a
// default vector.
sv::Vec3 GamePadEventHandler::getLeftButtonPos() {
    sv::GameObject* b = leftBtn.get();
    if (!b) return {};
    sv::Rect r = engine().ui().rectOf(*b);
    sv::Vec2 screen = engine().ui().canvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    return engine().camera().screenToWorld({screen.x, screen.y, 0});
}

// --- Skill buttons ------------------------------------------------------------------

bool GamePadEventHandler::pay(int price) {
    PowerManager* pm = PowerManager::instance.get();
    // This call itself takes the power, so pay belongs last among a click's checks and runs once
    // per shot. A missing PowerManager counts as a refusal.
    if (pm && pm->decreasePower(price)) return true;
    // The gauge already grunted once; a second grunt marks the refusal.
    if (SoundManager* s = sound()) s->playHeroHu();
    return false;
}

void GamePadEventHandler::ClickKiBlast() {
    WeaponManager* w = weapons();
    // The order matters: || stops at a missing weapon manager before pay runs, so no power is
    // spent on a shot that cannot be fired. The other skill clicks rely on the same order.
    if (!w || !pay(priceOf("ClickKiBlast"))) return;
    playWeaponFire();
    w->fireKiBlast();
    // Comes after the payment and the shot, so a press refused for lack of power does not finish
    // the lesson.
    TutorialManager::reportStep(1);
}

void GamePadEventHandler::ClickBrolyKiBlast() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickBrolyKiBlast"))) return;
    playWeaponFire();
    w->fireBrolyKiBlast();
}

void GamePadEventHandler::ClickContinuousKamehameha() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickContinuousKamehameha"))) return;
    w->fireContinuousKamehameha();
    TutorialManager::reportStep(2);
}

void GamePadEventHandler::ClickKamehameha() {
    WeaponManager* w = weapons();
    // Of the skill clicks this one alone asks isFiring, and it must do so before pay, which would
    // take the power at once.
    if (!w || w->isFiring()) return;  // one beam at a time: nothing paid, no sound
    if (!pay(priceOf("ClickKamehameha"))) return;
    w->fireKamehameha();
    TutorialManager::reportStep(3);
}

void GamePadEventHandler::ClickFinalFlash() {
    WeaponManager* w = weapons();
    // This click starts no sound itself on success; a refusal is still heard through pay.
    if (!w || !pay(priceOf("ClickFinalFlash"))) return;
    w->fireFinalflash();
}

void GamePadEventHandler::ClickGogetaKameha() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickGogetaKameha"))) return;
    w->fireGogetaKameha();
}

void GamePadEventHandler::ClickGohanKameha() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickGohanKameha"))) return;
    w->fireGohanKameha();
}

void GamePadEventHandler::ClickDragonGhostRecall() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickDragonGhostRecall"))) return;
    playSummon();
    w->fireDragonRecall();
    // Reported last because the script can answer inside this call: entering step 6 retires the
    // very button being pressed and opens a panel.
    TutorialManager::reportStep(5);
}

void GamePadEventHandler::ClickDragonGolden() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickDragonGolden"))) return;
    playSummon();
    w->fireDragonGolden();
}

void GamePadEventHandler::ClickMonkeyRecall() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickMonkeyRecall"))) return;
    playSummon();
    w->fireMonkeyRecall();
}

void GamePadEventHandler::ClickTrunkSword() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickTrunkSword"))) return;
    w->fireTrunkSword();
}

void GamePadEventHandler::ClickCyberSword() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickCyberSword"))) return;
    playSummon();
    w->fireCyberSword();
}

void GamePadEventHandler::ClickContinuousSword() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickContinuousSword"))) return;
    w->fireContinuousSword();
}

void GamePadEventHandler::ClickBigKi() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickBigKi"))) return;
    w->fireBigKi();
}

void GamePadEventHandler::ClickCyberBigKi() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickCyberBigKi"))) return;
    playSummon();
    w->fireCyberBigKi();
}

void GamePadEventHandler::ClickContinuousBigKi() {
    WeaponManager* w = weapons();
    if (!w || !pay(priceOf("ClickContinuousBigKi"))) return;
    w->fireContinuousBigKi();
}

// Finds a price by the Click method's exact name, and gives -1 for an unknown name or a missing
// WeaponManager. The table is built on each call, so prices follow the manager's present values; a
// static one would keep those of the first call. Three entries lie below the manager's figure, by
// 3, 5 and 15: a getBigKiPower of 20 would be paid as 15.
int GamePadEventHandler::priceOf(std::string_view op) const {
    const WeaponManager* w = weapons();
    if (!w) return -1;
    struct Entry {
        std::string_view op;
        int price;
    };
    // Every skill's price in one place; the Click operations pay these.
    const Entry table[] = {{"ClickKiBlast", w->getKiBlastPower()},
                           {"ClickBrolyKiBlast", w->getBrolyKiBlastPower() - 3},
                           {"ClickContinuousKamehameha", w->getConKamehamehaPower()},
                           {"ClickKamehameha", w->getKamehamehaPower()},
                           {"ClickFinalFlash", w->getFinalflashPower()},
                           {"ClickGogetaKameha", w->getGogetaKamehaPower()},
                           {"ClickGohanKameha", w->getGohanKamehaPower()},
                           {"ClickDragonGhostRecall", w->getDragonRecallPower()},
                           {"ClickDragonGolden", w->getDragonGoldenPower()},
                           {"ClickMonkeyRecall", w->getMonkeyRecallPower()},
                           {"ClickTrunkSword", w->getTrunkSwordPower()},
                           {"ClickCyberSword", w->getCyberSwordPower()},
                           {"ClickContinuousSword", w->getConSwordPower()},
                           {"ClickBigKi", w->getBigKiPower() - 5},
                           {"ClickCyberBigKi", w->getCyberBigKiPower() - 15},
                           {"ClickContinuousBigKi", w->getConBigKiPower()}};
    for (const Entry& e : table)
        if (e.op == op) return e.price;
    return -1;
}

// No power is taken through pay here; the press is handed to GameManager. The report follows each
// press and counts while step 4 is the expected one.
void GamePadEventHandler::ClickTransform() {
    if (GameManager* gm = GameManager::instance.get()) gm->transformSuperSaiyanUp();
    TutorialManager::reportStep(4);
}

// --- Pause panel and exits ------------------------------------------------------------

void GamePadEventHandler::ClickPause() {
    // A finished run stays finished: pausing it (and continuing from there)
    // would set a run with no fighter back to playing under the result panel.
    if (Config::getGameStatus() == 2) return;
    // With status 3 the freeze and the panel are skipped, and the press just rewrites the captions
    // and plays the sound.
    if (Config::getGameStatus() != 3) {
        Config::setPauseGame();
        if (sv::GameObject* p = gamePausePanel.get()) p->setActive(true);
        engine().setTimeScale(0);
    }
    // Stages count from 0 but are shown from 1, so stage 0 reads as mission 1.
    std::string caption = Config::tr("pause.mission", {{"number", std::to_string(Config::getCurrentStage() + 1)}});
    if (sv::GameObject* t = missionTxt0.get()) t->widget().text = caption;
    if (sv::GameObject* t = missionTxt1.get()) t->widget().text = caption;
    playButtonTouch();
}

// Undoes ClickPause in status, panel and speed. It does not check the status itself; a finished
// run is kept out because ClickPause returns before opening the panel.
void GamePadEventHandler::ClickContinueGame() {
    Config::setStartGame();
    if (sv::GameObject* p = gamePausePanel.get()) p->setActive(false);
    playButtonTouch();
    engine().setTimeScale(1);
}

void GamePadEventHandler::exitTo(const char* scene, bool touchSound) {
    if (touchSound) playButtonTouch();
    // An exit can be pressed while the pause holds the speed at 0, so the speed is released before
    // the scene changes.
    engine().setTimeScale(1);
    // A screen the game does not have yet logs its error and leaves the run as it is.
    engine().loadSceneWithScreen(scene);
}

// The first three exits are silent; those to the title, the market and the help screen play the
// touch sound.
void GamePadEventHandler::ClickRePlay() { exitTo("Main", false); }
void GamePadEventHandler::ClickReplayTutorial() { exitTo("Tutorial", false); }
void GamePadEventHandler::ClickPlayGame() { exitTo("Stage", false); }
void GamePadEventHandler::ClickToTitle() { exitTo("Title", true); }
void GamePadEventHandler::ClickToMarket() {
    // Set before the load begins, so the value is in place for the next screen; ClickHelp keeps
    // the same order.
    MarketEventHandler::fromScene = "main";
    exitTo("Market", true);
}

void GamePadEventHandler::ClickHelp() {
    HelpEventHandler::fromScene = "main";
    exitTo("Help", true);
}

void GamePadEventHandler::ClickToRate() {
    playButtonTouch();
    // Whatever is neither iOS nor Android, such as a desktop build, takes the web address.
    if (Config::isIOS())
        openLinkForPlayer(engine(), Config::rateiOSURL);
    else if (Config::isAndroid())
        openLinkForPlayer(engine(), Config::rateAndroidURL);
    else
        openLinkForPlayer(engine(), Config::rateWebURL);
}

void GamePadEventHandler::ClickShareFacebook() {
    playButtonTouch();
    // Game speed, status and scene are left as they are, as in ClickToRate.
    openLinkForPlayer(engine(), Config::facebookShareURL);
}

void GamePadEventHandler::showSaveMePanel() {}

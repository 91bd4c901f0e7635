/*
 * Counts a run's coins while it is played and settles them when it ends. Pickups go through
 * increaseCoin into coinCount, while update and noteBean gather the time and beans that runFacts
 * later hands to the star rules. showPanel drives the ending: it awards the stars, shows them or a
 * hint, pays the run's coins and bonuses into the stored total, and starts a repeating step that
 * reveals the figures one by one. That step reads runStars and the sums, so both must be set
 * before it first runs.
 */
#include "match/score_manager.h"

#include "audio/sound_manager.h"
#include "core/config.h"
#include "core/number_format.h"
#include "core/saturate.h"
#include "enemies/enemy_weapon_manager.h"
#include "match/game_manager.h"
#include "match/power_manager.h"
#include "services/game_play_service.h"

sv::Handle<ScoreManager> ScoreManager::instance;

const sv::ClassInfo& ScoreManager::describe() {
    // The scheduling calls below name "endMagnet" and "updateScoreUIDelay" as strings that match
    // the op names registered here, so a rename has to change both places.
    static const sv::ClassInfo info = sv::ClassInfo("ScoreManager", &sv::Behaviour::describe())
                                          .field("txtCoin", &ScoreManager::txtCoin)
                                          .field("txtPanelCoin", &ScoreManager::txtPanelCoin)
                                          .field("txtBossBonusCoin", &ScoreManager::txtBossBonusCoin)
                                          .field("txtLevelBonusCoin", &ScoreManager::txtLevelBonusCoin)
                                          .field("txtLevelBonusCoin1", &ScoreManager::txtLevelBonusCoin1)
                                          .field("txtCurrentCoin", &ScoreManager::txtCurrentCoin)
                                          .field("txtCurrentCoin1", &ScoreManager::txtCurrentCoin1)
                                          .field("txtTotalCoin", &ScoreManager::txtTotalCoin)
                                          .field("expTxt", &ScoreManager::expTxt)
                                          .field("btnPlay", &ScoreManager::btnPlay)
                                          .field("btnStore", &ScoreManager::btnStore)
                                          .field("gameScorePanel", &ScoreManager::gameScorePanel)
                                          .field("coinCount", &ScoreManager::coinCount)
                                          .field("totalCoin", &ScoreManager::totalCoin)
                                          .field("bossBonusCoin", &ScoreManager::bossBonusCoin)
                                          .field("levelBonusCoin", &ScoreManager::levelBonusCoin)
                                          .field("currentLevelCoin", &ScoreManager::currentLevelCoin)
                                          .field("uiUpdateIndex", &ScoreManager::uiUpdateIndex)
                                          .field("runSeconds", &ScoreManager::runSeconds)
                                          .field("healingBeans", &ScoreManager::healingBeans)
                                          .op("increaseCoin", &ScoreManager::increaseCoin)
                                          .op("updateCoinUI", &ScoreManager::updateCoinUI)
                                          .op("updateUI", &ScoreManager::updateUI)
                                          .op("startMagnet", &ScoreManager::startMagnet)
                                          .op("endMagnet", &ScoreManager::endMagnet)
                                          .op("showPanel", &ScoreManager::showPanel)
                                          .op("hidePanel", &ScoreManager::hidePanel)
                                          .op("updatePanelScore", &ScoreManager::updatePanelScore)
                                          .op("updateScoreUIDelay", &ScoreManager::updateScoreUIDelay)
                                          .op("loadScoreFromRef", &ScoreManager::loadScoreFromRef)
                                          .op("saveTotalCoinToRef", &ScoreManager::saveTotalCoinToRef)
                                          .op("initScore", &ScoreManager::initScore)
                                          .op("resetScore", &ScoreManager::resetScore)
                                          .op("pauseScoreCounting", &ScoreManager::pauseScoreCounting)
                                          .op("playCoinSound", &ScoreManager::playCoinSound)
                                          .instance(&ScoreManager::instance);
    return info;
}
SV_BEHAVIOUR(ScoreManager)

void ScoreManager::awake() {
    // When the claim fails, the text buffer and the service binding are left untouched.
    if (!sv::claimInstance(instance, this)) return;
    text_.reserve(32);
    MyGamePlayService::bind(engine());
}

void ScoreManager::start() {
    // The magnet's timer lived on the previous run's counter; a new run starts without it.
    Config::isMagnet = false;
    loadScoreFromRef();
    updateCoinUI();
    Config::setupDoubleCoin();
    // Blanks the panel's figures so that each appears when the count-up reaches it. txtCoin is not
    // in the list because it is the live counter, drawn just above.
    for (const sv::ObjectRef* r : {&txtCurrentCoin, &txtCurrentCoin1, &txtTotalCoin, &txtLevelBonusCoin,
                                   &txtLevelBonusCoin1, &txtBossBonusCoin, &txtPanelCoin})
        if (sv::GameObject* o = r->get()) o->widget().text.clear();
}

void ScoreManager::update() {
    // Time outside play is not counted, so it cannot push a run past the stage's par time.
    if (Config::isPlayingGame()) runSeconds += engine().deltaTime();
}

void ScoreManager::noteBean(int beanMode) {
    if (stars::isHealingBean(beanMode)) ++healingBeans;
}

stars::RunFacts ScoreManager::runFacts() const {
    stars::RunFacts f;
    // Either manager may be absent: without the weapon manager the run counts as not won and par
    // is 0, and without the game manager no continue is recorded.
    auto* m = EnemyWeaponManager::instance.get();
    f.won = m && m->isStageWon();
    auto* gm = GameManager::instance.get();
    f.usedContinue = gm && gm->_isSavedMe;
    f.healingBeans = healingBeans;
    f.seconds = runSeconds;
    f.parSeconds = m ? m->parFor(Config::getCurrentStage()) : 0;
    return f;
}

void ScoreManager::awardStars() {
    // Set before the early return below, so the panel can still show stars for a tutorial or
    // self-played run although none are recorded.
    runStars = stars::award(runFacts());
    // A tutorial run and a run the game plays by itself are nobody's result.
    if (Config::isTutorial || Config::autoPlay != 0) return;
    // Achievements are reported only when recordStageStars returns true, and from the total read
    // after that call.
    if (Config::recordStageStars(Config::getCurrentStage(), runStars.count()))
        MyGamePlayService::reportStarAchievements(Config::getTotalStars());
}

namespace {
// The text key of what to try next, by what ended a lost run.
const char* lossHint(int cause) {
    // kHitUnknown has no case of its own and falls to the general hint.
    switch (cause) {
        case PowerManager::kHitShot:
            return "result.hint.shot";
        case PowerManager::kHitContact:
            return "result.hint.contact";
        case PowerManager::kOutOfPower:
            return "result.hint.power";
        default:
            return "result.hint.other";
    }
}
}  // namespace

void ScoreManager::showStarsOrHint() {
    // Every icon goes back to the empty slot picture first; updateScoreUIDelay later swaps in the
    // lit star for those earned. On a lost run the icons are hidden and the hint takes their row.
    for (size_t i = 0; i < starIcons.size(); ++i)
        if (sv::GameObject* o = starIcons[i].get()) {
            o->setActive(runStars.win);
            o->widget().sprite = starSlotSprite;
        }
    sv::GameObject* hint = hintTxt.get();
    if (!hint) return;
    hint->setActive(!runStars.win);
    if (runStars.win) return;
    auto* pm = PowerManager::instance.get();
    hint->widget().text = Config::tr(lossHint(pm ? pm->deathCause : PowerManager::kHitUnknown));
}

void ScoreManager::setLabel(const sv::ObjectRef& label, int value, const char* pattern) {
    sv::GameObject* o = label.get();
    if (!o) return;
    // text_ is one buffer shared by all the labels, so its content is good only until the next
    // setLabel call.
    formatNumberInto(text_, value, pattern);
    o->widget().text = text_;  // assignment reuses the label's capacity
}

void ScoreManager::increaseCoin(int val) {
    // With double coins on, a pickup of 3 adds 6. Both the doubling and the sum saturate instead
    // of overflowing.
    coinCount = sat::add(coinCount, Config::isDoubleCoin ? sat::mul(val, 2) : val);
    updateCoinUI();
}

void ScoreManager::updateCoinUI() { setLabel(txtCoin, coinCount, "D1"); }

void ScoreManager::startMagnet() {
    // Drops the pending end before scheduling a new one. Without this, a magnet taken at 0 s and
    // again at 10 s would stop at 15 s instead of 25 s.
    if (Config::isMagnet) cancelInvoke("endMagnet");
    Config::isMagnet = true;
    invoke("endMagnet", 15);
}

void ScoreManager::endMagnet() { Config::isMagnet = false; }

void ScoreManager::showPanel() {
    if (sv::GameObject* b = resultBanner.get()) {
        auto* m = EnemyWeaponManager::instance.get();
        // Without a weapon manager the defeat banner is used, which agrees with runFacts.
        b->widget().sprite = m && m->isStageWon() ? winBannerSprite : loseBannerSprite;
    }
    if (sv::GameObject* s = panelShade.get()) s->setActive(true);
    if (sv::GameObject* p = gameScorePanel.get()) p->setActive(true);
    // The order matters: showStarsOrHint reads the runStars set here, offerTutorialAgain overrides
    // the hint that call chose, and the count-up started last needs the star count to know when to
    // stop.
    awardStars();
    showStarsOrHint();
    offerTutorialAgain();
    updatePanelScore();
}

void ScoreManager::offerTutorialAgain() {
    if (!Config::isTutorial) return;
    sv::GameObject* play = btnPlay.get();
    if (!play) return;
    play->widget().operation = "GamePadEventHandler.ClickReplayTutorial";
    // The caption is a child that the scene builder names after its button plus ".text", so this
    // lookup depends on that naming.
    if (sv::GameObject* t = play->findChild(play->name() + ".text")) t->widget().text = Config::tr("result.retry");
    if (sv::GameObject* h = hintTxt.get()) {
        h->setActive(true);
        h->widget().text = Config::tr("result.tutorial_again");
    }
}

void ScoreManager::hidePanel() {
    // Hides the shade and panel only; a count-up still in progress stays scheduled.
    if (sv::GameObject* s = panelShade.get()) s->setActive(false);
    if (sv::GameObject* p = gameScorePanel.get()) p->setActive(false);
}

// Pays the run out, so each call adds the coins and bonuses to the total again; call it once per
// run. Example: 45 coins, 2 bosses and stage 3 give a boss bonus of 40, a stage bonus of 20 x 3 +
// 20 = 80 and a reward of 165, turning a total of 1000 into 1165.
void ScoreManager::updatePanelScore() {
    // Every sum holds at the 32-bit limit: a fortune never wraps into a debt.
    totalCoin = sat::add(totalCoin, coinCount);
    int bosses = 0;
    if (auto* m = EnemyWeaponManager::instance.get()) bosses = m->getNumOfBosses();
    bossBonusCoin = sat::mul(20, bosses);
    totalCoin = sat::add(totalCoin, bossBonusCoin);
    levelBonusCoin = sat::add(sat::mul(20, Config::getCurrentStage()), 20);
    totalCoin = sat::add(totalCoin, levelBonusCoin);
    currentLevelCoin = sat::add(sat::add(bossBonusCoin, levelBonusCoin), coinCount);
    // Stored before the count-up begins, so leaving the panel halfway does not cost the player the
    // payout.
    saveTotalCoinToRef();
    Config::addExp(currentLevelCoin);
    // Reported after addExp, so the score includes this run's reward.
    MyGamePlayService::reportScore(Config::getExp());
    uiUpdateIndex = 0;
    // The first step comes without delay, then one every 0.7 seconds; the index must be back at 0
    // by then.
    invokeRepeating("updateScoreUIDelay", 0, 0.7f);
}

// One step of the reveal: indexes 0 to 4 show the figures, and 5 onwards light the stars. The sums
// are already final, so this only draws and plays sounds.
void ScoreManager::updateScoreUIDelay() {
    switch (uiUpdateIndex) {
        case 0:
            playCoinSound();
            setLabel(txtLevelBonusCoin, levelBonusCoin, "D1");
            setLabel(txtLevelBonusCoin1, levelBonusCoin, "D1");
            break;
        case 1:
            playCoinSound();
            setLabel(txtPanelCoin, coinCount, "D1");
            break;
        case 2:
            playCoinSound();
            setLabel(txtBossBonusCoin, bossBonusCoin, "### ###");
            break;
        case 3:
            playCoinSound();
            setLabel(txtCurrentCoin1, currentLevelCoin, "D1");
            setLabel(txtCurrentCoin, currentLevelCoin, "D1");
            setLabel(expTxt, currentLevelCoin, "D1");
            break;
        case 4:
            if (auto* s = SoundManager::instance.get()) s->playButtonTouch();
            setLabel(txtTotalCoin, totalCoin, "### ###");
            // With no stars to light, the repeat ends here; otherwise it runs on into the default
            // branch.
            if (runStars.count() == 0) cancelInvoke("updateScoreUIDelay");
            break;
        default: {
            // Then the run's stars, one a step, each with its chime.
            const int star = uiUpdateIndex - 5;
            if (star < runStars.count() && star < int(starIcons.size())) {
                if (sv::GameObject* o = starIcons[size_t(star)].get()) o->widget().sprite = starSprite;
                if (auto* s = SoundManager::instance.get()) s->playStar(star + 1);
            }
            // Stops on the step that lights the last star. With 2 stars, index 5 lights star 0 and
            // goes on, then index 6 lights star 1 and cancels, as 1 + 1 >= 2.
            if (star + 1 >= runStars.count()) cancelInvoke("updateScoreUIDelay");
            break;
        }
    }
    uiUpdateIndex += 1;
}

void ScoreManager::loadScoreFromRef() {
    // A missing entry reads as 0; without prefs, totalCoin keeps the value it had.
    if (Config::prefs) totalCoin = Config::prefs->getInt("total_coin", 0);
}

void ScoreManager::saveTotalCoinToRef() {
    if (Config::prefs) Config::prefs->setInt("total_coin", totalCoin);
}

void ScoreManager::initScore() {
    // Replaces totalCoin with the stored value, so a change not yet saved is dropped.
    loadScoreFromRef();
    updateCoinUI();
}

void ScoreManager::resetScore() {
    // Clears the run's coins only; the total, the run's time and the bean count stay as they are.
    coinCount = 0;
    updateCoinUI();
}

// Passes no name, unlike the other cancels here, so it is not aimed at the panel's count-up alone.
void ScoreManager::pauseScoreCounting() { cancelInvoke(); }

void ScoreManager::playCoinSound() {
    if (auto* s = SoundManager::instance.get()) s->playCoin();
}

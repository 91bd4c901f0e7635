#pragma once
// The run's coin counter and the end-of-run result panel. The score of a run is
// its coins; at the end, won or lost, the panel pays the coins plus a boss
// bonus and a stage bonus into the coin total and the experience total, reports
// the experience to the leaderboard and counts the figures up one by one.
// The count-up writes into member strings whose capacity is reserved up front.
#include <string>
#include <vector>

#include "match/stage_stars.h"
#include "platform/core/engine.h"

class ScoreManager : public sv::BehaviourOf<ScoreManager> {
public:
    static sv::Handle<ScoreManager> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef txtCoin;                                // coin counter of the run
    sv::ObjectRef txtPanelCoin;                           // panel: coins collected
    sv::ObjectRef txtBossBonusCoin;                       // panel: boss bonus
    sv::ObjectRef txtLevelBonusCoin, txtLevelBonusCoin1;  // panel: stage bonus
    sv::ObjectRef txtCurrentCoin, txtCurrentCoin1;        // panel: the run's total reward
    sv::ObjectRef txtTotalCoin;                           // panel: the new coin total
    sv::ObjectRef expTxt;                                 // panel: experience gained
    sv::ObjectRef btnPlay, btnStore;                      // panel buttons (bound to the pad's exits)
    sv::ObjectRef gameScorePanel;                         // the result panel
    int coinCount = 0;                                    // coins of this run (already doubled)
    int totalCoin = 0;                                    // the player's coin total
    int bossBonusCoin = 0;                                // 20 x bosses in the roster row
    int levelBonusCoin = 0;                               // 20 x (stage index + 1)
    int currentLevelCoin = 0;                             // coins + both bonuses
    int uiUpdateIndex = 0;                                // step of the count-up
    // Scene dressing of the panel: the dimming layer that makes it modal and the
    // banner that tells a win from a loss (with its two pictures).
    sv::ObjectRef panelShade;
    sv::ObjectRef resultBanner;
    int winBannerSprite = -1, loseBannerSprite = -1;
    // The stars of the run (lit one by one after the coin total) and, for a
    // lost run in their place, a hint chosen from what ended it.
    std::vector<sv::ObjectRef> starIcons;
    int starSprite = -1, starSlotSprite = -1;
    sv::ObjectRef hintTxt;
    float runSeconds = 0;   // game time the run has been playing
    int healingBeans = 0;   // healing beans picked up in this run
    stars::Award runStars;  // what the run earned (set when the panel opens)

    // Claims the instance, reserves the text buffer and binds the leaderboard service.
    void awake() override;
    // Clears the magnet, loads the coin total, reads the double-coin reward and blanks the panel.
    void start() override;
    // Counts the run's playing time.
    void update() override;
    // A bean was picked up (a healing one costs the clean-win star).
    void noteBean(int beanMode);
    // The facts of this run as the stars read them (the panel's moment: won or not is final).
    stars::RunFacts runFacts() const;

    // Adds collected coins (twice as many with the double-coin reward).
    void increaseCoin(int val);
    // Rewrite the run's coin counter.
    void updateCoinUI();
    void updateUI() { updateCoinUI(); }
    // Fifteen seconds of the coin magnet (restarting the timer when already on).
    void startMagnet();
    void endMagnet();  // scheduled "endMagnet"
    // Shows the modal result panel with the win or loss banner and pays out the run.
    void showPanel();
    // A lost tutorial: the panel's play button offers the tutorial again, and the hint line says so.
    void offerTutorialAgain();
    void hidePanel();
    // Pays the run into the totals, saves them, reports the experience and starts the count-up.
    void updatePanelScore();
    void updateScoreUIDelay();  // scheduled "updateScoreUIDelay": one count-up step
    // Read and write the coin total in the preferences ("total_coin").
    void loadScoreFromRef();
    void saveTotalCoinToRef();
    // Reloads the total and redraws the counter.
    void initScore();
    // Back to no coins in this run.
    void resetScore();
    // Stops the count-up (and every other scheduled call of this counter).
    void pauseScoreCounting();
    void playCoinSound();

    static const sv::ClassInfo& describe();

private:
    // Awards the run's stars, keeps the stage's best and reports the star achievements.
    void awardStars();
    // Lays out the stars' row (empty slots) or the loss hint.
    void showStarsOrHint();
    // Writes `value` into a label in a number pattern ("D1", "### ###").
    void setLabel(const sv::ObjectRef& label, int value, const char* pattern);
    std::string text_;  // reused text of the labels
};

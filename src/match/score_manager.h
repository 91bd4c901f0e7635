#pragma once
// The run's coin counter and the end-of-run result panel. The score of a run is
// its coins; at the end, won or lost, the panel pays the coins plus a boss
// bonus and a stage bonus into the coin total and the experience total, reports
// the experience to the leaderboard and counts the figures up one by one.
// The count-up writes into member strings whose capacity is reserved up front.
#include <string>

#include "platform/engine.h"

class ScoreManager : public sv::BehaviourOf<ScoreManager> {
public:
    static sv::Handle<ScoreManager> instance;

    sv::ObjectRef txtCoin;              // coin counter of the run
    sv::ObjectRef txtPanelCoin;         // panel: coins collected
    sv::ObjectRef txtBossBonusCoin;     // panel: boss bonus
    sv::ObjectRef txtLevelBonusCoin, txtLevelBonusCoin1;  // panel: stage bonus
    sv::ObjectRef txtCurrentCoin, txtCurrentCoin1;        // panel: the run's total reward
    sv::ObjectRef txtTotalCoin;         // panel: the new coin total
    sv::ObjectRef expTxt;               // panel: experience gained
    sv::ObjectRef btnPlay, btnStore;    // panel buttons (bound to the pad's exits)
    sv::ObjectRef gameScorePanel;       // the result panel
    int coinCount = 0;                  // coins of this run (already doubled)
    int totalCoin = 0;                  // the player's coin total
    int bossBonusCoin = 0;              // 20 x bosses in the roster row
    int levelBonusCoin = 0;             // 20 x (stage index + 1)
    int currentLevelCoin = 0;           // coins + both bonuses
    int uiUpdateIndex = 0;              // step of the count-up
    // Scene dressing of the panel: the dimming layer that makes it modal and the
    // banner that tells a win from a loss (with its two pictures).
    sv::ObjectRef panelShade;
    sv::ObjectRef resultBanner;
    int winBannerSprite = -1, loseBannerSprite = -1;

    void awake() override;
    void start() override;

    void increaseCoin(int val);
    void updateCoinUI();
    void updateUI() { updateCoinUI(); }
    void startMagnet();
    void endMagnet();                   // scheduled "endMagnet"
    void showPanel();
    void hidePanel();
    void updatePanelScore();
    void updateScoreUIDelay();          // scheduled "updateScoreUIDelay"
    void loadScoreFromRef();
    void saveTotalCoinToRef();
    void initScore();
    void resetScore();
    void pauseScoreCounting();
    void playCoinSound();

    static const sv::ClassInfo& describe();

private:
    void setLabel(const sv::ObjectRef& label, int value, const char* pattern);
    std::string text_;
};

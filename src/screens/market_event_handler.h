#pragma once
// The "Market" screen: the one place where coins are spent. It shows either
// the fighter list (one HeroSelectBox per fighter: select, unlock, open the
// upgrade page) or one fighter's upgrade page (a row of HeroUpgradeBox, each
// selling one transformation level). Every purchase is checked here in a fixed
// order, answered in the message box and written to the progress store at
// once. Where the list's back action leads is handed over in `fromScene` by
// whoever opened the market: "title", "stage" or "main" (a run).
#include <string>
#include <vector>

#include "platform/core/engine.h"

class MarketEventHandler : public sv::BehaviourOf<MarketEventHandler> {
public:
    static sv::Handle<MarketEventHandler> instance;  // the one live instance (claimed on wake)
    static std::string fromScene;                    // where back from the list leads: "title", "stage", else a run
    static bool offerShownThisRun;  // the special offer pops up on the first visit of an application run

    sv::ObjectRef txtCoin;                            // coin total, "### ### ###"
    sv::ObjectRef expTxt;                             // experience total, "D1"
    sv::ObjectRef newLevelSound;                      // a level bought
    sv::ObjectRef touchSound;                         // any button
    sv::ObjectRef shiftSound;                         // page or selection change
    sv::ObjectRef messageBoxOb;                       // the scene's MessageBox object
    std::vector<sv::ObjectRef> heroBoxes;             // the fighter list's boxes, by fighter index
    std::vector<sv::ObjectRef> characterScrollRects;  // the upgrade pages, by fighter index
    sv::ObjectRef heroRect;                           // the fighter list page
    sv::ObjectRef specialOfferBox;                    // the sister-game offer (shown once per application run)
    int totalCoin = 0;                                // working copy of "total_coin"
    bool isSound = true;                              // effects allowed ("sound_on")

    // Claims the instance and loads the selected fighter's level as this run's cap.
    void awake() override;
    // Coins, the message box, sound, the opening page, experience, game speed 1.
    void start() override;
    // The back key runs the back action unless a scene is loading.
    void update() override;

    // Buttons.
    void ClickBack();             // closes a message, leaves a page, or leaves the market
    void ClickPlay();             // into a run
    void ClickToTitle();          // to the title
    void ClickToStage();          // to the stage select
    void ClickBuyCoin();          // to the coin shop (back returns here)
    void ClickFreeCoin();         // to the free coins (back returns here)
    void ClickToRate();           // the store rating page of this platform
    void ClickShareFacebook();    // the share page
    void ClickShowLeaderBoard();  // the game service's leaderboard

    void playTouchSound();                         // the touch sound, when effects are on
    void playShiftSound();                         // the shift sound, when effects are on
    void resetHeroBox();                           // every fighter box back to normal
    void selectCharacterUpgradeBox(int boxIndex);  // hides the list, shows that fighter's page
    // Spends coins: false (with the message naming the price) when there are too few.
    bool decreaseCoin(int numberOfCoins);
    // Buys a transformation level after the fusion, order and coin checks.
    void buySSJGoku(int level, int price, int cIndex);
    void updateHeroBoxSelectUI(int heroBoxIndex);  // refreshes one fighter box
    void updateUICoinAndLevel();                   // the coin label
    void updateUIExp();                            // the experience label
    void loadScoreFromRef();                       // totalCoin from the store (held inside 0..2^31-1)
    void saveTotalCoinToRef();                     // totalCoin to the store
    void initSound();                              // isSound from "sound_on"

    // The message box of the scene (nullptr when it has none).
    class MessageBox* messageBox() const;
    // The caption a level is announced with: "God", "God SSJ" or the number.
    static std::string levelCaption(int level);

    static const sv::ClassInfo& describe();

private:
    // Plays a sound object's source when effects are on.
    void playEffect(const sv::ObjectRef& src);
    // Shows a message with the OK button.
    void say(const std::string& text);
};

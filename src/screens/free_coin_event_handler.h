#pragma once
// The "FreeCoin" screen: one-tap rewards for rating, sharing and following the
// game, and for installing the two sister games. Each action opens its link,
// remembers that it was done, pays at once and announces the reward a second
// later in the message box; every reward is paid once per installation. The
// sharing and following buttons stay disabled on every later visit; the rate
// and install buttons stay pressable for their links and say that the reward
// was taken. A link that cannot be opened pays nothing and says why. The watch
// button shows a loaded interstitial and pays rewardFreeWatch when it closes,
// then counts noOfSecondsWaitToWatchVideo down ("waitAdsCountDown" once a
// second) before it can be pressed again, also after leaving and coming back;
// with none loaded it says so.
#include <string>

#include "platform/core/engine.h"

class FreeCoinEventHandler : public sv::BehaviourOf<FreeCoinEventHandler> {
public:
    static constexpr int kRewardAction = 500;   // rating, sharing, liking, following
    static constexpr int kRewardInstall = 700;  // a sister game's store page

    sv::ObjectRef txtCoin;                                               // coin total, "### ### ###"
    sv::ObjectRef shareBtn, likeBtn, gplusBtn, tweetBtn, gplusShareBtn;  // one-shot actions
    sv::ObjectRef rateBtn, pebblewingBtn, gridmothBtn;                   // paid once, pressable for their links
    sv::ObjectRef watchBtn;                                              // watch an advertisement
    sv::ObjectRef watchTxt;                                              // its caption
    sv::ObjectRef touchSound;                                            // any button
    sv::ObjectRef messageBoxOb;                                          // the scene's MessageBox object
    int totalCoin = 0;                                                   // working copy of "total_coin"
    bool isSound = true;                                                 // effects allowed ("sound_on")
    int isRated = 0, isShared = 0, isLiked = 0, isGplus = 0, isTweet = 0, isGplusShared = 0;  // stored flags
    int waitAdsCount = 0;                  // seconds left on the watch countdown
    int noOfSecondsWaitToWatchVideo = 20;  // the wait between two advertisements
    int rewardFreeWatch = 30;              // coins for watching one

    // Coins, the message box, sound, flags, the buttons, game speed 1.
    void start() override;
    // The back key runs the back action unless a scene is loading.
    void update() override;
    // Drops the advertising handler.
    void onDestroy() override;

    // One-tap rewards.
    void ClickFreeRate();
    void ClickRate();  // rating without reward: link, flag, thanks
    void ClickFreeShare();
    void ClickFreeLike();
    void ClickFreeGplus();
    void ClickFreeGplusShare();
    void ClickFreeTweet();
    void ClickFreeGridmoth();
    void ClickFreePebblewing();
    // Watch button and its countdown.
    void ClickFreeWatch();        // shows a loaded advertisement (button disabled), else says none is ready
    void waitAdsCountDown();      // one second of the countdown (run by name every second)
    void waitUntilNextWatch();    // the button usable again, "View Ads"
    void adClosed();              // the watched advertisement closed: pay, store at once, count down
    void countUntilAdsReady() {}  // nothing
    // Messages and navigation.
    void messageGot500Coins();
    void messageGot700Coins();
    void showRateUsBox();
    void ClickBuyCoin();
    void ClickAccount();
    void ClickBack();

    void loadScoreFromRef();    // totalCoin from the store (held inside 0..2^31-1)
    void saveTotalCoinToRef();  // totalCoin to the store
    void initSound();           // isSound from "sound_on"
    void initFreeStuffs();      // the six flags from the store
    void updateUI();            // coin label; done one-shot buttons disabled; taken rewards marked
    // Flag setters: field (where there is one) and stored key.
    void setIsRated();
    void setIsShared();
    void setIsLiked();
    void setIsGplus();
    void setIsTweet();
    void setIsGplusShared();
    void setIsInstallGridmoth();
    void setIsInstallPebblewing();

    static const sv::ClassInfo& describe();

private:
    bool watching_ = false;  // the advertisement on screen was shown by the watch button
    // The common steps of a reward: link, flag, message a second later, coins, store.
    // Nothing but a note when the link cannot be opened.
    void reward(const std::string& link, void (FreeCoinEventHandler::*setFlag)(), const char* message, int coins);
    // A sister game's store page; its reward once (the flag stored under `key`), later only the page.
    void install(const std::string& link, const char* key, void (FreeCoinEventHandler::*setFlag)());
    // Opens a link; when it cannot be opened the box says so. Returns whether it opened.
    bool openLink(const std::string& link);
    // The rating page: link, flag and thanks when it opened, else the box says why.
    bool openRating();
    // Resumes the wait between two advertisements that an earlier visit started.
    void resumeWatchWait();
    // Stores 1 under a flag's key and mirrors it in the field.
    void setFlag(const char* key, int* field);
    void playTouch();
    class MessageBox* messageBox() const;
};

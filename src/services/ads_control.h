#pragma once
// A tester's panel for the advertising SDK: it shows the SDK's state (ready,
// loaded, how long the first load took), and requests and shows
// advertisements on a period typed into its field. The SDK's events reach it
// through handlers that belong to its object, so they go when it goes.
#include <string>

#include "platform/core/engine.h"

class AdsControl : public sv::BehaviourOf<AdsControl> {
public:
    // Labels.
    sv::ObjectRef InitStatus, RequestPeriod, LoadStatus, isLoadedStatus, TimeStatus, FirstLoadTime;
    sv::ObjectRef InputStatus;                   // says why a typed period was not taken
    sv::ObjectRef timeInput;                     // the request period in seconds
    sv::ObjectRef set, startbtn, stop, initBtn;  // buttons
    float firstLoadTime = 0;                     // seconds from the first request to the first loaded advertisement
    bool firstLoadStart = false;
    bool firstLoadFinish = false;
    float timeOut = 0;    // the period, seconds
    float adTimeOut = 0;  // seconds to the next attempt
    bool start_ = false;  // the period runs
    bool loadedStatus = false;
    static bool cacheAfterCloseAds;  // set by CacheAfterAds, read by nothing

    // Buttons off, "sdk status", the SDK's handlers added.
    void start() override;
    // The labels, the first-load clock and the period.
    void update() override;
    // Drops the handlers.
    void onDestroy() override;

    // Button operations.
    void InitSdk();
    void SetTimeOut();
    void StartTimer();
    void StopTimer();
    // SDK events.
    void SetActive();
    void LoadedStatus();
    void LoadedStatusFalse();
    void LoadedFailed();
    void Cache() {}
    // Sets cacheAfterCloseAds and logs it (1 yes, 0 no).
    void CacheAfterAds(int yes);

    static const sv::ClassInfo& describe();

    // A number in the "#.#" and "#" patterns: no leading zero, no zero decimal (0 prints nothing).
    static void patternInto(std::string& out, float value, int decimals);

private:
    // Sets a label's text (only when it changed) and optionally its colour.
    void setLabel(const sv::ObjectRef& label, const std::string& text);
    void setColour(const sv::ObjectRef& label, sv::Color c);
    void setInteractable(const sv::ObjectRef& button, bool on);
    bool requestedOnce_ = false;
    std::string text_, number_;  // reused every frame
};

/*
 * The SDK's events and the panel's buttons only change flags, labels and the period; update() then
 * redraws the running figures each frame and counts down to the next attempt. An attempt shows the
 * advertisement that is loaded or, failing that, requests one. The buttons open up in order: the
 * ready event enables Set, an accepted period enables Start and Stop, and Stop closes both again
 * until a new period is set.
 */
#include "services/ads_control.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/services/ads.h"

bool AdsControl::cacheAfterCloseAds = true;

namespace {
const sv::Color kGreen{0, 1, 0, 1};
const sv::Color kYellow{1, 0.92f, 0.016f, 1};
const sv::Color kRed{1, 0, 0, 1};

// A whole typed text as a finite number; false for anything else.
bool parsePeriod(const std::string& text, float& out) {
    const char* s = text.c_str();
    while (*s == ' ') ++s;
    // Blank text must be refused here: strtof would give 0 and leave `end` on the terminator, so
    // an empty field would pass as a period of 0.
    if (!*s) return false;
    char* end = nullptr;
    float v = std::strtof(s, &end);
    while (end && *end == ' ') ++end;
    // Text left after the number refuses the whole entry: "12s" stops at the 's' and "abc" at the
    // 'a'. The finite test turns away "inf", "nan" and overflow such as "1e99".
    if (!end || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

// Built once, on the first call. Buttons name an operation by text, as in "AdsControl.SetTimeOut",
// so renaming a string here also means changing the scenes that use it.
const sv::ClassInfo& AdsControl::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("AdsControl", &sv::Behaviour::describe())
                                          .field("InitStatus", &AdsControl::InitStatus)
                                          .field("RequestPeriod", &AdsControl::RequestPeriod)
                                          .field("LoadStatus", &AdsControl::LoadStatus)
                                          .field("isLoadedStatus", &AdsControl::isLoadedStatus)
                                          .field("TimeStatus", &AdsControl::TimeStatus)
                                          .field("FirstLoadTime", &AdsControl::FirstLoadTime)
                                          .field("InputStatus", &AdsControl::InputStatus)
                                          .field("timeInput", &AdsControl::timeInput)
                                          .field("set", &AdsControl::set)
                                          .field("startbtn", &AdsControl::startbtn)
                                          .field("stop", &AdsControl::stop)
                                          .field("initBtn", &AdsControl::initBtn)
                                          .field("firstLoadTime", &AdsControl::firstLoadTime)
                                          .field("firstLoadStart", &AdsControl::firstLoadStart)
                                          .field("firstLoadFinish", &AdsControl::firstLoadFinish)
                                          .field("timeOut", &AdsControl::timeOut)
                                          .field("adTimeOut", &AdsControl::adTimeOut)
                                          .field("start", &AdsControl::start_)
                                          .field("loadedStatus", &AdsControl::loadedStatus)
                                          .global("cacheAfterCloseAds", &AdsControl::cacheAfterCloseAds)
                                          .op("InitSdk", &AdsControl::InitSdk)
                                          .op("SetTimeOut", &AdsControl::SetTimeOut)
                                          .op("StartTimer", &AdsControl::StartTimer)
                                          .op("StopTimer", &AdsControl::StopTimer)
                                          .op("SetActive", &AdsControl::SetActive)
                                          .op("LoadedStatus", &AdsControl::LoadedStatus)
                                          .op("LoadedStatusFalse", &AdsControl::LoadedStatusFalse)
                                          .op("LoadedFailed", &AdsControl::LoadedFailed)
                                          .op("Cache", &AdsControl::Cache)
                                          .op("CacheAfterAds", &AdsControl::CacheAfterAds);
    return info;
}
SV_BEHAVIOUR(AdsControl)

void AdsControl::setLabel(const sv::ObjectRef& label, const std::string& text) {
    // An unassigned label is passed over. The comparison matters because update() sends four
    // labels through here every frame.
    if (sv::GameObject* o = label.get())
        if (o->widget().text != text) o->widget().text = text;
}

void AdsControl::setColour(const sv::ObjectRef& label, sv::Color c) {
    if (sv::GameObject* o = label.get()) o->widget().textColor = c;
}

void AdsControl::setInteractable(const sv::ObjectRef& button, bool on) {
    if (sv::GameObject* o = button.get()) o->widget().interactable = on;
}

// Works on an integer count of tenths (or of whole units when `decimals` is 0), so rounding
// happens once. With one decimal, 2.34 becomes 23 and prints "2.3", 0.5 becomes 5 and prints ".5",
// and 3 becomes 30 and prints "3". A `decimals` above 1 still gives one digit.
void AdsControl::patternInto(std::string& out, float value, int decimals) {
    out.clear();
    const double scale = decimals > 0 ? 10.0 : 1.0;
    long long r = std::llround(std::fabs(double(value)) * scale);
    // Leaving before the sign is written keeps -0.04 from printing a lone "-".
    if (r == 0) return;
    if (value < 0) out += '-';
    long long whole = decimals > 0 ? r / 10 : r;
    char buf[32];
    if (whole > 0) {
        std::snprintf(buf, sizeof buf, "%lld", whole);
        out += buf;
    }
    if (decimals > 0 && r % 10 != 0) {
        out += '.';
        out += char('0' + r % 10);
    }
}

void AdsControl::start() {
    text_.reserve(64);
    number_.reserve(32);
    setInteractable(set, false);
    setInteractable(startbtn, false);
    setInteractable(stop, false);
    setLabel(InitStatus, "sdk status");
    using Ev = sv::InterstitialAds::Event;
    sv::InterstitialAds& ads = engine().ads();
    // The handlers capture `this`, so they are registered under this object and onDestroy()
    // removes them by the same reference; one left behind would call into a destroyed panel.
    sv::ObjectRef me(&gameObject());
    ads.on(Ev::Ready, me, [this] { SetActive(); });
    ads.on(Ev::Loaded, me, [this] { LoadedStatus(); });
    ads.on(Ev::Opened, me, [this] { LoadedStatusFalse(); });
    // Cache() is empty, so closing an advertisement requests nothing; the next request comes from
    // the countdown in update().
    ads.on(Ev::Closed, me, [this] {
        LoadedStatusFalse();
        Cache();
    });
    ads.on(Ev::Failed, me, [this] { LoadedFailed(); });
}

void AdsControl::onDestroy() { engine().ads().removeHandlers(sv::ObjectRef(&gameObject())); }

void AdsControl::InitSdk() { engine().ads().initialize(); }

// Start stays off here, because there is no period to run on until SetTimeOut() accepts one.
void AdsControl::SetActive() {
    setLabel(InitStatus, "sdk ready");
    setInteractable(set, true);
    setInteractable(initBtn, false);
}

void AdsControl::SetTimeOut() {
    sv::GameObject* field = timeInput.get();
    // A missing field reads as empty text, which parsePeriod() refuses like a blank one.
    const std::string typed = field ? field->widget().text : std::string();
    float period = 0;
    if (!parsePeriod(typed, period)) {
        // Not a number: the period stays as it was, and the panel says why.
        setLabel(InputStatus, "\"" + typed + "\" is not a number of seconds");
        setColour(InputStatus, kRed);
        return;
    }
    setLabel(InputStatus, "");
    // Both are set, so a new period begins in full even while the timer runs: typing 30 with 5
    // seconds left makes the wait 30.
    timeOut = adTimeOut = period;
    setInteractable(startbtn, true);
    setInteractable(stop, true);
}

void AdsControl::StartTimer() {
    // Nothing sets this flag back, so only the first Start requests at once and opens the
    // first-load clock. A Start after a Stop just resumes the countdown.
    if (!requestedOnce_) {
        requestedOnce_ = true;
        firstLoadStart = true;
        engine().ads().request();
    }
    start_ = true;
}

void AdsControl::StopTimer() {
    start_ = false;
    // With the period at 0 a running timer would make an attempt every frame, which is why Start
    // is disabled below until a new period is set.
    timeOut = adTimeOut = 0;
    setInteractable(startbtn, false);
    setInteractable(stop, false);
}

void AdsControl::LoadedStatus() {
    loadedStatus = true;
    setLabel(isLoadedStatus, "isLoaded true");
    setColour(isLoadedStatus, kGreen);
    // Stays true from here on, which freezes firstLoadTime; later loads don't alter the measured
    // time.
    firstLoadFinish = true;
}

void AdsControl::LoadedStatusFalse() {
    setLabel(isLoadedStatus, "isLoaded false");
    setColour(isLoadedStatus, kYellow);
    loadedStatus = false;
}

// firstLoadFinish is left alone, so the first-load clock keeps running through failed tries and
// its figure includes them.
void AdsControl::LoadedFailed() {
    setLabel(isLoadedStatus, "isLoaded failed");
    setColour(isLoadedStatus, kRed);
}

void AdsControl::CacheAfterAds(int yes) {
    cacheAfterCloseAds = yes != 0;
    engine().log().info(std::string("AdsControl: cache after close ") + (cacheAfterCloseAds ? "True" : "False"));
}

void AdsControl::update() {
    const float dt = engine().deltaTime();
    // Runs whether or not the timer does, so pressing Stop during the first load doesn't cut the
    // measurement short.
    if (firstLoadStart && !firstLoadFinish) firstLoadTime += dt;

    patternInto(number_, firstLoadTime, 1);
    text_ = "First load time  \n";
    text_ += number_;
    setLabel(FirstLoadTime, text_);
    char buf[32];
    // Unlike patternInto(), %g prints a zero, so a stopped panel shows a period of "0" while the
    // time to the next attempt is blank.
    std::snprintf(buf, sizeof buf, "%g", double(timeOut));
    text_ = "  requets period  ";
    text_ += buf;
    setLabel(RequestPeriod, text_);
    text_ = "Request attempt: ";
    text_ += start_ ? "True" : "False";
    setLabel(LoadStatus, text_);
    patternInto(number_, adTimeOut, 0);
    text_ = "Time to next attempt ";
    text_ += number_;
    setLabel(TimeStatus, text_);

    // The labels are written above this return so that they stay current while the timer is
    // stopped.
    if (!start_) return;
    adTimeOut -= dt;
    if (adTimeOut > 0) return;
    sv::InterstitialAds& ads = engine().ads();
    // One attempt does one thing, so an advertisement requested here is shown at the next attempt
    // at the earliest. With a period of 30, one requested at 30 seconds and loaded in time is
    // shown at 60.
    if (ads.isLoaded()) {
        engine().log().info("AdsControl: showing the loaded advertisement");
        ads.show();
    } else {
        engine().log().info("AdsControl: nothing loaded, requesting an advertisement");
        ads.request();
    }
    // Restarts from the full period instead of adding to the remainder, so one long frame causes a
    // single attempt, not several in a row.
    adTimeOut = timeOut;
}

/*
 * Counts down frame time once an interstitial ad has reported ready and, whenever the count runs
 * out, requests an ad if none is loaded. start() tags the object, keeps it across scene loads,
 * subscribes to the Ready event and moves on to scene 1. The event's handler sets start_, without
 * which update() returns at once. SwitchTimeOut() then refills adTimeOut for the next round.
 */
#include "services/ad_request_timer.h"

#include <vector>

#include "platform/services/ads.h"

const sv::ClassInfo& AdRequestTimer::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("AdRequestTimer", &sv::Behaviour::describe())
                                          .field("start", &AdRequestTimer::start_)
                                          .field("timeOutMin", &AdRequestTimer::timeOutMin)
                                          .field("timeOutMax", &AdRequestTimer::timeOutMax)
                                          .field("adTimeOut", &AdRequestTimer::adTimeOut)
                                          .field("counter", &AdRequestTimer::counter)
                                          .op("SwitchTimeOut", &AdRequestTimer::SwitchTimeOut)
                                          .op("loadL", &AdRequestTimer::loadL);
    return info;
}
SV_BEHAVIOUR(AdRequestTimer)

void AdRequestTimer::start() {
    sv::Engine& e = engine();
    sv::GameObject& self = gameObject();
    self.setTag(kTag);
    std::vector<sv::GameObject*> timers;
    e.findAllWithTag(kTag, timers);
    if (timers.size() >= 2) destroy(self);
    e.keepAcrossLoads(self);
    e.ads().initialize();
    // The handler captures this, so it must not outlive the object. It is registered under the
    // object's own reference, the same key onDestroy() uses to remove it.
    e.ads().on(sv::InterstitialAds::Event::Ready, sv::ObjectRef(&self), [this] { loadL(); });
    e.loadScene(1);
}

void AdRequestTimer::loadL() { start_ = true; }

void AdRequestTimer::SwitchTimeOut() {
    counter += 1;
    if (counter > 0) {
        adTimeOut = timeOutMax;
        counter = 0;
    } else {
        adTimeOut = timeOutMin;
    }
}

void AdRequestTimer::update() {
    if (!start_) return;
    adTimeOut -= engine().deltaTime();
    if (adTimeOut > 0) return;
    sv::InterstitialAds& ads = engine().ads();
    if (ads.isLoaded()) {
        engine().log().info("AdRequestTimer: an advertisement is loaded");
    } else {
        engine().log().info("AdRequestTimer: no advertisement loaded, requesting one");
        ads.request();
    }
    SwitchTimeOut();
}

void AdRequestTimer::onDestroy() { engine().ads().removeHandlers(sv::ObjectRef(&gameObject())); }

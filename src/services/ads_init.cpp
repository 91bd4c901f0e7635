/*
 * Starts the SDK and a coroutine that ends in the scene change, whether or not an advertisement
 * was shown.
 */
#include "services/ads_init.h"

#include "platform/services/ads.h"

const sv::ClassInfo& AdsInit::describe() {
    static const sv::ClassInfo info("AdsInit", &sv::Behaviour::describe());
    return info;
}
SV_BEHAVIOUR(AdsInit)

void AdsInit::start() {
    engine().ads().initialize();
    engine().setTimeScale(1);
    startRoutine(waitThenMoveOn());
}

sv::Task AdsInit::waitThenMoveOn() {
    co_await sv::waitSeconds{3};
    sv::InterstitialAds& ads = engine().ads();
    // Checked once; an advertisement that loads later is not shown here.
    if (ads.isLoaded()) ads.show();
    engine().loadScene(1);
}

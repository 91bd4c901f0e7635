/*
 * Checks the SDK at the moment of the press and requests nothing, so the advertisement must have
 * been loaded elsewhere.
 */
#include "services/ads_show.h"

#include "platform/services/ads.h"

const sv::ClassInfo& AdsShow::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("AdsShow", &sv::Behaviour::describe()).op("ShowAd", &AdsShow::ShowAd);
    return info;
}
SV_BEHAVIOUR(AdsShow)

void AdsShow::ShowAd() {
    sv::InterstitialAds& ads = engine().ads();
    if (ads.isLoaded()) ads.show();
}

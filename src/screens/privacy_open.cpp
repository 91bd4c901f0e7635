/*
 * Opens the privacy page by passing the registered privacyPolicyURL field to openLinkForPlayer
 * whenever a button runs the "PrivacyOpen.OpenPP" operation.
 */
#include "screens/privacy_open.h"

#include "screens/link_notice.h"

const sv::ClassInfo& PrivacyOpen::describe() {
    static const sv::ClassInfo info = sv::ClassInfo("PrivacyOpen", &sv::Behaviour::describe())
                                          .field("privacyPolicyURL", &PrivacyOpen::privacyPolicyURL)
                                          .op("OpenPP", &PrivacyOpen::OpenPP);
    return info;
}
SV_BEHAVIOUR(PrivacyOpen)

void PrivacyOpen::OpenPP() { openLinkForPlayer(engine(), privacyPolicyURL); }

#pragma once
// A button's way to the privacy policy: it opens the policy page with the
// platform, wherever a screen wants the link.
#include <string>

#include "platform/core/engine.h"

class PrivacyOpen : public sv::BehaviourOf<PrivacyOpen> {
public:
    std::string privacyPolicyURL = "https://stormvane.example.org/privacy";  // the policy page

    void OpenPP();  // opens the policy page
    static const sv::ClassInfo& describe();
};

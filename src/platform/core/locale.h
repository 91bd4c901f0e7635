#pragma once
// The languages the player's system prefers, most preferred first, as locale
// names ("pt_BR", "es-MX", "fr"). On the desktop they come from the system's
// locale settings, in the browser from the browser's language list.
#include <string>
#include <vector>

namespace sv {

// The system's preferred locales; empty when the system says nothing.
std::vector<std::string> preferredLocales();

}  // namespace sv

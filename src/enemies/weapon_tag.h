#pragma once
// Which contacts are the player's shots. Every player weapon is tagged
// "weapon_<name>"; enemies treat any tag of at least 8 characters that starts
// with "weapon" as a shot, so "weapon" and "weapon_" alone are not shots.
#include <string_view>

// Whether a contact's tag marks a player's shot.
inline bool isWeaponTag(std::string_view tag) { return tag.size() >= 8 && tag.substr(0, 6) == "weapon"; }

// The beam is stopped on a survived hit instead of being destroyed.
inline constexpr std::string_view kBeamTag = "weapon_kamehameha";

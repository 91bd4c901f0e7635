#pragma once
// Filling a text's named placeholders: "Wait {seconds}s" with {"seconds", "12"}
// reads "Wait 12s". A placeholder with no value given stays as it is written.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace sv {

using Placeholders = std::initializer_list<std::pair<std::string_view, std::string>>;

// The text with each {name} that has a value replaced by it.
std::string fillPlaceholders(std::string_view text, Placeholders values);

}  // namespace sv

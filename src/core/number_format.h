#pragma once
// Numbers as the labels show them. One function serves every label so the
// result panel, the coin counter and the market prices all agree.
//
// Patterns:
//   "D1" (or "D")          plain decimal, at least one digit, "-" for negatives
//   "### ###", "### ### ###" and any other mix of '#' and literal characters:
//                          digits are placed from the right into the '#' places,
//                          leading zeros are not printed (0 prints no digit at
//                          all), literal characters always stay where they
//                          stand, and digits that do not fit go in front of the
//                          first '#'; a negative number gets "-" in front.
//   anything else          plain decimal.
#include <cstdint>
#include <string>
#include <string_view>

// Writes `value` in `pattern` into `out` (its capacity is reused).
void formatNumberInto(std::string& out, int64_t value, std::string_view pattern);
// The same, as a new string.
std::string formatNumber(int64_t value, std::string_view pattern);

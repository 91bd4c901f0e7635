#pragma once
// Numbers from outside (command lines, scripts, tuning texts) read strictly:
// the whole token must be the number, in plain decimal, finite and in range.
// "12abc", "0x10", "1e30" for a count, "nan" and "" are refused instead of
// being read as something the writer did not mean.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace sv {

// A whole decimal integer token within lo..hi.
inline bool parseWholeInt(std::string_view s, int64_t lo, int64_t hi, int64_t& out) {
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A whole finite decimal number token within lo..hi (no hex, no "inf" or "nan").
inline bool parseFiniteNumber(std::string_view s, double lo, double hi, double& out) {
    double v = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 16000
    // The browser build's standard library reads no floating-point text with
    // from_chars: strtod reads it, on the same plain decimal characters only.
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
    const std::string text(s);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || text[0] == '+' || !std::isfinite(v) || v < lo || v > hi) return false;
#else
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi)
        return false;
#endif
    out = v;
    return true;
}

}  // namespace sv

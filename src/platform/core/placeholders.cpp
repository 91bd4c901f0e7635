/*
 * Copies the text left to right in one pass, so braces inside an inserted value are not expanded
 * again.
 */
#include "platform/core/placeholders.h"

#include <algorithm>

namespace sv {

std::string fillPlaceholders(std::string_view text, Placeholders values) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            const size_t end = text.find('}', i + 1);
            if (end != std::string_view::npos) {
                const std::string_view name = text.substr(i + 1, end - i - 1);
                auto v = std::find_if(values.begin(), values.end(), [&](const auto& p) { return p.first == name; });
                if (v != values.end()) {
                    out += v->second;
                    i = end + 1;
                    continue;
                }
            }
        }
        // An unknown or unclosed brace is copied alone and the scan resumes right after it, so
        // "{a{x}" still fills {x}.
        out += text[i++];
    }
    return out;
}

}  // namespace sv

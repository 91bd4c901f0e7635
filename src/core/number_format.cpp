#include "core/number_format.h"

#include <algorithm>
#include <charconv>

namespace {

// Decimal digits of a non-negative magnitude into buf; returns the count.
int digitsOf(uint64_t mag, char* buf) {
    auto r = std::to_chars(buf, buf + 24, mag);
    return int(r.ptr - buf);
}

bool isPlainDecimal(std::string_view p) {
    if (p.empty()) return false;
    if (p[0] != 'D' && p[0] != 'd') return false;
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

}  // namespace

void formatNumberInto(std::string& out, int64_t value, std::string_view pattern) {
    out.clear();
    const bool negative = value < 0;
    // Magnitude without overflow for the most negative value.
    const uint64_t mag = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    char digits[24];
    const size_t hashes = std::count(pattern.begin(), pattern.end(), '#');

    if (hashes == 0 || isPlainDecimal(pattern)) {
        // "D1" and anything that is not a digit-place pattern: plain decimal.
        int n = digitsOf(mag, digits);
        if (negative) out.push_back('-');
        out.append(digits, size_t(n));
        return;
    }

    // A zero has no significant digit, so a '#'-only pattern prints none.
    int n = mag == 0 ? 0 : digitsOf(mag, digits);
    // Fill from the right: each '#' takes the next digit from the right (or
    // nothing), literals stay; the leftmost '#' also takes what is left over.
    char buf[64];
    int len = 0;
    int next = n - 1;  // index of the next digit to place, from the right
    size_t seen = 0;
    for (size_t i = pattern.size(); i-- > 0;) {
        char c = pattern[i];
        if (c == '#') {
            ++seen;
            if (seen == hashes) {
                while (next >= 0 && len < int(sizeof buf)) buf[len++] = digits[next--];
            } else if (next >= 0 && len < int(sizeof buf)) {
                buf[len++] = digits[next--];
            }
        } else if (len < int(sizeof buf)) {
            buf[len++] = c;
        }
    }
    if (negative) out.push_back('-');
    for (int i = len - 1; i >= 0; --i) out.push_back(buf[i]);
}

std::string formatNumber(int64_t value, std::string_view pattern) {
    std::string out;
    formatNumberInto(out, value, pattern);
    return out;
}

#pragma once
// Saturating integer arithmetic for the player's totals (coins, experience,
// stages, levels). A total at the 32-bit limit stays at the limit instead of
// wrapping to a large negative number, so no amount of play can turn a fortune
// into a debt or trip the undefined behaviour of a signed overflow.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace sat {

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// A wide value brought into the 32-bit range.
constexpr int32_t narrow(int64_t v) { return static_cast<int32_t>(std::clamp(v, kMin, kMax)); }
// a + b, a - b and a * b, held at the 32-bit limits.
constexpr int32_t add(int32_t a, int32_t b) { return narrow(int64_t(a) + b); }
constexpr int32_t sub(int32_t a, int32_t b) { return narrow(int64_t(a) - b); }
constexpr int32_t mul(int32_t a, int32_t b) { return narrow(int64_t(a) * b); }

// A coin total plus `amount` (a reward, a price taken as negative), held inside
// [0, the 32-bit maximum]: a negative stored total counts as 0, so no spend or
// hand-edited store leaves a debt. `held` (when given) says whether it had to be held.
constexpr int32_t addCoins(int32_t total, int64_t amount, bool* held = nullptr) {
    const int64_t base = std::clamp<int64_t>(total, 0, kMax);
    const int64_t sum = base + std::clamp<int64_t>(amount, -2 * kMax, 2 * kMax);
    if (held) *held = sum < 0 || sum > kMax;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMax));
}

}  // namespace sat

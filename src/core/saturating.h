#pragma once
// Integer arithmetic that stops at the ends of a range instead of wrapping.
// Stored counters (coins, experience, counts) are 32-bit; a sum that would
// leave the range is held at its edge, so a huge reward or a hand-edited
// store can never turn a fortune into a debt.
#include <cstdint>
#include <limits>

namespace sat {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// `v` held inside [lo, hi].
constexpr int64_t clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// `v` held inside the 32-bit range.
constexpr int32_t toInt32(int64_t v) { return int32_t(clamp(v, kInt32Min, kInt32Max)); }

// a + b held inside the 32-bit range; `held` (when given) says whether it had to be.
constexpr int32_t add(int32_t a, int64_t b, bool* held = nullptr) {
    // b is at most 63 bits; first hold it so the 64-bit sum cannot overflow either.
    int64_t sum = int64_t(a) + clamp(b, 2 * kInt32Min, 2 * kInt32Max);
    if (held) *held = sum < kInt32Min || sum > kInt32Max;
    return toInt32(sum);
}

// A coin total plus `amount`, held inside [0, the 32-bit maximum]; `held` says whether it had to be.
constexpr int32_t addCoins(int32_t total, int64_t amount, bool* held = nullptr) {
    int64_t base = clamp(total, 0, kInt32Max);
    int64_t sum = base + clamp(amount, -2 * kInt32Max, 2 * kInt32Max);
    if (held) *held = sum < 0 || sum > kInt32Max;
    return int32_t(clamp(sum, 0, kInt32Max));
}

}  // namespace sat

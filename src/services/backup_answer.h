#pragma once
// What a restore answer may put into the progress store. The backup server is
// outside the game's control, so its answer is read strictly: it must be a
// JSON object, and every value it carries must be one the game could have
// stored itself (32-bit, no negative coins, transformation levels 0 to 22),
// and all four must be there as whole numbers: an answer that lacks one is
// refused, never read as zeros that would replace the player's progress.
#include <cstdint>
#include <string>

struct RestoredProgress {
    int32_t totalCoin = 0;   // "total_coin"
    int32_t level0 = 0;      // "supersaiyanlevel"
    int32_t level1 = 0;      // "supersaiyanlevel_1"
    int32_t doubleCoin = 0;  // "is_double_coin"
};

// The highest transformation level the store keeps for a fighter.
constexpr int32_t kMaxStoredLevel = 22;

// Reads an answer; false with the player's error text in `error` when it is refused.
bool readRestoreAnswer(const std::string& body, RestoredProgress& out, std::string& error);

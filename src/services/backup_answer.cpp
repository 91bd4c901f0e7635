/*
 * Reads the answer in two passes, so that text which is no backup and a backup with unacceptable
 * numbers give the player different messages. `out` is written only after all four values pass, so
 * a refusal leaves the caller's progress untouched.
 */
#include "services/backup_answer.h"

#include <nlohmann/json.hpp>

#include "core/config.h"

namespace {

// One member: it must be there, a whole number within [lo, hi].
bool member(const nlohmann::json& obj, const char* name, int64_t lo, int64_t hi, int32_t& out) {
    out = 0;
    auto it = obj.find(name);
    if (it == obj.end() || !it->is_number() || it->is_number_float()) return false;
    int64_t v = 0;
    if (it->is_number_unsigned()) {
        uint64_t u = it->get<uint64_t>();
        // Tested before the cast: the largest unsigned value would become -1, which the range of
        // "is_double_coin" accepts.
        if (u > uint64_t(INT32_MAX)) return false;
        v = int64_t(u);
    } else {
        v = it->get<int64_t>();
    }
    if (v < lo || v > hi) return false;
    out = int32_t(v);
    return true;
}

}  // namespace

bool readRestoreAnswer(const std::string& body, RestoredProgress& out, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        error = Config::tr("account.refused_not_backup");
        return false;
    }
    // Any number passes here; 1.5 is refused later by member(), with the message about numbers.
    for (const char* name : {"total_coin", "supersaiyanlevel", "supersaiyanlevel_1", "is_double_coin"}) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number()) {
            error = Config::tr("account.refused_not_backup");
            return false;
        }
    }
    RestoredProgress p;
    bool ok = member(j, "total_coin", 0, INT32_MAX, p.totalCoin) &&
              member(j, "supersaiyanlevel", 0, kMaxStoredLevel, p.level0) &&
              member(j, "supersaiyanlevel_1", 0, kMaxStoredLevel, p.level1) &&
              member(j, "is_double_coin", INT32_MIN, INT32_MAX, p.doubleCoin);
    if (!ok) {
        error = Config::tr("account.refused_numbers");
        return false;
    }
    out = p;
    return true;
}

/*
 * Keeps the game's shared state: process-wide fields, and progress read and written through a
 * preference store. bind() points the class at an engine and its store, and the first bind also
 * loads the links and the text tables. After that the getters and setters pass through a few small
 * helpers that cope with an unbound store. Bounded values are held to their range when read, not
 * when written. Some fields, such as maxSuperSaiyanLevel and isDoubleCoin, are copies of stored
 * values that the setup calls refresh for a run.
 */
#include "core/config.h"

#include <map>
#include <nlohmann/json.hpp>

#include "core/player_settings.h"
#include "core/saturate.h"
#include "match/stage_stars.h"
#include "platform/core/engine.h"
#include "platform/store/data_file.h"
#include "platform/store/prefs.h"

int Config::gameStatus = Config::kTitle;
// Ordered bottom to top, and describe() declares exactly three entries, so code may index lanes 0
// to 2.
std::vector<float> Config::heroLinesY = {-2.9f, 0.0f, 2.9f};
float Config::heroStartX = 0;
float Config::heroMovingSpeed = 0.2f;
sv::Vec3 Config::vBottomLeft, Config::vTopLeft, Config::vTopRight, Config::vBottomRight;
std::string Config::rateiOSURL, Config::rateAndroidURL, Config::rateWebURL;
std::string Config::facebookShareURL, Config::facebookPageURL, Config::facebookGroupURL;
std::string Config::googlePlusURL, Config::googlePlusShareURL;
std::string Config::pebblewingiOSURL, Config::pebblewingAndroidURL, Config::pebblewingWebURL;
std::string Config::gridmothiOSURL, Config::gridmothAndroidURL, Config::gridmothWebURL;
float Config::enemyMinSpeed = 0.1f;
float Config::enemyMaxSpeed = 0.3f;
float Config::enemySpeedExtra = 0;
bool Config::isDoubleCoin = false;
float Config::platformRate = 1;
float Config::iOSRate = 1.7f;
std::vector<int> Config::lateRosterRows;
int Config::maxSuperSaiyanLevel = 0;
bool Config::isMagnet = false;
std::string Config::fromSceneToFree = "title";
int Config::characterFromStageIndex = 100;
bool Config::isTutorial = false;
int Config::autoPlay = 0;
double Config::watchReadyAt = 0;

// Both stay null until bind() runs, so every use in this file tests them or runs after bind has
// set them.
sv::PrefsStore* Config::prefs = nullptr;
sv::Engine* Config::engine = nullptr;

namespace {
// Counts for the whole process, not per engine: binding a second engine does not load the links or
// texts again.
bool linksLoaded = false;

// Without a bound store (a class used before any scene) reads give the
// defaults and writes go nowhere, so nothing can crash on an early call.
int readInt(const std::string& key, int def) { return Config::prefs ? Config::prefs->getInt(key, def) : def; }
void writeInt(const std::string& key, int v) {
    if (Config::prefs) Config::prefs->setInt(key, v);
}

// The stored value held to lo..hi. A value outside (an edited or damaged file)
// is logged once per key and value, not on every read, and is left on disk as
// it is: the next write of the key replaces it.
// The out-of-range values already reported, per key, for the bound engine.
std::map<std::string, int> reportedOutOfRange;

// An unset key returns def through the same range test. For "current_stage", held to 0..44, a
// stored 99 reads as 44 and a stored -3 as 0.
int readClamped(const std::string& key, int def, int lo, int hi) {
    auto& reported = reportedOutOfRange;
    int v = readInt(key, def);
    if (v >= lo && v <= hi) return v;
    int held = v < lo ? lo : hi;
    // try_emplace leaves an existing entry alone, so it->second is the last value reported.
    // Reading 99 twice logs once; a change to 120 logs again, and so does a return to 99, because
    // only the latest value is remembered per key.
    auto [it, fresh] = reported.try_emplace(key, v);
    if ((fresh || it->second != v) && Config::engine) {
        it->second = v;
        Config::engine->log().error("Stored " + key + " " + std::to_string(v) + " is outside " + std::to_string(lo) +
                                    ".." + std::to_string(hi) + "; read as " + std::to_string(held));
    }
    return held;
}
}  // namespace

const sv::ClassInfo& Config::describe() {
    // Each range() or count() belongs to the global written just before it, so a new global must
    // not be slipped between the two. The range of lateRosterRows starts at -1 because that value
    // ends a row.
    static const sv::ClassInfo info = sv::ClassInfo("Config", nullptr)
                                          .global("gameStatus", &Config::gameStatus)
                                          .range(0, 3)
                                          .global("heroLinesY", &Config::heroLinesY)
                                          .range(-100, 100)
                                          .count(3, 3)
                                          .global("heroStartX", &Config::heroStartX)
                                          .global("heroMovingSpeed", &Config::heroMovingSpeed)
                                          .range(0, 10)
                                          .global("vBottomLeft", &Config::vBottomLeft)
                                          .global("vTopLeft", &Config::vTopLeft)
                                          .global("vTopRight", &Config::vTopRight)
                                          .global("vBottomRight", &Config::vBottomRight)
                                          .global("rateiOSURL", &Config::rateiOSURL)
                                          .global("rateAndroidURL", &Config::rateAndroidURL)
                                          .global("rateWebURL", &Config::rateWebURL)
                                          .global("facebookShareURL", &Config::facebookShareURL)
                                          .global("facebookPageURL", &Config::facebookPageURL)
                                          .global("facebookGroupURL", &Config::facebookGroupURL)
                                          .global("googlePlusURL", &Config::googlePlusURL)
                                          .global("googlePlusShareURL", &Config::googlePlusShareURL)
                                          .global("pebblewingiOSURL", &Config::pebblewingiOSURL)
                                          .global("pebblewingAndroidURL", &Config::pebblewingAndroidURL)
                                          .global("pebblewingWebURL", &Config::pebblewingWebURL)
                                          .global("gridmothiOSURL", &Config::gridmothiOSURL)
                                          .global("gridmothAndroidURL", &Config::gridmothAndroidURL)
                                          .global("gridmothWebURL", &Config::gridmothWebURL)
                                          .global("enemyMinSpeed", &Config::enemyMinSpeed)
                                          .range(0, 10)
                                          .global("enemyMaxSpeed", &Config::enemyMaxSpeed)
                                          .range(0, 10)
                                          .global("enemySpeedExtra", &Config::enemySpeedExtra)
                                          .range(-10, 10)
                                          .global("isDoubleCoin", &Config::isDoubleCoin)
                                          .global("platformRate", &Config::platformRate)
                                          .range(0, 10)
                                          .global("iOSRate", &Config::iOSRate)
                                          .range(0, 10)
                                          .global("maxSuperSaiyanLevel", &Config::maxSuperSaiyanLevel)
                                          .range(0, Config::kMaxStoredLevel)
                                          .global("isMagnet", &Config::isMagnet)
                                          .global("fromSceneToFree", &Config::fromSceneToFree)
                                          .global("characterFromStageIndex", &Config::characterFromStageIndex)
                                          .range(0, 100)
                                          .global("isTutorial", &Config::isTutorial)
                                          .global("autoPlay", &Config::autoPlay)
                                          .global("lateRosterRows", &Config::lateRosterRows)
                                          .range(-1, 14);
    return info;
}
SV_BEHAVIOUR(Config)

void Config::resetRunState() {
    // Touches only fields, never the store. After it, setupSuperSaiyanLevel and setupDoubleCoin
    // have to run again for the stored level cap and double-coin reward to take effect. autoPlay,
    // fromSceneToFree and characterFromStageIndex keep their values.
    gameStatus = kTitle;
    platformRate = 1;
    maxSuperSaiyanLevel = 0;
    isTutorial = false;
    isDoubleCoin = false;
    isMagnet = false;
    vBottomLeft = vTopLeft = vTopRight = vBottomRight = {};
}

void Config::bind(sv::Engine& e) {
    // Must be compared before engine is reassigned below. Binding the same engine again keeps the
    // list of reported values, so its log does not repeat them.
    if (engine != &e) {
        reportedOutOfRange.clear();
        watchReadyAt = 0;  // another engine's clock
    }
    // Set before the rest, since loadLinks reports its failures through engine.
    engine = &e;
    prefs = &e.prefs();
    PlayerSettings::applyVolumes(e);
    // Installed on every bind, as each engine needs its own hooks. The lambdas capture nothing and
    // look into the static texts only when called, so they can be set before openTexts fills the
    // tables.
    e.setTextSource([](std::string_view key) { return texts.find(key); });
    e.saveNotice().setWording([](sv::PrefsStore::Unsaved why) {
        return tr("save.unsaved", {{"reason", unsavedReason(why)}});
    });
    if (!linksLoaded) {
        // Raised before the load, so a failed read is logged once and not tried again on the next
        // bind.
        linksLoaded = true;
        loadLinks(e.dataFile("links.json"));
        openTexts(e);
    }
}

std::string Config::unsavedReason(sv::PrefsStore::Unsaved why) {
    using U = sv::PrefsStore::Unsaved;
    // The cases without a wording of their own break out to the general text, so every value
    // yields a message.
    switch (why) {
        case U::DiskFull:
            return tr("save.reason.full");
        case U::ReadOnly:
            return tr("save.reason.read_only");
        case U::NoAccess:
            return tr("save.reason.no_access");
        case U::Damaged:
            return tr("save.reason.damaged");
        case U::No:
        case U::CannotWrite:
            break;
    }
    return tr("save.reason.cannot_write");
}

// Fails as a whole only when the file cannot be read, parsed or used as an object. A single
// missing or non-text entry is logged and keeps its old value, while the others still load and the
// result is true.
bool Config::loadLinks(const std::string& path) {
    // Returns false so that a failure can be logged and returned in one statement; the loop over
    // the entries ignores that result.
    auto complain = [&](const std::string& why) {
        if (engine) engine->log().error("Link settings not read from " + path + ": " + why);
        return false;
    };
    // A link file is a few hundred bytes of flat texts.
    constexpr size_t kMaxBytes = 64 * 1024;
    constexpr int kMaxDepth = 4;
    std::string text, why;
    sv::FileRead r = sv::readRegularFile(path, kMaxBytes, text, why);
    if (r == sv::FileRead::Missing) return complain("missing");
    nlohmann::json j;
    // The parse runs only after a successful read, and whichever step fails supplies the reason in
    // why.
    if (r != sv::FileRead::Ok || !sv::parseJsonText(text, kMaxDepth, j, why)) return complain(why);
    if (!j.is_object()) return complain("not a JSON object");
    struct Entry {
        const char* key;
        std::string* field;
    };
    // Pairs each JSON key with the field it fills. A new link needs a line here as well as its
    // field and its global in describe().
    const Entry entries[] = {
        {"rateiOSURL", &rateiOSURL},
        {"rateAndroidURL", &rateAndroidURL},
        {"rateWebURL", &rateWebURL},
        {"facebookShareURL", &facebookShareURL},
        {"facebookPageURL", &facebookPageURL},
        {"facebookGroupURL", &facebookGroupURL},
        {"googlePlusURL", &googlePlusURL},
        {"googlePlusShareURL", &googlePlusShareURL},
        {"pebblewingiOSURL", &pebblewingiOSURL},
        {"pebblewingAndroidURL", &pebblewingAndroidURL},
        {"pebblewingWebURL", &pebblewingWebURL},
        {"gridmothiOSURL", &gridmothiOSURL},
        {"gridmothAndroidURL", &gridmothAndroidURL},
        {"gridmothWebURL", &gridmothWebURL},
    };
    for (const Entry& en : entries) {
        auto it = j.find(en.key);
        // The type is tested before get_ref, which throws when the value is not a string.
        if (it != j.end() && it->is_string() && it->get_ref<const std::string&>().size() <= kMaxBytes)
            *en.field = it->get<std::string>();
        else
            complain(std::string("no text for ") + en.key);
    }
    return true;
}

// --- Stages ---------------------------------------------------------------------

int Config::getCurrentStage() { return readClamped("current_stage", 0, 0, kMaxStageIndex); }

void Config::setCurrentStage(int stageIndex) {
    if (stageIndex > kMaxStageIndex) return;
    // Read before anything is written, to compare with the new index. With a highest stage of 8,
    // choosing 5 leaves the 8, and choosing 9 raises it to 9.
    int maxStage = getMaxStage();
    writeInt("current_stage", stageIndex);
    if (stageIndex > maxStage) writeInt("current_stage_max", stageIndex);
}

int Config::getMaxStage() { return readClamped("current_stage_max", 0, 0, kMaxStageIndex); }

void Config::setCurrentStageBack() {
    int stage = getCurrentStage();
    // Stage 7 becomes 5, while 0 and 1 both become 0. The highest stage reached is not lowered,
    // since setCurrentStage only ever raises it.
    setCurrentStage(stage < 2 ? 0 : stage - 2);
}

// --- Stars ---------------------------------------------------------------------------

int Config::getStageStars(int stageIndex) {
    // Indexes outside the stage list answer 0 without a store read, so callers need not check
    // first.
    if (stageIndex < 0 || stageIndex > kMaxStageIndex) return 0;
    return readClamped(stars::key(stageIndex), 0, 0, stars::kPerStage);
}

bool Config::recordStageStars(int stageIndex, int count) {
    if (stageIndex < 0 || stageIndex > kMaxStageIndex) return false;
    // Capped before the comparison, so a count of 5 against a stored 3 becomes 3 and is no new
    // best.
    if (count > stars::kPerStage) count = stars::kPerStage;
    // Written only when it beats the best: a best is never lowered and a repeat writes nothing.
    if (count <= getStageStars(stageIndex)) return false;
    writeInt(stars::key(stageIndex), count);
    return true;
}

int Config::getTotalStars() {
    int total = 0;
    // The bound is inclusive: 45 stages of up to 3 stars give at most 135. Every call reads the
    // store once per stage, so keep the result where it is needed often.
    for (int i = 0; i <= kMaxStageIndex; ++i) total += getStageStars(i);
    return total;
}

// --- Fighters ---------------------------------------------------------------------

void Config::setCharacterIndex(int cIndex) { writeInt("character_index", cIndex); }

// The tutorial only hides the stored choice; once isTutorial is false again, the saved fighter is
// back.
int Config::getCharacterIndex() { return isTutorial ? 0 : readClamped("character_index", 0, 0, kMaxCharacterIndex); }

void Config::unlockCharacter(int cIndex) {
    // Nothing is stored for fighter 0, because isCharacterUnlocked answers for it without looking.
    if (cIndex == 0) return;
    writeInt("unlocked_index_" + std::to_string(cIndex), 1);
}

bool Config::isCharacterUnlocked(int cIndex) {
    if (cIndex == 0) return true;
    return readInt("unlocked_index_" + std::to_string(cIndex), 0) > 0;
}

// --- Transformation levels -----------------------------------------------------------

std::string Config::superSaiyanLevelKey(int cIndex) {
    // Fighter 0 uses the key without a suffix and fighter 2 uses "supersaiyanlevel_2". Changing
    // either form would cut players off from their stored levels.
    return cIndex == 0 ? std::string("supersaiyanlevel") : "supersaiyanlevel_" + std::to_string(cIndex);
}

// Goes through getCharacterIndex, so isTutorial and the chosen fighter must be settled first; a
// tutorial run takes fighter 0's level.
void Config::setupSuperSaiyanLevel() { maxSuperSaiyanLevel = getSuperSaiyanLevelByIndex(getCharacterIndex()); }

int Config::getSuperSaiyanLevelByIndex(int cIndex) {
    // The default and the lower bound differ on purpose: an unset key reads as 1, but a stored 0
    // is valid and stays 0.
    return readClamped(superSaiyanLevelKey(cIndex), 1, 0, kMaxStoredLevel);
}

int Config::getMaxSuperSaiyanLevelByIndex(int cIndex) { return getSuperSaiyanLevelByIndex(cIndex); }

void Config::setMaxSuperSaiyanLevel(int level, int cIndex) {
    // Field and store change together, so getMaxSuperSaiyanLevel can answer from memory during the
    // run.
    maxSuperSaiyanLevel = level;
    writeInt(superSaiyanLevelKey(cIndex), level);
}

int Config::getMaxSuperSaiyanLevel() { return maxSuperSaiyanLevel; }

// --- Coins and experience ----------------------------------------------------------------

int Config::getTotalCoin() { return readInt("total_coin", 0); }
// A coin total stays between 0 and the 32-bit limit, whatever is added.
void Config::addCoin(int val) { writeInt("total_coin", sat::addCoins(getTotalCoin(), val)); }
int Config::getExp() { return readInt("exp_total", 0); }
void Config::setExp(int num) { writeInt("exp_total", num); }
// Reads, adds and stores in one go; with 2147483000 stored, adding 1000 holds at 2147483647
// instead of wrapping to a negative total.
void Config::addExp(int num) { setExp(sat::add(getExp(), num)); }

// --- Flags ----------------------------------------------------------------------------------

int Config::numOfPlay() { return readInt("NoOfPlay", 0); }
// The overload with an argument replaces the stored count; it does not add to it, so a caller that
// counts plays passes the old value plus one.
void Config::numOfPlay(int value) { writeInt("NoOfPlay", value); }
bool Config::isPlayedTutorial() { return readInt("played_tutorial", 0) != 0; }
void Config::setPlayedTutorial() { writeInt("played_tutorial", 1); }

void Config::setDoubleCoin(bool val) {
    isDoubleCoin = val;
    writeInt("is_double_coin", val ? 1 : 0);
}

// Brings back the reward that setDoubleCoin stored, for instance after resetRunState has cleared
// the field.
void Config::setupDoubleCoin() { isDoubleCoin = readInt("is_double_coin", 0) != 0; }

// --- Platform and scenes -----------------------------------------------------------------------

bool Config::isIOS() { return engine && engine->platform() == sv::Platform::IPhone; }
bool Config::isAndroid() { return engine && engine->platform() == sv::Platform::Android; }

// Changes only the engine's clock rate. The game status is separate, so a pause that should show
// in isPauseGame needs setPauseGame as well.
void Config::pauseTimeScale() {
    if (engine) engine->setTimeScale(0);
}

void Config::resetTimeScale() {
    if (engine) engine->setTimeScale(1);
}

void Config::LoadLevel(const std::string& levelString) {
    if (engine) engine->loadSceneWithScreen(levelString);
}

std::string Config::getSoundSetting(const std::string& key) {
    // The "empty" fallback matches the one in SoundManager::initSound, and isSettingOn reads it as
    // on.
    return prefs ? prefs->getString(key, "empty") : std::string("empty");
}

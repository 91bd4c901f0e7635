#pragma once
// The game's one place for shared state: the player's progress (read and
// written through the preference store under fixed keys), the process-wide
// globals the match shares (game status, screen corners, lanes, movement
// tunables, run flags) and the outside link settings. Everything is class-wide
// and lives for the whole process, across scene loads; there are no instances.
// The store is reached through `prefs`, which `bind` points at an engine's
// store; the link settings come from the data file "links.json" on first bind.
#include <string>
#include <vector>

#include "core/texts.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/store/prefs.h"

namespace sv {
class Engine;
class PrefsStore;
}  // namespace sv

class Config {
public:
    // Game status values.
    static constexpr int kTitle = 0, kPlaying = 1, kEnded = 2, kPaused = 3;
    // The highest stage index the game stores.
    static constexpr int kMaxStageIndex = 44;
    // The highest fighter index and stored transformation level; a stored value
    // outside 0..max (a damaged or edited file) reads as the nearest bound.
    static constexpr int kMaxCharacterIndex = 5;
    static constexpr int kMaxStoredLevel = 22;

    // --- Class-wide fields -------------------------------------------------
    static int gameStatus;                                           // 0 title, 1 playing, 2 ended, 3 paused
    static std::vector<float> heroLinesY;                            // lane heights: bottom, middle, top
    static float heroStartX;                                         // x where the current beam starts
    static float heroMovingSpeed;                                    // backdrop scroll per frame
    static sv::Vec3 vBottomLeft, vTopLeft, vTopRight, vBottomRight;  // screen corners (world)
    static std::string rateiOSURL, rateAndroidURL, rateWebURL;       // store rating pages
    static std::string facebookShareURL, facebookPageURL, facebookGroupURL;
    static std::string googlePlusURL, googlePlusShareURL;
    // The two sister games' store pages: the iOS app page, the Android store app's page, the web page.
    static std::string pebblewingiOSURL, pebblewingAndroidURL, pebblewingWebURL;
    static std::string gridmothiOSURL, gridmothAndroidURL, gridmothWebURL;
    static float enemyMinSpeed, enemyMaxSpeed, enemySpeedExtra;  // flying enemy speeds
    static bool isDoubleCoin;                                    // coins of a run count double
    static float platformRate;                                   // per-frame movement multiplier
    static float iOSRate;                                        // the multiplier on iOS
    // The boss rows of the stages after the thirty fixed ones (tuning data), one after the
    // other, each row ended by -1: row k is stage index 30 + k.
    static std::vector<int> lateRosterRows;
    static int maxSuperSaiyanLevel;      // highest level of this run (the fighter's unlocked cap)
    static bool isMagnet;                // the coin magnet is on
    static std::string fromSceneToFree;  // "title" or "market"
    static int characterFromStageIndex;  // fighter the market opens on; 100 = none
    static bool isTutorial;              // a tutorial run is under way
    static int autoPlay;                 // who flies: 0 the player, kBot the built-in player, kDemo its attract demo,
                                         // kHuman the built-in player with a person's limits
    static constexpr int kBot = 1, kDemo = 2, kHuman = 3;
    // When the free-coin screen's watch button may pay again: the engine's real time in seconds
    // (a steady clock of this process, never the wall clock), kept across visits of the screen.
    static double watchReadyAt;

    // The store and the engine every operation uses (set by `bind`).
    static sv::PrefsStore* prefs;
    static sv::Engine* engine;
    // Points Config at this engine's store and platform; reads the link
    // settings from the data file the first time.
    static void bind(sv::Engine& e);
    // Puts the run's class-wide state (status, movement rate, level cap, tutorial,
    // double coins, magnet, screen corners) back to its initial values, for a
    // process that plays many runs one after another (tests, the balance tool).
    static void resetRunState();
    // Reads the link settings from a JSON file; false (and a log line) when it
    // is missing or malformed, in which case the settings keep their values.
    static bool loadLinks(const std::string& path);

    // --- The player's language ----------------------------------------------
    static Texts texts;  // the string tables (data/lang), opened on the first bind
    // The text of a key in the player's language (English where the language lacks it).
    static const std::string& tr(std::string_view key) { return texts.get(key); }
    // The same with its {name} placeholders filled.
    static std::string tr(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string>> args) {
        return texts.format(key, args);
    }
    // Why the progress is not on the disk, in the player's language ("the disk is full").
    static std::string unsavedReason(sv::PrefsStore::Unsaved why);
    // Opens the tables and chooses the language: the player's choice ("language" in the
    // settings), else the system's preferred locales, else English.
    static void openTexts(sv::Engine& e);
    // The player chooses a language ("" follows the system): kept in the settings at once and in
    // use from the next text read (the screen shown is built again). Returns the code in use.
    static std::string setLanguage(const std::string& code);

    // --- Stages --------------------------------------------------------------
    // The stored stage index ("current_stage", 0 when unset), held to 0..kMaxStageIndex.
    static int getCurrentStage();
    // Stores the stage index and raises the highest reached; an index above kMaxStageIndex is ignored.
    static void setCurrentStage(int stageIndex);
    // The highest stage index reached ("current_stage_max"), held to 0..kMaxStageIndex.
    static int getMaxStage();
    // Steps the stored stage back by two (not below 0).
    static void setCurrentStageBack();

    // --- Stars -----------------------------------------------------------------
    // A stage's best stars ("stage_stars_<index>", 0 when unset, held to 0..3).
    static int getStageStars(int stageIndex);
    // Keeps `count` as the stage's best when it beats the stored one; true when it did.
    static bool recordStageStars(int stageIndex, int count);
    // The best stars of every stage, added up.
    static int getTotalStars();

    // --- Fighters ------------------------------------------------------------
    // The chosen fighter ("character_index", held to 0..kMaxCharacterIndex); always fighter 0 in a tutorial run.
    static void setCharacterIndex(int cIndex);
    static int getCharacterIndex();
    // Fighter unlocks ("unlocked_index_<i>"); fighter 0 is always unlocked.
    static void unlockCharacter(int cIndex);
    static bool isCharacterUnlocked(int cIndex);

    // --- Transformation levels ----------------------------------------------
    static std::string superSaiyanLevelKey(int cIndex);  // "supersaiyanlevel" or "supersaiyanlevel_<i>"
    // Sets this run's level cap from the current fighter's stored level.
    static void setupSuperSaiyanLevel();
    // A fighter's stored level cap (1 when unset, held to 0..kMaxStoredLevel); the two names read the same value.
    static int getSuperSaiyanLevelByIndex(int cIndex);
    static int getMaxSuperSaiyanLevelByIndex(int cIndex);
    // Stores a fighter's level cap and makes it this run's cap.
    static void setMaxSuperSaiyanLevel(int level, int cIndex);
    static int getMaxSuperSaiyanLevel();

    // --- Coins and experience -------------------------------------------------
    // The stored coin total ("total_coin") and experience total ("exp_total");
    // additions hold at the 32-bit limits instead of wrapping.
    static int getTotalCoin();
    static void addCoin(int val);
    static int getExp();
    static void setExp(int num);
    static void addExp(int num);

    // --- Flags ------------------------------------------------------------------
    static int numOfPlay();            // the stored "NoOfPlay"
    static void numOfPlay(int value);  // stores "NoOfPlay"
    // Whether the tutorial was played ("played_tutorial").
    static bool isPlayedTutorial();
    static void setPlayedTutorial();
    // Sets and stores the double-coin reward ("is_double_coin").
    static void setDoubleCoin(bool val);
    // Reads the stored double-coin reward into isDoubleCoin.
    static void setupDoubleCoin();

    // --- Game status -------------------------------------------------------------
    // Set and test the game status.
    static void setStartGame() { gameStatus = kPlaying; }
    static void setPauseGame() { gameStatus = kPaused; }
    static void setEndGame() { gameStatus = kEnded; }
    static void setTitleGame() { gameStatus = kTitle; }
    static int getGameStatus() { return gameStatus; }
    static bool isPlayingGame() { return gameStatus == kPlaying; }
    static bool isPauseGame() { return gameStatus == kPaused; }
    static bool isEndGame() { return gameStatus == kEnded; }
    static bool isTitleGame() { return gameStatus == kTitle; }

    // --- Platform and scenes ---------------------------------------------------------
    // The bound engine's platform (false without an engine).
    static bool isIOS();
    static bool isAndroid();
    // Game speed 0, or back to 1.
    static void pauseTimeScale();
    static void resetTimeScale();
    // Loads a scene by name behind the loading screen.
    static void LoadLevel(const std::string& levelString);

    // --- Sound settings ("sound_on", "music_on": "on", "off", or "empty" when unset) ---
    // The stored setting of a key ("empty" without a store).
    static std::string getSoundSetting(const std::string& key);
    // An unset setting counts as on.
    static bool isSettingOn(const std::string& value) { return value == "on" || value == "empty"; }

    // The class-wide fields, for the state dump and the tuning file.
    static const sv::ClassInfo& describe();
};

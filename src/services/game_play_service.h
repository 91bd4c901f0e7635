#pragma once
// The leaderboard and achievements of the platform game service.
//
// MyGamePlayService holds the game's rules (which stage earns which
// achievement, sending each achievement only until it was accepted once) and
// talks to the service through a small provider interface, so the real
// platform service can be plugged in later without touching the callers. Until
// then the local provider is used: it counts the player as signed in, accepts
// every report, and writes each one to the debug log and to the automation
// events ("service" list of the dump).
#include <cstdint>
#include <functional>
#include <string>

namespace sv {
class Engine;
}

// The service identifiers of this game.
struct GPGSIDs {
    static constexpr const char* achievement_first_level_completed = "stormvane_first_stage_won";
    static constexpr const char* achievement_completed_3_levels = "stormvane_three_stages_won";
    static constexpr const char* achievement_completed_7_levels = "stormvane_seven_stages_won";
    static constexpr const char* achievement_completed_10_levels = "stormvane_ten_stages_won";
    static constexpr const char* achievement_fight_with_gods = "stormvane_fight_with_gods";
    static constexpr const char* achievement_super_saiyan_god = "stormvane_god_level_bought";
    static constexpr const char* leaderboard_stormvane = "stormvane_experience";
};

// What the game needs of a platform game service.
class GamePlayProvider {
public:
    virtual ~GamePlayProvider() = default;
    // Whether the player is signed in to the service.
    virtual bool isAuthenticated() = 0;
    // Reports an achievement's progress; `done` receives whether the service accepted the report.
    virtual void reportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;
    // Posts a score to a leaderboard.
    virtual void reportScore(int64_t score, const std::string& board) = 0;
    // Open the service's own leaderboard or achievements screen.
    virtual void showLeaderboardUI() = 0;
    virtual void showAchievementsUI() = 0;
};

// Stand-in service: signed in, accepts everything, records what it was sent.
class LocalGamePlayProvider : public GamePlayProvider {
public:
    // The engine whose log and events receive the records (nullptr: record nothing).
    void bind(sv::Engine* engine) { engine_ = engine; }
    bool signedIn = true;   // tests may sign the player out
    bool accept = true;     // tests may make achievement reports fail
    bool isAuthenticated() override { return signedIn; }
    // Record "achievement <id> <percent>", "score <board> <score>", "show leaderboard",
    // "show achievements"; an achievement report is answered with `accept` at once.
    void reportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
    void reportScore(int64_t score, const std::string& board) override;
    void showLeaderboardUI() override;
    void showAchievementsUI() override;

private:
    // Writes a line to the debug log, and to the "service" events while they are recorded.
    void record(const std::string& line);
    sv::Engine* engine_ = nullptr;
};

// Class-wide operations, as the game calls them.
class MyGamePlayService {
public:
    // The engine whose log, events and progress store the service uses; the
    // match binds it when its scene is built. `unbind` forgets it.
    static void bind(sv::Engine& engine);
    static void unbind(sv::Engine& engine);
    // Replaces the provider (nullptr: back to the local one).
    static void setProvider(GamePlayProvider* provider);
    // The stand-in provider (tests sign it out or make it refuse).
    static LocalGamePlayProvider& localProvider();

    // Posts the experience total to the game's leaderboard when signed in.
    static void reportScore(int scoreNum);
    // After a win: the achievement the newly stored stage earns, if any.
    static void reportAchievementBaseOnStage();
    // The achievement of a milestone (1, 3, 7, 10 stages; 11 the gods; 12 the god level) when signed in.
    static void reportArchivement(int levelIndex);
    // Reports an achievement unless the store says it was accepted ("archivement_<id>"),
    // and marks it there once the service accepts it.
    static void reportArchivementWithCheck(const std::string& id);
    // Open the service's screens when signed in.
    static void showLeaderBoard();
    static void showArchivementUI();
    // Whether signing in at start is wanted ("is_service_auth", on unless turned off).
    static bool isDefaultAuth();
    static void setNoDefaultAuth();
    // Start-up sign-in check; the local provider is always signed in, so nothing more happens.
    static void authInit();
    // Sign-in flows of a real service; nothing to do with the local provider.
    static void auth() {}
    static void setDefaultLeaderBoard() {}
    static void authAndShowLeaderBoard() {}
    static void authAndShowArchivement() {}
};

#pragma once
// The leaderboard and achievements of the platform game service.
//
// MyGamePlayService holds the game's rules (which stage earns which
// achievement, sending each achievement only until it was accepted once) and
// talks to the engine's game service (`sv::GameService`), so the platform's
// real service can be plugged in without touching the callers. On this
// machine that is our local service, with its own leaderboard, achievements
// and screens. Every operation asks first whether the player is signed in and
// does nothing otherwise; nothing is queued for later.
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
    // Beside the six above: stars earned over the whole campaign.
    static constexpr const char* achievement_stars_15 = "stormvane_stars_15";
    static constexpr const char* achievement_stars_45 = "stormvane_stars_45";
    static constexpr const char* achievement_stars_135 = "stormvane_stars_135";
    static constexpr const char* leaderboard_stormvane = "stormvane_experience";
};

// Class-wide operations, as the game calls them.
class MyGamePlayService {
public:
    // The engine whose service and progress store the operations use; the
    // screens and the match bind it when they wake (until then the one
    // Config is bound to). `unbind` forgets it.
    static void bind(sv::Engine& engine);
    static void unbind(sv::Engine& engine);

    // Posts the experience total to the game's leaderboard when signed in.
    static void reportScore(int scoreNum);
    // After a win: the achievement the newly stored stage earns, if any.
    static void reportAchievementBaseOnStage();
    // After stars were earned: every star achievement (15, 45, 135) the total has reached.
    static void reportStarAchievements(int totalStars);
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
    // Start-up sign-in check: reads the preference; the service signs in by itself.
    static void authInit();
    // Sign-in flows of a platform service; the game performs no sign-in of its own.
    static void auth() {}
    static void setDefaultLeaderBoard() {}
    static void authAndShowLeaderBoard() {}
    static void authAndShowArchivement() {}
};

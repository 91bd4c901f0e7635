#include "services/game_play_service.h"

#include <string>

#include "core/config.h"
#include "platform/core/engine.h"
#include "platform/services/game_service.h"

namespace {
sv::Engine* g_engine = nullptr;

// The engine the operations use: the bound one, else Config's.
sv::Engine* engine() { return g_engine ? g_engine : Config::engine; }

// The engine's service when the player is signed in, else nullptr.
sv::GameService* signedIn() {
    sv::Engine* e = engine();
    // A run the built-in player flies is nobody's result: it reports nothing.
    if (!e || Config::autoPlay != 0 || !e->gameService().isAuthenticated()) return nullptr;
    return &e->gameService();
}
}  // namespace

void MyGamePlayService::bind(sv::Engine& e) { g_engine = &e; }

void MyGamePlayService::unbind(sv::Engine& e) {
    if (g_engine == &e) g_engine = nullptr;
}

void MyGamePlayService::reportScore(int scoreNum) {
    if (sv::GameService* s = signedIn()) s->reportScore(int64_t(scoreNum), GPGSIDs::leaderboard_stormvane, [](bool) {});
}

void MyGamePlayService::reportAchievementBaseOnStage() {
    switch (Config::getCurrentStage()) {
        case 0:
        case 1:
            reportArchivement(1);
            break;
        case 3:
            reportArchivement(3);
            break;
        case 7:
            reportArchivement(7);
            break;
        case 10:
            reportArchivement(10);
            break;
        case 15:
            reportArchivement(11);
            break;
        default:
            break;
    }
}

void MyGamePlayService::reportStarAchievements(int totalStars) {
    struct Milestone {
        int stars;
        const char* id;
    };
    static const Milestone milestones[] = {{15, GPGSIDs::achievement_stars_15},
                                           {45, GPGSIDs::achievement_stars_45},
                                           {135, GPGSIDs::achievement_stars_135}};
    // Each reached one goes through the once-only check, so a report that failed is sent again later.
    for (const Milestone& m : milestones)
        if (totalStars >= m.stars) reportArchivementWithCheck(m.id);
}

void MyGamePlayService::reportArchivement(int levelIndex) {
    if (!signedIn()) return;
    const char* id = nullptr;
    switch (levelIndex) {
        case 1:
            id = GPGSIDs::achievement_first_level_completed;
            break;
        case 3:
            id = GPGSIDs::achievement_completed_3_levels;
            break;
        case 7:
            id = GPGSIDs::achievement_completed_7_levels;
            break;
        case 10:
            id = GPGSIDs::achievement_completed_10_levels;
            break;
        case 11:
            id = GPGSIDs::achievement_fight_with_gods;
            break;
        case 12:
            id = GPGSIDs::achievement_super_saiyan_god;
            break;
        default:
            return;
    }
    reportArchivementWithCheck(id);
}

void MyGamePlayService::reportArchivementWithCheck(const std::string& id) {
    sv::GameService* service = signedIn();
    if (!service) return;
    sv::Engine* e = engine();
    std::string key = "archivement_" + id;
    if (e->prefs().getInt(key, 0) != 0) return;
    // The answer comes on a later frame; it writes only to the engine that asked,
    // and only while that engine is still the one in use.
    service->reportProgress(id, 100.0, [e, key](bool ok) {
        if (ok && engine() == e) e->prefs().setInt(key, 1);
    });
}

void MyGamePlayService::showLeaderBoard() {
    if (sv::GameService* s = signedIn()) s->showLeaderboardUI();
}

void MyGamePlayService::showArchivementUI() {
    if (sv::GameService* s = signedIn()) s->showAchievementsUI();
}

bool MyGamePlayService::isDefaultAuth() {
    sv::Engine* e = engine();
    return !e || e->prefs().getInt("is_service_auth", 1) == 1;
}

void MyGamePlayService::setNoDefaultAuth() {
    if (sv::Engine* e = engine()) e->prefs().setInt("is_service_auth", 0);
}

void MyGamePlayService::authInit() { (void)isDefaultAuth(); }

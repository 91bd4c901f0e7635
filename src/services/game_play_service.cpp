#include "services/game_play_service.h"

#include <string>

#include "core/config.h"
#include "platform/engine.h"

namespace {
LocalGamePlayProvider g_local;
GamePlayProvider* g_provider = nullptr;
sv::Engine* g_engine = nullptr;

GamePlayProvider& provider() { return g_provider ? *g_provider : static_cast<GamePlayProvider&>(g_local); }
}  // namespace

// --- Local provider --------------------------------------------------------------

void LocalGamePlayProvider::record(const std::string& line) {
    if (!engine_) return;
    engine_->log().info(line);
    if (engine_->events().recording) engine_->events().service.push_back(line);
}

void LocalGamePlayProvider::reportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    record("achievement " + id + " " + std::to_string(int(percent)));
    if (done) done(accept);
}

void LocalGamePlayProvider::reportScore(int64_t score, const std::string& board) {
    record("score " + board + " " + std::to_string(score));
}

void LocalGamePlayProvider::showLeaderboardUI() { record("show leaderboard"); }
void LocalGamePlayProvider::showAchievementsUI() { record("show achievements"); }

// --- Service ----------------------------------------------------------------------

void MyGamePlayService::bind(sv::Engine& engine) {
    g_engine = &engine;
    g_local.bind(&engine);
}

void MyGamePlayService::unbind(sv::Engine& engine) {
    if (g_engine != &engine) return;
    g_engine = nullptr;
    g_local.bind(nullptr);
}

void MyGamePlayService::setProvider(GamePlayProvider* p) { g_provider = p; }
LocalGamePlayProvider& MyGamePlayService::localProvider() { return g_local; }

void MyGamePlayService::reportScore(int scoreNum) {
    if (!provider().isAuthenticated()) return;
    provider().reportScore(int64_t(scoreNum), GPGSIDs::leaderboard_stormvane);
}

void MyGamePlayService::reportAchievementBaseOnStage() {
    switch (Config::getCurrentStage()) {
        case 0:
        case 1: reportArchivement(1); break;
        case 3: reportArchivement(3); break;
        case 7: reportArchivement(7); break;
        case 10: reportArchivement(10); break;
        case 15: reportArchivement(11); break;
        default: break;
    }
}

void MyGamePlayService::reportArchivement(int levelIndex) {
    if (!provider().isAuthenticated()) return;
    const char* id = nullptr;
    switch (levelIndex) {
        case 1: id = GPGSIDs::achievement_first_level_completed; break;
        case 3: id = GPGSIDs::achievement_completed_3_levels; break;
        case 7: id = GPGSIDs::achievement_completed_7_levels; break;
        case 10: id = GPGSIDs::achievement_completed_10_levels; break;
        case 11: id = GPGSIDs::achievement_fight_with_gods; break;
        case 12: id = GPGSIDs::achievement_super_saiyan_god; break;
        default: return;
    }
    reportArchivementWithCheck(id);
}

void MyGamePlayService::reportArchivementWithCheck(const std::string& id) {
    if (!g_engine) return;
    std::string key = "archivement_" + id;
    if (g_engine->prefs().getInt(key, 0) != 0) return;
    sv::Engine* engine = g_engine;
    provider().reportProgress(id, 100.0, [engine, key](bool ok) {
        // The answer may come after the match is gone; only the bound engine is written.
        if (ok && engine == g_engine) engine->prefs().setInt(key, 1);
    });
}

void MyGamePlayService::showLeaderBoard() {
    if (provider().isAuthenticated()) provider().showLeaderboardUI();
}

void MyGamePlayService::showArchivementUI() {
    if (provider().isAuthenticated()) provider().showAchievementsUI();
}

bool MyGamePlayService::isDefaultAuth() { return !g_engine || g_engine->prefs().getInt("is_service_auth", 1) == 1; }

void MyGamePlayService::setNoDefaultAuth() {
    if (g_engine) g_engine->prefs().setInt("is_service_auth", 0);
}

void MyGamePlayService::authInit() { (void)isDefaultAuth(); }

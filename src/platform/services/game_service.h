#pragma once
// The platform game service (one leaderboard, a set of achievements) and our
// local stand-in for it.
//
// The game talks only to `GameService`, the shape a phone's game service SDK
// has (signed in, report, show its screens, answers through callbacks), so a
// phone build swaps in the platform's SDK without touching the game. This
// machine has none, so `LocalGameService` plays the part for real: it keeps the
// reported scores with their dates and the unlocked achievements in its own
// crash-safe file (`game_service.json` in the data folder), answers every
// report on a later frame (never inside the call, as a real service does), and
// draws its leaderboard and achievement screens as overlays over the game.
// What it lists (achievement names, descriptions, icons) is its console
// configuration, the data file `achievements.json` beside the tuning files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/store/prefs.h"

namespace sv {

class Engine;
struct Input;

// What the game needs of a platform game service.
class GameService {
public:
    virtual ~GameService() = default;
    // Whether the player is signed in to the service.
    virtual bool isAuthenticated() = 0;
    // Reports an achievement's progress in percent; `done` later receives whether the service accepted it.
    virtual void reportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;
    // Posts a score to a leaderboard; `done` later receives whether it was accepted.
    virtual void reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) = 0;
    // Open the service's own leaderboard or achievements screen.
    virtual void showLeaderboardUI() = 0;
    virtual void showAchievementsUI() = 0;
    // Once a frame on the frame loop: answers and screens move on. May read the input first.
    virtual void step(Engine& engine, const Input& input) = 0;
    // Whether a screen of the service covers the game (it then takes every pointer and the back key).
    virtual bool covering() const = 0;
};

// One achievement as the service's console describes it.
struct AchievementInfo {
    std::string id, title, description, icon;  // icon: sprite path
};

// The local stand-in: a real leaderboard and real achievements on this machine.
class LocalGameService : public GameService {
public:
    static constexpr int kBoardSize = 50;  // entries the leaderboard keeps

    // One leaderboard entry: a reported score and when it came.
    struct Entry {
        int64_t score = 0;
        std::string date;  // "YYYY-MM-DD HH:MM", local time
        int64_t seq = 0;   // order of arrival (the latest report is the player's place)
    };

    // Opens `file` ("" keeps everything in memory), reads the catalogue `catalogue` and logs to the engine.
    LocalGameService(Engine& engine, const std::string& file, const std::string& catalogue);
    ~LocalGameService() override;

    // Signed in while the progress says "is_service_auth" is 1 and the setting
    // "game_service_signed_out" is not 1.
    bool isAuthenticated() override;
    // Refused while the setting "game_service_fail_reports" is 1; otherwise kept.
    void reportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;
    void reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) override;
    void showLeaderboardUI() override;
    void showAchievementsUI() override;
    void step(Engine& engine, const Input& input) override;
    bool covering() const override { return static_cast<bool>(overlay_); }

    // The leaderboard, best first; the unlocked achievements and when; the catalogue.
    const std::vector<Entry>& board() const { return board_; }
    bool unlocked(const std::string& id) const;
    const std::vector<AchievementInfo>& catalogue() const { return catalogue_; }
    // Closes an open screen (its close button, the back key).
    void closeOverlay();
    // Reports waiting for their answer.
    int pendingAnswers() const { return int(answers_.size()); }
    // Where a corrupt file was set aside on opening ("" if none).
    const std::string& setAsideFile() const { return store_.setAsideFile(); }

private:
    // One answer waiting for a later frame.
    struct Answer {
        std::function<void(bool)> done;
        bool ok;
        uint64_t frame;  // delivered on the first frame after this one
    };
    // Reads the console catalogue; a bad file logs an error and leaves the list empty.
    void loadCatalogue(const std::string& path);
    // Reads the stored board; a bad one logs an error and starts empty.
    void loadBoard();
    // Writes the board as one stored text (one write per report).
    void saveBoard();
    // Queues `done(ok)` for a later frame.
    void answerLater(std::function<void(bool)> done, bool ok);
    // Writes a line to the log and, while recorded, to the "service" events.
    void record(const std::string& line);
    // Builds the overlay's frame (backdrop, panel, title, close button) and returns its panel.
    GameObject& openFrame(const std::string& title);
    // Fills the two screens.
    void fillLeaderboard(GameObject& panel);
    void fillAchievements(GameObject& panel);
    // Whether reports are to be refused (the setting).
    bool failing() const;

    Engine& engine_;
    PrefsStore store_;
    std::vector<AchievementInfo> catalogue_;
    std::vector<Entry> board_;
    std::vector<Answer> answers_, due_;  // due_: reused while answering
    ObjectRef overlay_;                  // the open screen's root, empty when none
    int64_t nextSeq_ = 1;
};

// Today's date and time as the service stamps entries ("YYYY-MM-DD HH:MM").
std::string serviceTimestamp();

}  // namespace sv

/*
 * Plays the part of an online game service on this machine: achievements and one leaderboard live
 * in a local key store, and two overlay screens show them. Reports are checked against the sign-in
 * and failure switches, applied to the store at once, and answered through step on a later frame.
 * The board in memory is kept sorted from the highest score down and cut to kBoardSize, which both
 * inserting and drawing rely on. Opening a screen closes the one before it, so a single overlay
 * reference is enough.
 */
#include "platform/services/game_service.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/placeholders.h"
#include "platform/store/data_file.h"
#include "platform/ui/overlay.h"

namespace sv {

namespace {
const Color kGold{1.0f, 0.82f, 0.25f, 1};
const Color kWhite{1.0f, 0.97f, 0.94f, 1};
const Color kSoft{0.80f, 0.78f, 0.90f, 1};
const Color kGrey{0.45f, 0.45f, 0.50f, 1};
const char* kAchievementKey = "achievement.";  // + id: when it was unlocked
}  // namespace

// Local time, not UTC, as in "2024-05-01 18:30": 16 characters, well within the buffer.
// localtime_r fills our own struct, so no shared static one is involved.
std::string serviceTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return buf;
}

LocalGameService::LocalGameService(Engine& engine, const std::string& file, const std::string& catalogue)
    : engine_(engine), store_(file, &engine.log()) {
    // The store has to be loaded before loadBoard, which reads the board's text from it.
    store_.load();
    loadCatalogue(catalogue);
    loadBoard();
    answers_.reserve(16);
    due_.reserve(16);
}

LocalGameService::~LocalGameService() = default;

void LocalGameService::loadCatalogue(const std::string& path) {
    try {
        // Read as every data file is: a regular file of sane size and depth, never waited on.
        std::string text, why;
        nlohmann::json j;
        const FileRead read = readRegularFile(path, 1024 * 1024, text, why);
        // Every failure, whether missing, unreadable or badly formed, is turned into an exception
        // so that one handler reports it and empties the list.
        if (read == FileRead::Missing) throw std::runtime_error("missing");
        if (read != FileRead::Ok || !parseJsonText(text, 8, j, why)) throw std::runtime_error(why);
        // An entry must have an "id", and one without it rejects the whole catalogue; the other
        // fields default to empty.
        for (const auto& a : j.at("achievements"))
            catalogue_.push_back(
                {a.at("id").get<std::string>(), a.value("title", ""), a.value("description", ""), a.value("icon", "")});
    } catch (const std::exception& ex) {
        engine_.log().error("Game service: catalogue " + path + " is unreadable (" + ex.what() +
                            "); achievements are listed by identifier");
        catalogue_.clear();
    }
}

// The board is stored as one JSON text, an array of [score, date, sequence] entries.
void LocalGameService::loadBoard() {
    board_.clear();
    std::string text = store_.getString("board", "");
    if (text.empty()) return;
    try {
        for (const auto& e : nlohmann::json::parse(text)) {
            Entry entry;
            entry.score = e.at(0).get<int64_t>();
            entry.date = e.at(1).get<std::string>();
            // An entry with only two elements is accepted and counts as sequence 0, older than
            // numbered ones.
            entry.seq = e.size() > 2 ? e.at(2).get<int64_t>() : 0;
            // Keeps the counter above every number read: after 4, 9 and 2 the next report gets at
            // least 10, so the newest report can still be told apart after a restart.
            nextSeq_ = std::max(nextSeq_, entry.seq + 1);
            board_.push_back(std::move(entry));
        }
    } catch (const std::exception& ex) {
        engine_.log().error(std::string("Game service: the stored leaderboard is unreadable (") + ex.what() +
                            "); it starts empty");
        board_.clear();
    }
    // The stored order is not relied on, since reportScore's binary search needs a sorted board.
    // The stable sort keeps equal scores in their stored order.
    std::stable_sort(board_.begin(), board_.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
    if (board_.size() > size_t(kBoardSize)) board_.resize(size_t(kBoardSize));
}

void LocalGameService::saveBoard() {
    nlohmann::json j = nlohmann::json::array();
    // The order of the three values matters, because loadBoard reads them by position.
    for (const Entry& e : board_) j.push_back({e.score, e.date, e.seq});
    store_.setString("board", j.dump());
}

// The key's presence is what counts; its value is just the time of unlocking.
bool LocalGameService::unlocked(const std::string& id) const { return store_.hasKey(kAchievementKey + id); }

void LocalGameService::record(const std::string& line) {
    engine_.log().info("Game service: " + line);
    if (engine_.events().recording) engine_.events().service.push_back(line);
}

bool LocalGameService::isAuthenticated() {
    // Both switches must agree: the player's preference, signed in by default, and a setting that
    // can force the signed-out state.
    return engine_.prefs().getInt("is_service_auth", 1) == 1 &&
           engine_.settings().getInt("game_service_signed_out", 0) != 1;
}

// Read afresh on each report, so a changed setting applies from the next one.
bool LocalGameService::failing() const { return engine_.settings().getInt("game_service_fail_reports", 0) == 1; }

void LocalGameService::answerLater(std::function<void(bool)> done, bool ok) {
    // A report without a callback queues nothing, so every queued answer starts with a callable
    // one; step uses an empty callback to mark answers it has taken out.
    if (done) answers_.push_back({std::move(done), ok, engine_.frameCount()});
}

void LocalGameService::reportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    record("achievement " + id + " " + std::to_string(int(percent)));
    bool ok = !failing() && isAuthenticated();
    if (!ok)
        record("refused " + id);
    else if (percent >= 100.0 && !unlocked(id))
        store_.setString(kAchievementKey + id, serviceTimestamp());
    answerLater(std::move(done), ok);
}

void LocalGameService::reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) {
    // The board's name goes no further than this log line; scores for all names share the one
    // board.
    record("score " + board + " " + std::to_string(score));
    bool ok = !failing() && isAuthenticated();
    if (ok) {
        Entry entry{score, serviceTimestamp(), nextSeq_++};
        // Finds the first entry with a lower score, so a tie goes below the older one: a new 30 on
        // 50, 30, 30, 10 lands just before the 10.
        auto at = std::upper_bound(board_.begin(), board_.end(), entry,
                                   [](const Entry& a, const Entry& b) { return a.score > b.score; });
        board_.insert(at, std::move(entry));
        // Drops the lowest entry when full, which may be the new score itself; the report still
        // succeeds.
        if (board_.size() > size_t(kBoardSize)) board_.resize(size_t(kBoardSize));
        saveBoard();
    } else {
        record("refused score");
    }
    answerLater(std::move(done), ok);
}

void LocalGameService::step(Engine& engine, const Input& input) {
    if (!answers_.empty()) {
        // Answers made this frame wait for the next one, so no caller is answered inside its call.
        const uint64_t now = engine.frameCount();
        // Due answers are moved to a second list before being called, because a callback may
        // report again and so grow answers_ while it would be walked.
        due_.clear();
        for (Answer& a : answers_)
            if (a.frame < now) {
                due_.push_back(std::move(a));
                // A moved-from function is not guaranteed to be empty, so it is cleared explicitly
                // for the erase below.
                a.done = nullptr;
            }
        std::erase_if(answers_, [](const Answer& a) { return !a.done; });
        for (Answer& a : due_) a.done(a.ok);
        due_.clear();
    }
    if (overlay_ && input.backPressed()) closeOverlay();
    // Forgets a screen whose object was destroyed some other way than through closeOverlay.
    if (!overlay_.get()) overlay_ = ObjectRef();
}

void LocalGameService::closeOverlay() {
    // With no screen open this does nothing, so openFrame can call it unconditionally.
    if (GameObject* o = overlay_.get()) engine_.destroy(*o);
    overlay_ = ObjectRef();
}

// --- The screens ----------------------------------------------------------------------

GameObject& LocalGameService::openFrame(const std::string& title) {
    closeOverlay();
    Engine& e = engine_;
    GameObject& root = overlay::root(e, "GameService", {0.02f, 0.02f, 0.07f, 0.72f});
    root.get<OverlayAction>()->onClose = [this] { closeOverlay(); };
    // A filled backing, 20 units smaller than the panel on each side, so it does not show past the
    // panel's edges.
    GameObject& body = overlay::child(e, root, "GameService.body", WidgetKind::Label, 0, 0, 760, 600);
    body.widget().fill = true;
    body.widget().color = {0.07f, 0.06f, 0.14f, 1};
    GameObject& panel = overlay::image(e, root, "GameService.panel", 0, 0, 800, 640, "ui/panel");
    overlay::label(e, panel, "GameService.title", 0, 238, 600, 40, kGold, title);
    overlay::button(e, panel, root, "GameService.close", 0, -262, 200, 64, e.text("service.close", "Close"), "Close");
    overlay_ = ObjectRef(&root);
    return panel;
}

void LocalGameService::showLeaderboardUI() {
    record("show leaderboard");
    GameObject& panel = openFrame(engine_.text("service.leaderboard", "Leaderboard"));
    fillLeaderboard(panel);
}

void LocalGameService::showAchievementsUI() {
    record("show achievements");
    GameObject& panel = openFrame(engine_.text("service.achievements", "Achievements"));
    fillAchievements(panel);
}

void LocalGameService::fillLeaderboard(GameObject& panel) {
    Engine& e = engine_;
    if (board_.empty()) {
        overlay::label(e, panel, "GameService.empty", 0, 20, 600, 28, kSoft,
                       e.text("service.no_score", "No score yet: finish a run!"));
        return;
    }
    // The player's place: where the latest report stands on the board.
    size_t latest = 0;
    for (size_t i = 1; i < board_.size(); ++i)
        if (board_[i].seq > board_[latest].seq) latest = i;
    overlay::label(e, panel, "GameService.rank", 0, 190, 660, 30, kWhite,
                   fillPlaceholders(e.text("service.rank", "Your rank {rank} of {count}   score {score}"),
                                    {{"rank", std::to_string(latest + 1)},
                                     {"count", std::to_string(board_.size())},
                                     {"score", std::to_string(board_[latest].score)}}));
    overlay::label(e, panel, "GameService.headPlace", -230, 140, 100, 20, kGrey, e.text("service.rank_heading", "Rank"),
                   TextAlign::Right);
    overlay::label(e, panel, "GameService.headScore", -30, 140, 220, 20, kGrey,
                   e.text("service.experience", "Experience"), TextAlign::Right);
    overlay::label(e, panel, "GameService.headDate", 240, 140, 220, 20, kGrey, e.text("service.date", "Date"),
                   TextAlign::Left);
    // The rank above counts the whole board, so it can name a place below the eight rows listed
    // here, and then no row is gold.
    const size_t shown = std::min<size_t>(board_.size(), 8);
    for (size_t i = 0; i < shown; ++i) {
        // The eighth row sits at 98 - 308 = -210, still above the close button, whose top edge is
        // at -262 + 32 = -230.
        float y = 98 - 44.0f * float(i);
        Color c = i == latest ? kGold : kSoft;
        std::string n = std::to_string(i);
        overlay::label(e, panel, "GameService.place" + n, -230, y, 100, 26, c, std::to_string(i + 1) + ".",
                       TextAlign::Right);
        overlay::label(e, panel, "GameService.score" + n, -30, y, 220, 26, c, std::to_string(board_[i].score),
                       TextAlign::Right);
        overlay::label(e, panel, "GameService.date" + n, 240, y, 220, 22, c, board_[i].date, TextAlign::Left);
    }
}

void LocalGameService::fillAchievements(GameObject& panel) {
    Engine& e = engine_;
    int unlockedCount = 0;
    // Counts catalogue entries, so an unlocked identifier that the catalogue does not list is left
    // out of both numbers.
    for (const AchievementInfo& a : catalogue_) unlockedCount += unlocked(a.id) ? 1 : 0;
    overlay::label(
        e, panel, "GameService.count", 0, 194, 600, 26, kSoft,
        fillPlaceholders(e.text("service.unlocked", "{count} of {total} unlocked"),
                         {{"count", std::to_string(unlockedCount)}, {"total", std::to_string(catalogue_.size())}}));
    // Two columns of three, or three columns when more are listed: the icon, greyed while
    // locked, and its name and task beside it.
    const bool three = catalogue_.size() > 6;
    const float cell = three ? 250.0f : 360.0f, iconSize = three ? 72.0f : 88.0f, textW = three ? 165.0f : 240.0f;
    const int nameSize = three ? 20 : 24, taskSize = three ? 15 : 18;
    const size_t columns = three ? 3 : 2;
    for (size_t i = 0; i < catalogue_.size(); ++i) {
        const AchievementInfo& a = catalogue_[i];
        const bool have = unlocked(a.id);
        // Centres the columns around x = 8: two columns stand at -172 and 188, three at -242, 8
        // and 258. The integer division i / columns gives the row, 116 units apart.
        float x = cell * (float(i % columns) - float(columns - 1) / 2) + 8, y = 110 - 116.0f * float(i / columns);
        // Leaves 12 units between icon and text in either layout: with two columns at x = -172,
        // the icon spans -348 to -260 and the text starts at -248.
        float iconX = x - textW / 2 - 12, textX = x + iconSize / 2;
        std::string n = std::to_string(i);
        GameObject& icon =
            overlay::image(e, panel, "GameService.icon" + n, iconX, y, iconSize, iconSize, a.icon, kGrey);
        // Only locked icons are recoloured; an unlocked one keeps the colour it was created with.
        if (!have) icon.widget().color = {0.32f, 0.32f, 0.36f, 0.75f};
        // Without a title the raw identifier is shown, so the row still has a name.
        overlay::label(e, panel, "GameService.name" + n, textX, y + 16, textW, nameSize, have ? kGold : kGrey,
                       a.title.empty() ? a.id : e.text(a.title), TextAlign::Left);
        overlay::label(e, panel, "GameService.task" + n, textX, y - 18, textW, taskSize, have ? kWhite : kGrey,
                       e.text(a.description), TextAlign::Left);
    }
}

}  // namespace sv

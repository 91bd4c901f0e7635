// The "Account" screen against the real backup server (started here on a free
// loopback port) and against misbehaving servers: what the player sees in the
// status line, what reaches the progress store (all four values or nothing),
// when nothing is sent at all, that only the backup server's own answers
// count, how a code is made and how an old short code moves to a long one,
// and that leaving the screen ends its request.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "backup_server_process.h"
#include "core/scenes.h"
#include "fault_server.h"
#include "platform/core/engine.h"
#include "platform/net/digest.h"
#include "platform/net/http.h"
#include "platform/ui/ui.h"
#include "scene_probe.h"
#include "server/backup_store.h"
#include "server/id_hasher.h"
#include "services/account_canvas_handler.h"

namespace {

namespace fs = std::filesystem;

// Drives the screen through its widgets on an engine without a player: a test starts a server,
// open() builds an engine whose settings name that server, type() and click() act on the widgets,
// and settle() runs frames until the transfer is over. Results are read back from the status line,
// the summary line and the four stored numbers. The fixture's members carry the state between
// these helpers, so open() has to come before the helpers that touch a widget, the settings or the
// stored progress. This code has 10 characters, the shortest length the screen's own message
// allows.
const std::string kCode = "K7QMZ2WRXA";

// Holds what one test needs: a temporary folder, a real server process and an engine. Tests with a
// FaultServer keep it as a local instead and leave dir and srv unset.
class AccountTest : public ::testing::Test {
protected:
    // The engine goes first, so no screen or request is alive while the folder is deleted. A test
    // that never set dir deletes nothing, and the error_code overload keeps a failed deletion from
    // throwing.
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // A backup server of this test's own, on SQLite in a temporary folder.
    testsrv::ServerProcess& server(std::vector<std::string> more = {}) {
        // The process id and the test's name keep tests that run side by side from sharing a
        // database file.
        dir = fs::temp_directory_path() / ("sv-account-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The database option goes in front, so options a test passes, such as --disabled, follow
        // it.
        more.insert(more.begin(), {"--db", (dir / "backups.sqlite").string()});
        srv = std::make_unique<testsrv::ServerProcess>(more);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a reference.
        EXPECT_TRUE(srv->ok()) << srv->output();
        return *srv;
    }

    // Opens the screen with these settings ("" leaves a setting out).
    AccountCanvasHandler& open(const std::string& url, const std::string& code = kCode) {
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        engine = std::make_unique<sv::Engine>(o);
        scenes::registerAll(*engine);
        // A stand-alone Title with one marker object, so that a test can tell the screen was left
        // without building the real title.
        engine->registerScene({"Title", -1, [](sv::Engine& e) { e.create("TitleMarker"); }});
        if (!url.empty()) engine->settings().setString("apiURL", url);
        if (!code.empty()) engine->settings().setString("accessCode", code);
        engine->loadScene("Account");
        engine->applyPendingLoad();
        AccountCanvasHandler* h = AccountCanvasHandler::instance.get();
        EXPECT_NE(h, nullptr);
        return *h;
    }

    // Takes the name without its prefix: "msgTxt" looks up "AccountCanvasHandler.msgTxt". A
    // missing widget is reported under its short name.
    sv::GameObject& widget(const std::string& name) {
        sv::GameObject* o = probe::first(*engine, "AccountCanvasHandler." + name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Replaces what the field held and does not append: a test that types "long-code-2" and then
    // "long-code-1" into confirmInput counts on the second text alone being there.
    void type(const std::string& text, const std::string& field = "passcodeInput") {
        engine->ui().type(widget(field), text);
    }
    // The result of the press is dropped, so a press that had no effect shows up only in the
    // status line or the request counts.
    void click(const std::string& button) { engine->ui().click(widget(button)); }
    std::string msg() { return widget("msgTxt").widget().text; }
    std::string info() { return widget("infoTxt").widget().text; }

    // Runs frames, a millisecond apart, until the transfer is over.
    void settle() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (AccountCanvasHandler::instance->isSubmitting && std::chrono::steady_clock::now() < until) {
            engine->runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // ASSERT leaves only this helper: the calling test goes on and its own checks run as well.
        ASSERT_FALSE(AccountCanvasHandler::instance->isSubmitting) << "the transfer never ended";
    }

    // Changes the stored progress, as a run or the market would, and redraws the summary.
    void setProgress(int coins, int l0, int l1, int dc) {
        engine->prefs().setInt("total_coin", coins);
        engine->prefs().setInt("supersaiyanlevel", l0);
        engine->prefs().setInt("supersaiyanlevel_1", l1);
        engine->prefs().setInt("is_double_coin", dc);
        AccountCanvasHandler::instance->updateUI();
    }
    // Same order as the arguments of setProgress(). The default of -9 is a value no test stores,
    // so a missing key cannot pass for a real number.
    std::vector<int> progress() {
        auto& p = engine->prefs();
        return {p.getInt("total_coin", -9), p.getInt("supersaiyanlevel", -9), p.getInt("supersaiyanlevel_1", -9),
                p.getInt("is_double_coin", -9)};
    }

    // Set by server(), or by a test that has to fill the database before the server starts;
    // TearDown() deletes whatever folder it names.
    fs::path dir;
    std::unique_ptr<testsrv::ServerProcess> srv;
    std::unique_ptr<sv::Engine> engine;
};

// Runs a full round trip against the real server. The code is typed once: the field keeps its
// text, so the restore further down uses it again.
TEST_F(AccountTest, BackupChangeRestoreReplacesTheFourValuesAndTheSummaryFollows) {
    auto& s = server();
    open(s.url(), "my-code-2024");
    setProgress(1500, 5, 3, 1);
    engine->prefs().setInt("exp_total", 777);
    EXPECT_EQ(info(), "Coin: 1500 | Zor.o: 5 | Duzav.e: 3");
    type("my-code-2024");
    click("backupBtn");
    EXPECT_EQ(msg(), "Please wait...");
    settle();
    EXPECT_EQ(msg(), "Backup Successfully!");

    // All four values differ from the backup, one level lower and one higher. Adding would give
    // 1001499 coins and keeping the larger would leave 999999, so only a plain replacement gives
    // 1500, 5, 3, 1.
    setProgress(999999, 1, 7, 0);
    // Changed after the backup from 777 to 778, so a restore that also carried this key would put
    // 777 back and be noticed.
    engine->prefs().setInt("exp_total", 778);
    click("restoreBtn");
    settle();
    EXPECT_EQ(msg(), "Restore Successfully!");
    EXPECT_EQ(progress(), (std::vector<int>{1500, 5, 3, 1})) << "replaced, not added to";
    EXPECT_EQ(engine->prefs().getInt("exp_total"), 778) << "only the four values are carried";
    EXPECT_EQ(info(), "Coin: 1500 | Zor.o: 5 | Duzav.e: 3");

    // Another player's code has no backup.
    open(s.url(), "other-code");
    // Small values of its own, so that a failed restore which wrote defaults or the first player's
    // numbers would show.
    setProgress(3, 2, 1, 0);
    type("other-code");
    click("restoreBtn");
    settle();
    EXPECT_EQ(msg(), "Data not found! Did you backup?");
    EXPECT_EQ(progress(), (std::vector<int>{3, 2, 1, 0}));
}

// The typed code matches and the address is on loopback, so the request does go out and the
// message is the screen's reading of the server's reply.
TEST_F(AccountTest, ServerWithBackupsSwitchedOff) {
    auto& s = server({"--disabled"});
    open(s.url());
    type(kCode);
    click("backupBtn");
    settle();
    EXPECT_EQ(msg(), "This feature was disabled!");
}

TEST_F(AccountTest, WrongCodesSendNothingAndADoublePressSendsOneRequest) {
    FaultServer fs(FaultServer::Mode::Answer, FaultServer::answer("200 OK", ""));
    open(fs.url());
    // Nothing typed, a wrong last letter, a space in front and a space behind: the code is
    // compared exactly and is not trimmed, unlike the server address. That these eight presses
    // sent nothing is proved by the request count at the end of the test.
    for (const char* wrong : {"", "K7QMZ2WRXB", " K7QMZ2WRXA", "K7QMZ2WRXA "}) {
        type(wrong);
        click("backupBtn");
        EXPECT_EQ(msg(), "WRONG PASS") << "'" << wrong << "'";
        click("restoreBtn");
        EXPECT_EQ(msg(), "WRONG PASS");
    }
    type(kCode);
    click("backupBtn");
    click("backupBtn");
    // Pressing the other button during a transfer is ignored too, so a restore cannot overwrite
    // the progress while its backup is on the way.
    click("restoreBtn");
    EXPECT_EQ(engine->http().inFlight(), 1);
    // A wrong code changes the status line but does not cancel the pending backup, whose result
    // replaces the message later.
    type("nope");
    click("restoreBtn");
    EXPECT_EQ(msg(), "WRONG PASS") << "the code is checked before the pending transfer";
    EXPECT_TRUE(AccountCanvasHandler::instance->isSubmitting);
    settle();
    EXPECT_EQ(msg(), "Backup Successfully!") << "an empty answer is a success";
    EXPECT_EQ(fs.requests(), 1);
    // No progress was set here, so these are the starting values: both levels 1, no coins, no
    // double coin. The id is the code as typed, since the settings hold only its sealed form.
    EXPECT_EQ(fs.lastBody(), "id=K7QMZ2WRXA&supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=0");
}

// Goes from no code at all, through the refusals, to a stored verifier that still accepts the code
// it was made from.
TEST_F(AccountTest, ThePlayerChoosesACodeTypedTwiceAndItIsKeptOnlyAsAVerifier) {
    FaultServer fs(FaultServer::Mode::Answer, FaultServer::answer("200 OK", "OK"));
    auto& h = open(fs.url(), "");
    EXPECT_FALSE(widget("transferRow").activeSelf());
    EXPECT_TRUE(widget("chooseRow").activeSelf());
    // Called on the handler and not through a button while transferRow is inactive, so the handler
    // itself has to refuse when no code is stored.
    h.ClickBackup();
    EXPECT_EQ(msg(), "Choose an access code first");
    h.ClickRestore();
    EXPECT_EQ(msg(), "Choose an access code first");

    // Three and nine characters, the second just one short of the limit. Both fields get the same
    // text, so the length is the only ground for refusal.
    for (const char* tooShort : {"481", "wind-ride"}) {
        type(tooShort);
        type(tooShort, "confirmInput");
        click("setCodeBtn");
        EXPECT_EQ(msg(), "The code needs 10 to 64 letters, digits, '-' or '_'") << tooShort;
    }
    type("long-code-1");
    type("long-code-2", "confirmInput");
    click("setCodeBtn");
    EXPECT_EQ(msg(), "The two codes differ: type the same code twice");
    EXPECT_FALSE(engine->settings().hasKey("accessCode"));
    type("long-code-1", "confirmInput");
    click("setCodeBtn");
    const std::string kept = engine->settings().getString("accessCode");
    // rfind with position 0 matches only at the start, so this asks whether the stored text begins
    // with the scheme's name.
    EXPECT_EQ(kept.rfind("pbkdf2-sha256$", 0), 0u) << kept;
    EXPECT_EQ(kept.find("long-code-1"), std::string::npos);
    EXPECT_TRUE(widget("transferRow").activeSelf());
    EXPECT_FALSE(widget("chooseRow").activeSelf());
    // passcodeInput still holds "long-code-1" from above. The count of one request below also
    // shows that setting a first code sends nothing by itself.
    click("backupBtn");
    settle();
    EXPECT_EQ(msg(), "Backup Successfully!");
    EXPECT_EQ(fs.requests(), 1);

    // A code the player wrote into the settings in clear is sealed when the screen opens.
    open(fs.url(), "clear-text-code");
    EXPECT_NE(engine->settings().getString("accessCode"), "clear-text-code");
    type("clear-text-code");
    click("backupBtn");
    settle();
    EXPECT_EQ(msg(), "Backup Successfully!");
}

// Makes three codes in a row, then uses the last one as a player would. A made code fills
// passcodeInput but not confirmInput, so it has to be typed once more before it can be set.
TEST_F(AccountTest, AMadeCodeIsLongUnambiguousAndShownOnlyUntilItIsSet) {
    FaultServer fs(FaultServer::Mode::Answer, FaultServer::answer("200 OK", ""));
    open(fs.url(), "");
    std::string previous;
    for (int i = 0; i < 3; ++i) {
        click("newCodeBtn");
        const std::string code = widget("newCodeTxt").widget().text;
        EXPECT_EQ(code.size(), AccountCanvasHandler::kMinCodeLength);
        EXPECT_EQ(code.find_first_not_of(sv::kAccessCodeLetters), std::string::npos) << code;
        EXPECT_EQ(code.find_first_of("0O1lI"), std::string::npos) << code;
        EXPECT_NE(code, previous);
        EXPECT_EQ(widget("passcodeInput").widget().text, code);
        EXPECT_NE(msg().find("Write this code down"), std::string::npos) << msg();
        previous = code;
    }
    // 32 letters carry 5 bits each, so a code of 10 letters has 50 bits. Dropping letters from the
    // set shortens that.
    EXPECT_EQ(std::string(sv::kAccessCodeLetters).size(), 32u);
    type(previous, "confirmInput");  // the player types it again from what they wrote down
    click("setCodeBtn");
    EXPECT_EQ(widget("newCodeTxt").widget().text, "") << "shown once";
    type(previous);
    click("backupBtn");
    settle();
    EXPECT_EQ(msg(), "Backup Successfully!");
    // The "&" closes the comparison, so an id that merely begins with the code would not pass.
    EXPECT_EQ(fs.lastBody().rfind("id=" + previous + "&", 0), 0u) << fs.lastBody();
}

// Follows the whole move: the short code may restore but not back up, and setting a long code then
// uploads the restored progress.
TEST_F(AccountTest, AnOldShortCodeRestoresThenMovesTheProgressToALongCode) {
    // A backup an older game made under "4816", on a server of its own.
    dir = fs::temp_directory_path() / ("sv-account-short-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The backup is written straight into the store because the screen refuses to make one
        // under a short code. The block closes the store before the server opens the same
        // database. The key file must lie where the server looks for it, or "4816" would hash to
        // another id and the restore would find nothing.
        auto store = backup::openSqliteStore((dir / "backups.sqlite").string());
        backup::IdHasher h(backup::IdHasher::settleKey(*store, (dir / "stormvane-backups.key").string()));
        store->put(h.hash("4816"), {640, 5, 4, 1});
    }
    srv = std::make_unique<testsrv::ServerProcess>(std::vector<std::string>{"--db", (dir / "backups.sqlite").string()});
    ASSERT_TRUE(srv->ok()) << srv->output();
    auto& h = open(srv->url(), "4816");
    type("4816");
    click("backupBtn");
    EXPECT_EQ(msg(), "This code is too short for new backups: restore with it, then choose a long code");
    EXPECT_FALSE(h.isSubmitting) << "nothing is sent";
    click("restoreBtn");
    settle();
    EXPECT_EQ(progress(), (std::vector<int>{640, 5, 4, 1}));
    EXPECT_EQ(msg(), "Restore Successfully! Now make or choose a long code: your progress moves to it");
    EXPECT_TRUE(h.movingToLongCode);
    EXPECT_TRUE(widget("chooseRow").activeSelf());
    click("newCodeBtn");
    const std::string code = widget("passcodeInput").widget().text;
    type(code, "confirmInput");
    // With movingToLongCode set, this press both stores the new code and starts the backup;
    // backupBtn is not pressed.
    click("setCodeBtn");
    settle();
    EXPECT_EQ(msg(), "Backup Successfully!");
    EXPECT_FALSE(h.movingToLongCode);
    EXPECT_TRUE(widget("transferRow").activeSelf());
    // Overwrites the local values first, so the 640 coins checked below can only have come back
    // from the server.
    setProgress(1, 1, 1, 0);
    click("restoreBtn");
    settle();
    EXPECT_EQ(msg(), "Restore Successfully!");
    EXPECT_EQ(progress(), (std::vector<int>{640, 5, 4, 1})) << "the progress now lives under the long code";
}

TEST_F(AccountTest, AddressesOffThisComputerNeedHttps) {
    // A public host, an address on the local network and a wrong scheme on loopback. They are
    // written straight into the settings, past the checks of the address field, so it is the press
    // itself that must refuse them, before any request exists.
    for (const std::string& url : {std::string("http://example.com/backup"), std::string("http://192.168.1.2:8787/"),
                                   std::string("ftp://127.0.0.1/")}) {
        SCOPED_TRACE(url);
        open(url);
        type(kCode);
        click("backupBtn");
        EXPECT_EQ(msg(), "Refused: the address must start with https:// (or http:// on this computer)");
        EXPECT_FALSE(AccountCanvasHandler::instance->isSubmitting);
        EXPECT_EQ(engine->http().inFlight(), 0);
    }
}

// Without a server address the screen asks for one in words a player reads, takes it
// in a field of its own, saves it to the settings and then offers the code rows.
TEST_F(AccountTest, WithoutAServerTheScreenAsksForItsAddress) {
    open("");
    // Joins both texts, so the wording may sit in either one and the developer words are barred
    // from both.
    const std::string told = widget("serverTxt").widget().text + " " + msg();
    EXPECT_NE(told.find("No backup server"), std::string::npos) << told;
    for (const char* developerWord : {"apiURL", "settings.json"})
        EXPECT_EQ(told.find(developerWord), std::string::npos);
    EXPECT_TRUE(widget("serverRow").activeInHierarchy());
    EXPECT_FALSE(widget("passcodeInput").activeInHierarchy());
    EXPECT_FALSE(widget("transferRow").activeInHierarchy());
    // In turn: no scheme, a scheme that is not for the web, no host, and a space inside the host.
    // Each must leave the setting absent, not merely show a message.
    for (const char* bad : {"backup.example", "ftp://h/", "https://", "https://a b/"}) {
        SCOPED_TRACE(bad);
        type(bad, "serverInput");
        click("setServerBtn");
        EXPECT_NE(msg().find("not a web address"), std::string::npos) << msg();
        EXPECT_FALSE(engine->settings().hasKey("apiURL"));
    }
    // The spaces around the address are cut off but its final slash stays. No transfer is started,
    // so this host is not contacted.
    type("  https://backup.example.org/ ", "serverInput");
    click("setServerBtn");
    EXPECT_EQ(engine->settings().getString("apiURL"), "https://backup.example.org/");
    EXPECT_EQ(widget("serverTxt").widget().text, "Backup server: https://backup.example.org/");
    EXPECT_FALSE(widget("serverRow").activeInHierarchy());
    EXPECT_TRUE(widget("passcodeInput").activeInHierarchy());
    EXPECT_TRUE(widget("transferRow").activeInHierarchy());  // a code was chosen before
}

TEST_F(AccountTest, FaultyServersShowTheErrorAndWriteNothing) {
    const std::string huge(9 * 1024 * 1024, 'x');
    // An answer with all four members, these coins and this level for fighter 1.
    auto full = [](const std::string& coins, const std::string& level1 = "1") {
        return "{\"total_coin\":" + coins + ",\"supersaiyanlevel\":1,\"supersaiyanlevel_1\":" + level1 +
               ",\"is_double_coin\":0}";
    };
    // The redirect is reported as its own status, so it is not followed. The captive portal's JSON
    // is complete and in range: it is refused for where it came from, not for its numbers.
    const struct {
        const char* what;
        FaultServer::Mode mode;
        std::string raw, expect;  // expect: the status line, or "" for any error text
    } cases[] = {
        {"404", FaultServer::Mode::Answer, FaultServer::answer("404 Not Found", "<html>no</html>"),
         "HTTP 404 Not Found"},
        {"500", FaultServer::Mode::Answer, FaultServer::answer("500 Internal Server Error", ""),
         "HTTP 500 Internal Server Error"},
        {"never answers", FaultServer::Mode::Silent, "", ""},
        {"slow drip", FaultServer::Mode::Drip, FaultServer::answer("200 OK", "{\"total_coin\": 5}"), ""},
        {"huge body", FaultServer::Mode::Answer, FaultServer::answer("200 OK", huge), "Response too large"},
        {"invalid JSON", FaultServer::Mode::Answer, FaultServer::answer("200 OK", "{\"total_coin\": 5"),
         "Restore refused: the server's answer is not a backup"},
        {"a JSON array", FaultServer::Mode::Answer, FaultServer::answer("200 OK", "[1500, 5, 3, 1]"),
         "Restore refused: the server's answer is not a backup"},
        {"past 32 bits", FaultServer::Mode::Answer, FaultServer::answer("200 OK", full("2147483648")),
         "Restore refused: the backup holds numbers the game cannot store"},
        {"negative coins", FaultServer::Mode::Answer, FaultServer::answer("200 OK", full("-1")),
         "Restore refused: the backup holds numbers the game cannot store"},
        {"level 23", FaultServer::Mode::Answer, FaultServer::answer("200 OK", full("1", "23")),
         "Restore refused: the backup holds numbers the game cannot store"},
        {"a fraction", FaultServer::Mode::Answer,
         FaultServer::answer("200 OK",
                             "{\"total_coin\":2.5,\"supersaiyanlevel\":1,\"supersaiyanlevel_1\":1,"
                             "\"is_double_coin\":0}"),
         "Restore refused: the backup holds numbers the game cannot store"},
        {"an empty object", FaultServer::Mode::Answer, FaultServer::answer("200 OK", "{}"),
         "Restore refused: the server's answer is not a backup"},
        {"a member missing", FaultServer::Mode::Answer,
         FaultServer::answer("200 OK", "{\"total_coin\":7,\"supersaiyanlevel\":1,\"is_double_coin\":0}"),
         "Restore refused: the server's answer is not a backup"},
        {"a member as text", FaultServer::Mode::Answer,
         FaultServer::answer("200 OK",
                             "{\"total_coin\":7,\"supersaiyanlevel\":1,\"supersaiyanlevel_1\":1,"
                             "\"is_double_coin\":\"yes\"}"),
         "Restore refused: the server's answer is not a backup"},
        {"a redirect", FaultServer::Mode::Answer,
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         "HTTP 302 Found"},
        {"a captive portal's page", FaultServer::Mode::Answer,
         FaultServer::answer("200 OK",
                             "{\"total_coin\":7,\"supersaiyanlevel\":1,\"supersaiyanlevel_1\":1,"
                             "\"is_double_coin\":0}",
                             "text/html", false),
         "The server's answer was not from a backup server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FaultServer fs(c.mode, c.raw);
        open(fs.url());
        // Has to follow open(), which makes a new engine, and come before the press. It keeps the
        // silent and dripping servers from holding the test up for long.
        engine->http().setTimeoutMs(400);
        // No faulty answer carries a member equal to the one stored here, so even a single value
        // written before the refusal would show.
        setProgress(120, 4, 2, 1);
        type(kCode);
        click("restoreBtn");
        settle();
        if (c.expect.empty()) {
            EXPECT_NE(msg(), "Please wait...");
            EXPECT_EQ(msg().find("Success"), std::string::npos) << msg();
            // Leaves out the first letter to accept both "Timed out" and "timed out".
            EXPECT_NE(msg().find("imed out"), std::string::npos) << msg();
        } else {
            EXPECT_EQ(msg(), c.expect);
        }
        EXPECT_EQ(progress(), (std::vector<int>{120, 4, 2, 1}));
        EXPECT_EQ(info(), "Coin: 120 | Zor.o: 4 | Duzav.e: 2");
    }
    // Refused connection.
    open("http://127.0.0.1:" + std::to_string(testsrv::freePort()) + "/");
    setProgress(120, 4, 2, 1);
    type(kCode);
    click("backupBtn");
    settle();
    EXPECT_FALSE(msg().empty());
    EXPECT_EQ(msg().find("Success"), std::string::npos) << msg();
}

TEST_F(AccountTest, OnlyTheBackupServersOwnAnswerIsABackupSuccess) {
    // With the mark and status 200 any body counts as stored, even an empty one. A redirect fails
    // although it has both the mark and "OK", and without the mark even "disabled" is not
    // believed, so the mark is checked before the words.
    const struct {
        const char* what;
        std::string raw, expect;
    } cases[] = {
        {"a marked empty answer", FaultServer::answer("200 OK", ""), "Backup Successfully!"},
        {"a marked other answer", FaultServer::answer("200 OK", "stored, thanks"), "Backup Successfully!"},
        {"a captive portal's page",
         FaultServer::answer("200 OK", "<html>Sign in to the Wi-Fi</html>", "text/html", false),
         "The server's answer was not from a backup server"},
        {"an unmarked OK", FaultServer::answer("200 OK", "OK", "text/plain", false),
         "The server's answer was not from a backup server"},
        {"a redirect with OK",
         "HTTP/1.1 301 Moved Permanently\r\nLocation: https://example.org/\r\n"
         "X-Stormvane-Backup: 1\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK",
         "HTTP 301 Moved Permanently"},
        {"an unmarked disabled", FaultServer::answer("200 OK", "disabled", "text/plain", false),
         "The server's answer was not from a backup server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FaultServer fs(FaultServer::Mode::Answer, c.raw);
        open(fs.url());
        type(kCode);
        click("backupBtn");
        settle();
        EXPECT_EQ(msg(), c.expect);
    }
}

// The silent server keeps the request open, so leaving the screen is the only thing that can end
// it in this short time.
TEST_F(AccountTest, LeavingTheScreenEndsItsRequestAndHomeOpensTheTitle) {
    FaultServer fs(FaultServer::Mode::Silent);
    auto& h = open(fs.url());
    type(kCode);
    click("backupBtn");
    EXPECT_EQ(engine->http().inFlight(), 1);
    EXPECT_EQ(engine->routineCount(), 1);
    h.ClickHome();
    engine->runFrame();
    EXPECT_EQ(engine->sceneName(), "Title");
    // The scene changes in the first frame; the routine and its request are counted after one
    // more. The reference h belongs to the screen that was left and is not used again.
    engine->runFrame();
    EXPECT_EQ(engine->routineCount(), 0);
    EXPECT_EQ(engine->http().inFlight(), 0) << "nobody waits for the answer any more";
    EXPECT_EQ(probe::count(*engine, "TitleMarker"), 1);
}

}  // namespace

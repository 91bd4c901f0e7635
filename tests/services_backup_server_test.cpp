// The backup server on its own, as a player's game or an attacker would meet
// it: its real program on a loopback port, on SQLite and on a throw-away
// PostgreSQL. Round trips replace, every field is checked, failed restores and
// floods are limited, the database never holds an access code, an
// acknowledged backup survives SIGKILL, and instances sharing PostgreSQL
// share their hashing key.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "backup_server_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the real backup server as a child process and checks its HTTP answers, once on SQLite and
// once on PostgreSQL. Storage is the test parameter: SetUp makes a folder for the test and, for
// Postgres, a cluster; start() launches a server on that storage; post() sends a form and reduces
// the answer to a Reply. Calling start() again keeps the folder and the cluster, which is how the
// tests show what outlives a process. The tests of shared storage and of options also start server
// processes directly, without start().
enum class Storage { SQLite, Postgres };

// Status 0 is no HTTP status: it marks a request that got no answer, with an empty body, so a
// comparison with an expected status or text fails.
struct Reply {
    int status = 0;
    std::string body;
};

// Opens a new client for each call, so threads can post at the same time without sharing a
// connection.
Reply post(int port, const std::string& target, const std::string& body,
           const std::string& type = "application/x-www-form-urlencoded", const httplib::Headers& headers = {}) {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(10, 0);
    auto r = c.Post(target.c_str(), headers, body, type.c_str());
    if (!r) return {};
    return {r->status, r->body};
}

// The id goes in as it stands, without URL encoding, so a test can pass escapes itself: "48%2016"
// reaches the server as "48 16". total_coin must stay the last field, because one case appends a
// digit to it.
std::string backupForm(const std::string& id, int coins, int l0 = 3, int l1 = 2, int dc = 1) {
    return "id=" + id + "&supersaiyanlevel=" + std::to_string(l0) + "&supersaiyanlevel_1=" + std::to_string(l1) +
           "&is_double_coin=" + std::to_string(dc) + "&total_coin=" + std::to_string(coins);
}

// Answers are compared as whole strings, so the field order and the lack of spaces are part of the
// check. The defaults match those of backupForm: what backupForm(id, 900) stores, restoreJson(900)
// expects.
std::string restoreJson(int coins, int l0 = 3, int l1 = 2, int dc = 1) {
    return "{\"total_coin\":" + std::to_string(coins) + ",\"supersaiyanlevel\":" + std::to_string(l0) +
           ",\"supersaiyanlevel_1\":" + std::to_string(l1) + ",\"is_double_coin\":" + std::to_string(dc) + "}";
}

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class BackupServerTest : public ::testing::TestWithParam<Storage> {
protected:
    // A failure or a skip in here keeps the test body from running, while TearDown still runs. The
    // bodies can therefore rely on pg_ being set and ready in a Postgres run.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (auto& c : name)
            if (c == '/') c = '_';
        // The process id and the test name together keep parallel runs apart. The name of a
        // parameterised test contains a slash, as in "ConcurrentBackupsAllLand/SQLite", which
        // would otherwise become a subfolder.
        dir_ = fs::temp_directory_path() / ("sv-backup-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (GetParam() == Storage::Postgres) {
            pg_ = std::make_unique<testsrv::PostgresCluster>();
            if (!pg_->ok()) {
                if (testsrv::postgresRequired()) FAIL() << "PostgreSQL is required here: " << pg_->error();
                GTEST_SKIP() << pg_->error();
            }
        }
    }
    void TearDown() override {
        // The order matters: the server goes before the cluster it is connected to, and both go
        // before the folder. The error_code form of remove_all reports a failed cleanup without
        // throwing.
        server_.reset();
        pg_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The storage options of this run.
    std::vector<std::string> storage() const {
        if (GetParam() == Storage::Postgres) return {"--postgres", pg_->conninfo()};
        return {"--db", (dir_ / "backups.sqlite").string()};
    }
    // (Re)starts the server with the storage options and these.
    testsrv::ServerProcess& start(std::vector<std::string> more = {}) {
        // The old process has to be gone before the new one opens the same storage. Assigning over
        // server_ alone would not do, since the new process would be launched before the old one
        // was destroyed.
        server_.reset();
        auto opts = storage();
        opts.insert(opts.end(), more.begin(), more.end());
        server_ = std::make_unique<testsrv::ServerProcess>(opts);
        EXPECT_TRUE(server_->ok()) << server_->output();
        return *server_;
    }
    // Needs an earlier start(). Ask again after a restart instead of keeping the number, since it
    // belongs to the process that is running now.
    int port() const { return server_->port(); }

    fs::path dir_;
    std::unique_ptr<testsrv::PostgresCluster> pg_;
    std::unique_ptr<testsrv::ServerProcess> server_;
};

TEST_P(BackupServerTest, BackupThenRestoreReplacesAndUnknownCodesAreNotFound) {
    start();
    // The action travels in the query and the fields in the body; without act the request is a
    // backup.
    EXPECT_EQ(post(port(), "/", backupForm("4816", 900)).body, "OK");
    Reply r = post(port(), "/?act=restore", "id=4816");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, restoreJson(900));
    // A second backup under the same code replaces the first, whatever the path.
    EXPECT_EQ(post(port(), "/stormvane/backup", backupForm("4816", 5, 0, 22, 0)).status, 200);
    // Five coins replace 900: the newer backup wins as a whole, and no larger value is kept from
    // the older one.
    EXPECT_EQ(post(port(), "/stormvane/backup?act=restore", "id=4816").body, restoreJson(5, 0, 22, 0));
    // Codes are told apart exactly (case and length).
    EXPECT_EQ(post(port(), "/?act=restore", "id=48160").body, "Data not found");
    EXPECT_EQ(post(port(), "/", backupForm("Abcd", 1)).body, "OK");
    EXPECT_EQ(post(port(), "/?act=restore", "id=abcd").body, "Data not found");
    EXPECT_EQ(post(port(), "/?act=restore", "id=Abcd").body, restoreJson(1));
}

TEST_P(BackupServerTest, ConcurrentBackupsAllLand) {
    // The 160 backups come from one address in a short time, so the flood limit has to be out of
    // the way.
    start({"--rate-limit", "0"});
    std::vector<std::thread> players;
    std::atomic<int> acknowledged{0};
    for (int p = 0; p < 16; ++p)
        players.emplace_back([&, p] {
            for (int i = 1; i <= 10; ++i)
                if (post(port(), "/", backupForm("player-" + std::to_string(p), p * 100 + i)).body == "OK")
                    ++acknowledged;
        });
    for (auto& t : players) t.join();
    EXPECT_EQ(acknowledged, 160);
    // A player's ten posts run one after another in a single thread, so the last one has to win:
    // player 3 ends with 3 * 100 + 10 = 310 coins.
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(post(port(), "/?act=restore", "id=player-" + std::to_string(p)).body, restoreJson(p * 100 + 10));
}

TEST_P(BackupServerTest, EveryFieldIsChecked) {
    start();
    // One character over the longest id; substr(1) drops one and gives the 64 that are still
    // accepted.
    const std::string sixtyFive(65, 'a');
    // Both sides of the limits are tried: ids of 64 and 65 characters, coins of 2147483647 and
    // 2147483648. "%2B1" decodes to "+1", so the sign reaches the number check instead of being
    // read as a space.
    const struct {
        const char* what;
        std::string target, body;
        int status;
    } cases[] = {
        {"id too short", "/", backupForm("481", 1), 400},
        {"id too long", "/", backupForm(sixtyFive, 1), 400},
        {"id of 64 is fine", "/", backupForm(sixtyFive.substr(1), 1), 200},
        {"id with a space", "/", backupForm("48%2016", 1), 400},
        {"id with a quote", "/", backupForm("48'16", 1), 400},
        {"id missing", "/", "supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=1", 400},
        {"id twice", "/?act=restore", "id=4816&id=4817", 400},
        {"field missing", "/", "id=4816&supersaiyanlevel=1&supersaiyanlevel_1=1&total_coin=1", 400},
        {"field twice", "/", backupForm("4816", 1) + "&total_coin=2", 400},
        {"not a number", "/", "id=4816&supersaiyanlevel=x&supersaiyanlevel_1=1&is_double_coin=0&total_coin=1", 400},
        {"a plus sign", "/", "id=4816&supersaiyanlevel=%2B1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=1", 400},
        {"a fraction", "/", "id=4816&supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=1.5", 400},
        {"leading zero", "/", backupForm("4816", 0) + "0", 200},  // "00" is still zero
        {"coins past 32 bits", "/",
         "id=4816&supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=2147483648", 400},
        {"largest coins", "/", "id=4816&supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=2147483647",
         200},
        {"negative coins", "/", backupForm("4816", -1), 400},
        {"level above 22", "/", backupForm("4816", 1, 23), 400},
        {"negative level", "/", backupForm("4816", 1, 1, -1), 400},
        {"unknown fields are ignored", "/", backupForm("4816", 1, 1, 1, 0) + "&x=1", 200},
        {"unknown act", "/?act=delete", "id=4816", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(post(port(), c.target, c.body).status, c.status);
    }
    EXPECT_EQ(post(port(), "/", backupForm("4816", 1), "application/json").status, 400);
    // The body is 12 + 4096 = 4108 bytes long. It also lacks the backup fields, so 413 instead of
    // 400 shows that the size is judged first.
    EXPECT_EQ(post(port(), "/", "id=4816&pad=" + std::string(4096, 'x')).status, 413);
    httplib::Client c("127.0.0.1", port());
    // A GET is refused even with a complete query, so a code cannot be restored by opening a link
    // that carries it.
    auto g = c.Get("/?act=restore&id=4816");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->status, 405);
}

TEST_P(BackupServerTest, FailedRestoresAndFloodsAreLimitedPerAddress) {
    start({"--rate-limit", "30"});
    EXPECT_EQ(post(port(), "/", backupForm("right-code", 7)).status, 200);
    // These five misses use up the allowance for failed restores; the sixth attempt is refused
    // before the code matters.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(post(port(), "/?act=restore", "id=guess" + std::to_string(i)).body, "Data not found");
    // Guessing is over for a minute, even for the right code; backups still go through.
    EXPECT_EQ(post(port(), "/?act=restore", "id=guess9").status, 429);
    EXPECT_EQ(post(port(), "/?act=restore", "id=right-code").status, 429);
    EXPECT_EQ(post(port(), "/", backupForm("right-code", 8)).status, 200);
    // Any request counts towards the flood limit.
    int answered = 0, refused = 0;
    // Nine requests came before this loop: one backup, five misses, two refused restores and one
    // more backup. The refused ones count too, so 30 - 9 = 21 of these are answered and the last
    // nine get 429.
    for (int i = 0; i < 30; ++i) (post(port(), "/", backupForm("right-code", i)).status == 429 ? refused : answered)++;
    EXPECT_EQ(answered, 30 - 9);
    EXPECT_EQ(refused, 9);
}

TEST_P(BackupServerTest, StorageHoldsOnlyKeyedHashesAndAcknowledgedBackupsSurviveSigkill) {
    start();
    const std::string code = "Zq7-secret_code";
    ASSERT_EQ(post(port(), "/", backupForm(code, 4242)).body, "OK");
    // SIGKILL cannot be caught, so the server gets no chance to flush anything: whatever it
    // answered "OK" to must already be stored. The restore below also needs the same hashing key
    // after the restart, or the code would no longer match its row.
    server_->kill();
    start();
    EXPECT_EQ(post(port(), "/?act=restore", "id=" + code).body, restoreJson(4242));
    EXPECT_EQ(server_->stop(), 0) << "SIGTERM ends it cleanly";
    EXPECT_NE(server_->output().find("stopped"), std::string::npos);
    EXPECT_EQ(server_->output().find(code), std::string::npos) << "the code is never printed";

    std::string stored;
    if (GetParam() == Storage::SQLite) {
        // Reads whatever lies in the folder, not just the database file, so a code left in a side
        // file would be found too.
        for (const auto& e : fs::directory_iterator(dir_)) stored += fileText(e.path());
    } else {
        PGconn* c = PQconnectdb(pg_->conninfo().c_str());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK);
        PGresult* r = PQexec(c, "SELECT id_hash FROM backups");
        for (int i = 0; i < PQntuples(r); ++i) stored += std::string(PQgetvalue(r, i, 0)) + "\n";
        PQclear(r);
        PQfinish(c);
        // One row gives 64 digits plus the newline added above, 65 in all; a second row would make
        // it 130.
        EXPECT_EQ(stored.size(), 65u) << "one hashed id of 64 hex digits";
    }
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(code), std::string::npos) << "the database holds the code itself";
}

TEST_P(BackupServerTest, DisabledBackupsAndTheAllowedOrigin) {
    start();
    ASSERT_EQ(post(port(), "/", backupForm("4816", 10)).body, "OK");
    // Same storage as before, so the backup of 10 coins is still there. The restore giving 10 and
    // not 99 shows that the refused backup wrote nothing.
    start({"--disabled", "--allow-origin", "https://play.example"});
    EXPECT_EQ(post(port(), "/", backupForm("4816", 99)).body, "disabled");
    EXPECT_EQ(post(port(), "/?act=restore", "id=4816").body, restoreJson(10)) << "restores still work";

    httplib::Client c("127.0.0.1", port());
    // This is the preflight a browser sends before some cross-origin requests; without a matching
    // answer it holds the real request back.
    auto pre = c.Options("/", {{"Origin", "https://play.example"}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Methods"), "POST");
    auto mine =
        c.Post("/?act=restore", {{"Origin", "https://play.example"}}, "id=4816", "application/x-www-form-urlencoded");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    auto other =
        c.Post("/?act=restore", {{"Origin", "https://evil.example"}}, "id=4816", "application/x-www-form-urlencoded");
    ASSERT_TRUE(other);
    // The request itself is still answered. It is the browser that keeps the answer from the page
    // when this header is absent.
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

TEST_P(BackupServerTest, InstancesSharingStorageHashAlike) {
    if (GetParam() == Storage::SQLite) {
        // Two files, one key file: the same hashes, so a backup moved between them restores.
        auto key = (dir_ / "key.hex").string();
        testsrv::ServerProcess a({"--db", (dir_ / "a.sqlite").string(), "--key-file", key});
        ASSERT_TRUE(a.ok());
        ASSERT_EQ(post(a.port(), "/", backupForm("4816", 31)).body, "OK");
        // The mask keeps just the group and other bits, so the key file may be open to its owner
        // and to nobody else: 0600 passes, 0640 does not.
        EXPECT_EQ(fs::status(key).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        EXPECT_EQ(a.stop(), 0);
        // Copied only after the first server has stopped, so that the single file holds the
        // finished database.
        fs::copy_file(dir_ / "a.sqlite", dir_ / "b.sqlite");
        testsrv::ServerProcess b({"--db", (dir_ / "b.sqlite").string(), "--key-file", key});
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(post(b.port(), "/?act=restore", "id=4816").body, restoreJson(31));
        // The temporary stream is closed at the end of this statement, before the server reads the
        // file.
        std::ofstream(dir_ / "bad.hex") << "not a key";
        testsrv::ServerProcess bad({"--db", (dir_ / "c.sqlite").string(), "--key-file", (dir_ / "bad.hex").string()});
        EXPECT_FALSE(bad.ok());
        return;
    }
    // Two instances on one PostgreSQL database: the first makes the key, the second uses it.
    testsrv::ServerProcess a(storage()), b(storage());
    ASSERT_TRUE(a.ok() && b.ok()) << a.output() << b.output();
    // Tried in both directions while both processes run: 64 coins written through one are read
    // through the other, then 65 the other way round. An instance with a key of its own would
    // answer "Data not found".
    ASSERT_EQ(post(a.port(), "/", backupForm("4816", 64)).body, "OK");
    EXPECT_EQ(post(b.port(), "/?act=restore", "id=4816").body, restoreJson(64));
    ASSERT_EQ(post(b.port(), "/", backupForm("4816", 65)).body, "OK");
    EXPECT_EQ(post(a.port(), "/?act=restore", "id=4816").body, restoreJson(65));
}

// The names returned here become the last part of each test name, and so of its folder in SetUp.
INSTANTIATE_TEST_SUITE_P(Storage, BackupServerTest, ::testing::Values(Storage::SQLite, Storage::Postgres),
                         [](const auto& info) { return info.param == Storage::SQLite ? "SQLite" : "Postgres"; });

TEST(BackupServerOptions, HelpListsEveryOptionAndBadOptionsAreRefused) {
    testsrv::ServerProcess help({"--help"});
    const std::string& text = help.output();
    for (const char* opt : {"--listen", "--db", "--postgres", "--key-file", "--disabled", "--allow-origin"})
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
    EXPECT_EQ(help.stop(), 0);
    // The first entry spells out its type because the element type of the list is deduced from it;
    // the bare braces after it could not supply one. A browser sends an origin as scheme and
    // lower-case host without a path, so the last three values could never match one.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--listen", "127.0.0.1:99999"},
                                                {"--threads", "0"},
                                                {"--frobnicate"},
                                                {"--db"},
                                                {"--allow-origin", "*"},
                                                {"--allow-origin", "null"},
                                                {"--allow-origin", "https://play.example/"},
                                                {"--allow-origin", "https://Play.example"},
                                                {"--allow-origin", "play.example"}}) {
        testsrv::ServerProcess p(bad);
        EXPECT_FALSE(p.ok());
        // Exit code 2 tells a refused command line from a clean end, which gives 0.
        EXPECT_EQ(p.stop(), 2);
    }
}

}  // namespace

// The backup server on its own, as a player's game or an attacker would meet
// it: its real program on a loopback port, on SQLite and on a throw-away
// PostgreSQL. Round trips replace, every field is checked, short codes only
// restore, failed restores, floods and writes per code are limited, posts
// from other sites are refused, the database never holds an access code nor
// the key, an acknowledged backup survives SIGKILL, and a server whose key
// file is missing or another refuses to start.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "backup_server_process.h"
#include "server/backup_store.h"
#include "server/id_hasher.h"
#include "server/options.h"

namespace {

namespace fs = std::filesystem;

// Runs the backup server as a separate process and talks to it over HTTP on a loopback port, then
// judges its answers, its output and its files. The fixture is parameterised by storage, so each
// of its tests runs once on SQLite and once on PostgreSQL. Its start method replaces the process
// but keeps the test's folder and database, which is how restarts are tested. Request bodies come
// from backupForm and expected answers from restoreJson, which share their argument order and
// defaults. The plain tests at the end cover an older SQLite file, the command line and the
// configuration file.
enum class Storage { SQLite, Postgres };

// A status of 0 stands for no HTTP answer at all, so a lost connection or a timeout fails a
// comparison with any real status or body.
struct Reply {
    int status = 0;
    std::string body;
};

// Makes a client of its own for each call, so several threads can use it at once. Reading stops
// after ten seconds, which turns a stuck server into a failed check instead of a hang.
Reply post(int port, const std::string& target, const std::string& body,
           const std::string& type = "application/x-www-form-urlencoded", const httplib::Headers& headers = {}) {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(10, 0);
    auto r = c.Post(target.c_str(), headers, body, type.c_str());
    if (!r) return {};
    return {r->status, r->body};
}

// The id goes in as it stands, without escaping, so a case can send an encoded space as "48%2016"
// or a bare quote. total_coin comes last, which lets a case lengthen the number by appending:
// coins 0 plus "0" sends total_coin=00.
std::string backupForm(const std::string& id, int coins, int l0 = 3, int l1 = 2, int dc = 1) {
    return "id=" + id + "&supersaiyanlevel=" + std::to_string(l0) + "&supersaiyanlevel_1=" + std::to_string(l1) +
           "&is_double_coin=" + std::to_string(dc) + "&total_coin=" + std::to_string(coins);
}

// Spells the answer out character by character, since the tests compare bodies as text; another
// field order or an added space on the server's side would fail them.
std::string restoreJson(int coins, int l0 = 3, int l1 = 2, int dc = 1) {
    return "{\"total_coin\":" + std::to_string(coins) + ",\"supersaiyanlevel\":" + std::to_string(l0) +
           ",\"supersaiyanlevel_1\":" + std::to_string(l1) + ",\"is_double_coin\":" + std::to_string(dc) + "}";
}

// A file that cannot be opened gives an empty string, so a database side file that does not exist
// adds nothing to the text searched.
std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test a folder of its own and, for PostgreSQL, a cluster of its own, with at most one
// server held in server_. Tests that need two servers at a time create the others as local
// variables.
class BackupServerTest : public ::testing::TestWithParam<Storage> {
protected:
    void SetUp() override {
        // The name of a parameterised test carries a slash before the parameter, as in
        // EveryFieldIsChecked/SQLite, which would turn into a subfolder; with an underscore it
        // stays one folder name. The process id in the path keeps runs side by side apart.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (auto& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("sv-backup-" + std::to_string(::getpid()) + "-" + name);
        // Leftovers of an earlier run with the same process id are removed, so the test starts
        // without a database or a key.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (GetParam() == Storage::Postgres) {
            pg_ = std::make_unique<testsrv::PostgresCluster>();
            if (!pg_->ok()) {
                // Where PostgreSQL is required its absence is a failure, elsewhere the test is
                // skipped. Either way SetUp returns here and the test's body does not run.
                if (testsrv::postgresRequired()) FAIL() << "PostgreSQL is required here: " << pg_->error();
                GTEST_SKIP() << pg_->error();
            }
        }
    }
    void TearDown() override {
        // The order matters: the server goes before the cluster it is connected to, and the folder
        // goes last, once neither uses it any more. The error code variant of remove_all reports a
        // failure there instead of throwing.
        server_.reset();
        pg_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The storage options of this run (the key file in the test's folder either way).
    std::vector<std::string> storage() const {
        if (GetParam() == Storage::Postgres) return {"--postgres", pg_->conninfo(), "--key-file", keyFile()};
        // No key file is named for SQLite, so the server falls back to its default beside the
        // database, which is the path keyFile() gives.
        return {"--db", (dir_ / "backups.sqlite").string()};
    }
    std::string keyFile() const { return (dir_ / "stormvane-backups.key").string(); }
    // Stores a backup the way an older server did, under any code (the server must be stopped for SQLite).
    void plant(const std::string& code, const backup::Backup& b) {
        auto store = GetParam() == Storage::Postgres ? backup::openPostgresStore(pg_->conninfo(), 1)
                                                     : backup::openSqliteStore((dir_ / "backups.sqlite").string());
        // The key is settled from the same store and key file that the server uses, so the hash
        // planted here is the one it will look up. Writing straight to the store goes round the
        // HTTP checks, which is how a code of four characters gets in.
        store->put(backup::IdHasher(backup::IdHasher::settleKey(*store, keyFile())).hash(code), b);
    }
    // (Re)starts the server with the storage options and these.
    testsrv::ServerProcess& start(std::vector<std::string> more = {}) {
        // The old process ends before the new one is made, so the two are never on the same SQLite
        // file together. Making the new one first and then assigning it would overlap them.
        server_.reset();
        auto opts = storage();
        opts.insert(opts.end(), more.begin(), more.end());
        server_ = std::make_unique<testsrv::ServerProcess>(opts);
        // An ASSERT cannot be used in a function that returns a value, so a failed start is
        // recorded here with the server's output and the test goes on.
        EXPECT_TRUE(server_->ok()) << server_->output();
        return *server_;
    }
    // Has to be asked again after each start, as a new process may listen on another port.
    int port() const { return server_->port(); }

    fs::path dir_;
    std::unique_ptr<testsrv::PostgresCluster> pg_;
    // Declared after pg_, so that plain destruction also ends the server before the cluster.
    std::unique_ptr<testsrv::ServerProcess> server_;
};

TEST_P(BackupServerTest, BackupThenRestoreReplacesAndUnknownCodesAreNotFound) {
    start();
    EXPECT_EQ(post(port(), "/", backupForm("K7QMZ2WRXA", 900)).body, "OK");
    Reply r = post(port(), "/?act=restore", "id=K7QMZ2WRXA");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, restoreJson(900));
    // A second backup under the same code replaces the first, whatever the path.
    EXPECT_EQ(post(port(), "/stormvane/backup", backupForm("K7QMZ2WRXA", 5, 0, 22, 0)).status, 200);
    // The new record differs from the first in every field (5, 0, 22, 0 against 900, 3, 2, 1), so
    // a value carried over from the old one would show.
    EXPECT_EQ(post(port(), "/stormvane/backup?act=restore", "id=K7QMZ2WRXA").body, restoreJson(5, 0, 22, 0));
    // Codes are told apart exactly (case and length).
    EXPECT_EQ(post(port(), "/?act=restore", "id=K7QMZ2WRXA0").body, "Data not found");
    EXPECT_EQ(post(port(), "/", backupForm("Abcdefghij", 1)).body, "OK");
    // Only the case of the first letter differs from the stored code, and that is enough to miss
    // it.
    EXPECT_EQ(post(port(), "/?act=restore", "id=abcdefghij").body, "Data not found");
    EXPECT_EQ(post(port(), "/?act=restore", "id=Abcdefghij").body, restoreJson(1));
}

TEST_P(BackupServerTest, ShortCodesOnlyRestoreWhatTheyHold) {
    // SQLite needs a first run to make its file and key, and the server is stopped again before
    // plant opens the same file. With PostgreSQL plant works on the empty database, and the server
    // then starts on what it left.
    if (GetParam() == Storage::SQLite) {
        start();  // makes the file and the key
        server_->stop();
    }
    // The figures stand in the order restoreJson takes them: coins, the two levels, then the
    // double coin flag.
    plant("4816", {77, 4, 2, 1});
    start();
    EXPECT_EQ(post(port(), "/?act=restore", "id=4816").body, restoreJson(77, 4, 2, 1));
    Reply w = post(port(), "/", backupForm("4816", 78));
    EXPECT_EQ(w.status, 400);
    EXPECT_NE(w.body.find("at least 10 characters"), std::string::npos) << w.body;
    // One character short of the minimum of ten, so this marks the boundary for writing; restoring
    // accepts the four characters of "4816".
    EXPECT_EQ(post(port(), "/", backupForm("481600000", 1)).status, 400) << "nine characters";
    EXPECT_EQ(post(port(), "/?act=restore", "id=4816").body, restoreJson(77, 4, 2, 1)) << "nothing was written";
    // The player moves the progress to a long code.
    EXPECT_EQ(post(port(), "/", backupForm("4816-moved-on", 77, 4, 2, 1)).body, "OK");
    EXPECT_EQ(post(port(), "/?act=restore", "id=4816-moved-on").body, restoreJson(77, 4, 2, 1));
}

TEST_P(BackupServerTest, ConcurrentBackupsAllLand) {
    // All sixteen threads come from one address, so the request limit is switched off with 0 and
    // the connection limit is raised to 64, well above the sixteen at work.
    start({"--rate-limit", "0", "--max-connections-per-address", "64"});
    std::vector<std::thread> players;
    std::atomic<int> acknowledged{0};
    // Each thread writes ten times to a code of its own, one request after the other, so the final
    // value is known: player 3 ends on 3 * 100 + 10 = 310.
    for (int p = 0; p < 16; ++p)
        players.emplace_back([&, p] {
            for (int i = 1; i <= 10; ++i)
                if (post(port(), "/", backupForm("player-code-" + std::to_string(p), p * 100 + i)).body == "OK")
                    ++acknowledged;
        });
    // Joining first makes sure that every count is in and every last write is done before the
    // checks read them.
    for (auto& t : players) t.join();
    EXPECT_EQ(acknowledged, 160);
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(post(port(), "/?act=restore", "id=player-code-" + std::to_string(p)).body, restoreJson(p * 100 + 10));
}

TEST_P(BackupServerTest, EveryFieldIsChecked) {
    start();
    // One character over the longest id allowed; substr(1) cuts it to exactly 64 for the case that
    // must pass.
    const std::string sixtyFive(65, 'a');
    // The number cases sit on their limits: 2147483647 is the largest signed 32-bit value and
    // passes, one more is refused, and levels end at 22, so 23 fails. Statuses alone are compared,
    // so an accepted case simply overwrites the record of the one before.
    const struct {
        const char* what;
        std::string target, body;
        int status;
    } cases[] = {
        {"id too short", "/", backupForm("481", 1), 400},
        {"id too short to restore", "/?act=restore", "id=481", 400},
        {"id too long", "/", backupForm(sixtyFive, 1), 400},
        {"id of 64 is fine", "/", backupForm(sixtyFive.substr(1), 1), 200},
        {"id with a space", "/", backupForm("48%2016", 1), 400},
        {"id with a quote", "/", backupForm("48'16", 1), 400},
        {"id missing", "/", "supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=1", 400},
        {"id twice", "/?act=restore", "id=K7QMZ2WRXA&id=4817", 400},
        {"field missing", "/", "id=K7QMZ2WRXA&supersaiyanlevel=1&supersaiyanlevel_1=1&total_coin=1", 400},
        {"field twice", "/", backupForm("K7QMZ2WRXA", 1) + "&total_coin=2", 400},
        {"not a number", "/", "id=K7QMZ2WRXA&supersaiyanlevel=x&supersaiyanlevel_1=1&is_double_coin=0&total_coin=1",
         400},
        {"a plus sign", "/", "id=K7QMZ2WRXA&supersaiyanlevel=%2B1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=1",
         400},
        {"a fraction", "/", "id=K7QMZ2WRXA&supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=1.5",
         400},
        {"leading zero", "/", backupForm("K7QMZ2WRXA", 0) + "0", 200},  // "00" is still zero
        {"coins past 32 bits", "/",
         "id=K7QMZ2WRXA&supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=2147483648", 400},
        {"largest coins", "/",
         "id=K7QMZ2WRXA&supersaiyanlevel=1&supersaiyanlevel_1=1&is_double_coin=0&total_coin=2147483647", 200},
        {"negative coins", "/", backupForm("K7QMZ2WRXA", -1), 400},
        {"level above 22", "/", backupForm("K7QMZ2WRXA", 1, 23), 400},
        {"negative level", "/", backupForm("K7QMZ2WRXA", 1, 1, -1), 400},
        {"unknown fields are ignored", "/", backupForm("K7QMZ2WRXA", 1, 1, 1, 0) + "&x=1", 200},
        {"unknown act", "/?act=delete", "id=K7QMZ2WRXA", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(post(port(), c.target, c.body).status, c.status);
    }
    // The form itself is valid here, so the 400 can only come from the content type.
    EXPECT_EQ(post(port(), "/", backupForm("K7QMZ2WRXA", 1), "application/json").status, 400);
    // This body also lacks required fields, which alone would give 400; the 413 shows that the
    // size is judged first.
    EXPECT_EQ(post(port(), "/", "id=K7QMZ2WRXA&pad=" + std::string(4096, 'x')).status, 413);
    httplib::Client c("127.0.0.1", port());
    // Names an act and a code that the cases above have stored, and is still turned away, because
    // the method is GET.
    auto g = c.Get("/?act=restore&id=K7QMZ2WRXA");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->status, 405);
}

TEST_P(BackupServerTest, FailedRestoresAndFloodsAreLimitedPerAddress) {
    // The flood limit is lowered to 30 to be within reach, and the limit on writes per code is
    // switched off, since this test writes the same code many times over.
    start({"--rate-limit", "30", "--code-write-limit", "0"});
    EXPECT_EQ(post(port(), "/", backupForm("right-code-1", 7)).status, 200);
    // Five misses are allowed with the failed restore limit at its default, and the next restore
    // from this address gets 429. Each guess uses another code, so it is the address that is
    // counted here and not a single code.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(post(port(), "/?act=restore", "id=guess-code-" + std::to_string(i)).body, "Data not found");
    // Guessing is over for a minute, even for the right code; backups still go through.
    EXPECT_EQ(post(port(), "/?act=restore", "id=guess-code-9").status, 429);
    EXPECT_EQ(post(port(), "/?act=restore", "id=right-code-1").status, 429);
    EXPECT_EQ(post(port(), "/", backupForm("right-code-1", 8)).status, 200);
    // Any request counts towards the flood limit.
    int answered = 0, refused = 0;
    for (int i = 0; i < 30; ++i)
        (post(port(), "/", backupForm("right-code-1", i)).status == 429 ? refused : answered)++;
    // Nine requests came before the loop: one backup, five guesses, two refused restores and
    // another backup. That leaves 30 - 9 = 21 for the loop, so the restores answered with 429 used
    // up part of the allowance as well.
    EXPECT_EQ(answered, 30 - 9);
    EXPECT_EQ(refused, 9);
}

TEST_P(BackupServerTest, WritesAndFailedRestoresAreLimitedPerCode) {
    // Both limits per address are switched off, so a 429 can only come from the limits per code:
    // three writes and two failed restores.
    start({"--rate-limit", "0", "--failed-restore-limit", "0", "--code-write-limit", "3", "--code-failed-restore-limit",
           "2"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(post(port(), "/", backupForm("busy-player-1", i)).status, 200);
    EXPECT_EQ(post(port(), "/", backupForm("busy-player-1", 9)).status, 429);
    // The accepted writes carried 0, 1 and 2 coins, so reading 2 shows that the fourth, with 9,
    // left no trace.
    EXPECT_EQ(post(port(), "/?act=restore", "id=busy-player-1").body, restoreJson(2))
        << "the refused one wrote nothing";
    EXPECT_EQ(post(port(), "/", backupForm("busy-player-2", 1)).status, 200) << "other codes are not held up";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(post(port(), "/?act=restore", "id=nobody-here-1").body, "Data not found");
    // Failed restores are counted by the code asked for, even when nothing is stored under it; the
    // next code still has its own allowance.
    EXPECT_EQ(post(port(), "/?act=restore", "id=nobody-here-1").status, 429);
    EXPECT_EQ(post(port(), "/?act=restore", "id=nobody-here-2").body, "Data not found");
}

TEST_P(BackupServerTest, StorageHoldsOnlyKeyedHashesAndAcknowledgedBackupsSurviveSigkill) {
    start();
    const std::string code = "Zq7-secret_code";
    // The key is the first 64 characters of the file. A line break after it must not be part of
    // the search text, or the search below would miss a key stored without one.
    const std::string key = fileText(keyFile()).substr(0, 64);
    ASSERT_EQ(post(port(), "/", backupForm(code, 4242)).body, "OK");
    // SIGKILL leaves the process no chance to finish anything, so the backup must have reached the
    // storage before the "OK" went out.
    server_->kill();
    start();
    EXPECT_EQ(post(port(), "/?act=restore", "id=" + code).body, restoreJson(4242));
    // The server is stopped before its output and files are read, so that both are complete.
    EXPECT_EQ(server_->stop(), 0) << "SIGTERM ends it cleanly";
    EXPECT_NE(server_->output().find("stopped"), std::string::npos);
    EXPECT_EQ(server_->output().find(code), std::string::npos) << "the code is never printed";

    std::string stored;
    if (GetParam() == Storage::SQLite) {
        // Reads every file in the folder and not just the database, because a code could also
        // remain in the database's side files.
        for (const auto& e : fs::directory_iterator(dir_)) stored += fileText(e.path());
    } else {
        PGconn* c = PQconnectdb(pg_->conninfo().c_str());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK);
        PGresult* r = PQexec(c, "SELECT id_hash FROM backups");
        for (int i = 0; i < PQntuples(r); ++i) stored += std::string(PQgetvalue(r, i, 0)) + "\n";
        PQclear(r);
        PQfinish(c);
        // One backup was made, so there is one row: 64 digits and the line break added above make
        // 65.
        EXPECT_EQ(stored.size(), 65u) << "one hashed id of 64 hex digits";
    }
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(code), std::string::npos) << "the database holds the code itself";
    if (GetParam() == Storage::SQLite) {
        // The text gathered above includes the key file, where the key is bound to be found, so
        // this search starts over with the database and its write-ahead log only.
        stored = fileText(dir_ / "backups.sqlite") + fileText(dir_ / "backups.sqlite-wal");
        EXPECT_EQ(stored.find(key), std::string::npos) << "the database holds the key";
        // The mask leaves out the owner's bits: a mode of 0600 passes, while 0640 fails for the
        // group's read bit.
        for (const char* f : {"backups.sqlite", "stormvane-backups.key"})
            EXPECT_EQ(fs::status(dir_ / f).permissions() & (fs::perms::group_all | fs::perms::others_all),
                      fs::perms::none)
                << f;
    }
}

TEST_P(BackupServerTest, DisabledBackupsAndTheAllowedOrigin) {
    start();
    ASSERT_EQ(post(port(), "/", backupForm("K7QMZ2WRXA", 10)).body, "OK");
    // Runs on the same storage as before, so the backup with 10 coins is there to be restored.
    start({"--disabled", "--allow-origin", "https://play.example"});
    // The refusal is told by the body, and the restore that follows still gives 10 and not 99, so
    // nothing was stored.
    EXPECT_EQ(post(port(), "/", backupForm("K7QMZ2WRXA", 99)).body, "disabled");
    EXPECT_EQ(post(port(), "/?act=restore", "id=K7QMZ2WRXA").body, restoreJson(10)) << "restores still work";

    httplib::Client c("127.0.0.1", port());
    // This is the preflight request that a browser sends on its own before certain cross-origin
    // requests; the answer has to name the origin and the method, or the browser holds the real
    // request back.
    auto pre = c.Options("/", {{"Origin", "https://play.example"}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Methods"), "POST");
    auto mine = c.Post("/?act=restore", {{"Origin", "https://play.example"}}, "id=K7QMZ2WRXA",
                       "application/x-www-form-urlencoded");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    // A page's script can read a custom response header from another origin only if this header
    // lists it, so the two are checked together.
    EXPECT_EQ(mine->get_header_value("Access-Control-Expose-Headers"), "X-Stormvane-Backup");
    EXPECT_EQ(mine->get_header_value("X-Stormvane-Backup"), "1");
    // Another site's page (a form posted through its visitors' browsers) is refused, its body unread.
    start();
    // Browsers send the word "null" as the origin of pages that have none they can name, such as a
    // sandboxed frame, so it has to be refused like any foreign site.
    for (const char* origin : {"https://evil.example", "null"}) {
        httplib::Client d("127.0.0.1", port());
        auto other =
            d.Post("/", {{"Origin", origin}}, backupForm("K7QMZ2WRXA", 1), "application/x-www-form-urlencoded");
        ASSERT_TRUE(other);
        EXPECT_EQ(other->status, 403) << origin;
        EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
    }
    EXPECT_EQ(post(port(), "/?act=restore", "id=K7QMZ2WRXA").body, restoreJson(10)) << "nothing was written";
}

TEST_P(BackupServerTest, TheKeyFileMustBeTheDatabasesKey) {
    // Expects a server with these options to refuse to start, saying `why`.
    auto refuses = [&](std::vector<std::string> opts, const std::string& why) {
        testsrv::ServerProcess p(opts);
        EXPECT_FALSE(p.ok());
        // A start refused over the key ends with status 1, while a mistake in the options ends
        // with 2, as a later test checks.
        EXPECT_EQ(p.stop(), 1);
        EXPECT_NE(p.output().find(why), std::string::npos) << p.output();
    };
    // Two kinds of wrong key file: a well-formed key that belongs to no database here, and a text
    // that is no key at all. Each has to give its own message.
    std::ofstream(dir_ / "other.key") << backup::IdHasher::freshKey() << "\n";
    std::ofstream(dir_ / "bad.key") << "not a key";
    if (GetParam() == Storage::SQLite) {
        // Two files, one key file: the same hashes, so a backup moved between them restores.
        auto key = (dir_ / "key.hex").string();
        testsrv::ServerProcess a({"--db", (dir_ / "a.sqlite").string(), "--key-file", key});
        ASSERT_TRUE(a.ok()) << a.output();
        ASSERT_EQ(post(a.port(), "/", backupForm("K7QMZ2WRXA", 31)).body, "OK");
        EXPECT_EQ(a.stop(), 0);
        // Copied only after a clean stop, when the main file holds everything; records still
        // waiting in a write-ahead log would not come along with it.
        fs::copy_file(dir_ / "a.sqlite", dir_ / "b.sqlite");
        testsrv::ServerProcess b({"--db", (dir_ / "b.sqlite").string(), "--key-file", key});
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(post(b.port(), "/?act=restore", "id=K7QMZ2WRXA").body, restoreJson(31));
        EXPECT_EQ(b.stop(), 0);
        const std::string b_db = (dir_ / "b.sqlite").string();
        refuses({"--db", b_db}, "is missing");  // the default key file beside it was never made
        refuses({"--db", b_db, "--key-file", (dir_ / "other.key").string()}, "is not the key");
        refuses({"--db", b_db, "--key-file", (dir_ / "bad.key").string()}, "does not hold a key");
        EXPECT_FALSE(fs::exists(dir_ / "stormvane-backups.key")) << "no key is made for a database that has one";
        return;
    }
    // Two instances on one PostgreSQL database share its key file; another key (or none) is refused.
    testsrv::ServerProcess a(storage()), b(storage());
    ASSERT_TRUE(a.ok() && b.ok()) << a.output() << b.output();
    ASSERT_EQ(post(a.port(), "/", backupForm("K7QMZ2WRXA", 64)).body, "OK");
    EXPECT_EQ(post(b.port(), "/?act=restore", "id=K7QMZ2WRXA").body, restoreJson(64));
    ASSERT_EQ(post(b.port(), "/", backupForm("K7QMZ2WRXA", 65)).body, "OK");
    EXPECT_EQ(post(a.port(), "/?act=restore", "id=K7QMZ2WRXA").body, restoreJson(65));
    refuses({"--postgres", pg_->conninfo(), "--key-file", (dir_ / "other.key").string()}, "is not the key");
    // The database already belongs to a key, so a missing file is refused and not filled with a
    // new key, under which the stored hashes could no longer be found.
    refuses({"--postgres", pg_->conninfo(), "--key-file", (dir_ / "none.key").string()}, "is missing");
}

// The last argument ends each test's name in SQLite or Postgres instead of 0 or 1, and SetUp
// carries that name on into the folder's name.
INSTANTIATE_TEST_SUITE_P(Storage, BackupServerTest, ::testing::Values(Storage::SQLite, Storage::Postgres),
                         [](const auto& info) { return info.param == Storage::SQLite ? "SQLite" : "Postgres"; });

// A file from the server before the key had a file of its own: the key inside,
// no layout version. Started on it, the server moves the key out and keeps every backup.
TEST(BackupServerLayout, AnOlderServersFileIsBroughtUpToDate) {
    fs::path dir = fs::temp_directory_path() / ("sv-backup-old-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The key is made here so that the old row can be hashed with it and the file written by the
    // server can be compared with it at the end.
    const std::string db = (dir / "old.sqlite").string(), key = backup::IdHasher::freshKey();
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "old.sqlite").c_str(), &h), SQLITE_OK);
        // In column order the row holds 55 coins, levels 6 and 5, the double coin flag 1 and an
        // update time of 0; the restore below expects the first four back. Its id is hashed with
        // the same key that goes into the server_key table.
        std::string sql =
            "CREATE TABLE backups (id_hash TEXT PRIMARY KEY, total_coin INTEGER NOT NULL,"
            " supersaiyanlevel INTEGER NOT NULL, supersaiyanlevel_1 INTEGER NOT NULL,"
            " is_double_coin INTEGER NOT NULL, updated_at INTEGER NOT NULL) WITHOUT ROWID;"
            "CREATE TABLE server_key (id INTEGER PRIMARY KEY CHECK (id = 1), key TEXT NOT NULL);"
            "INSERT INTO server_key VALUES (1, '" +
            key + "');INSERT INTO backups VALUES ('" + backup::IdHasher(key).hash("4816") + "', 55, 6, 5, 1, 0);";
        ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the server starts, so that it has the file to itself while it changes the
        // layout.
        sqlite3_close(h);
    }
    {
        // The inner scope destroys the process before the test opens the database again to look
        // inside.
        testsrv::ServerProcess s({"--db", db});
        ASSERT_TRUE(s.ok()) << s.output();
        EXPECT_EQ(post(s.port(), "/?act=restore", "id=4816").body, restoreJson(55, 6, 5, 1));
    }
    // The key has to be moved and not replaced, since another one would give other hashes and lose
    // the stored row.
    EXPECT_EQ(fileText(dir / "stormvane-backups.key").substr(0, 64), key);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "old.sqlite").c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // One row answers both questions: how many tables named server_key are left, and the
    // user_version, where SQLite lets a program keep a layout number of its own.
    sqlite3_prepare_v2(h,
                       "SELECT (SELECT count(*) FROM sqlite_master WHERE name = 'server_key'), user_version"
                       " FROM pragma_user_version",
                       -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0) << "the key left the database";
    EXPECT_EQ(sqlite3_column_int(st, 1), backup::kSchemaVersion);
    sqlite3_finalize(st);
    sqlite3_close(h);
    fs::remove_all(dir);
}

TEST(BackupServerOptions, HelpListsEveryOptionAndBadOptionsAreRefused) {
    testsrv::ServerProcess help({"--help"});
    const std::string& text = help.output();
    for (const char* opt : {"--listen", "--db", "--postgres", "--key-file", "--disabled", "--allow-origin",
                            "--trusted-proxy", "--config", "--log-level", "--version"})
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
    EXPECT_EQ(help.stop(), 0);
    testsrv::ServerProcess version({"-V"});
    // The name is matched with the space after it, which leaves the version that follows open.
    EXPECT_NE(version.output().find("stormvane-backup-server "), std::string::npos);
    EXPECT_EQ(version.stop(), 0);
    // Each list holds one mistake. Port 99999 is past the highest possible 65535, and the refused
    // origins are a wildcard, the word null, a trailing slash, a capital letter and a missing
    // scheme: an origin has to be written just as a browser sends it, or a plain comparison would
    // never match.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--listen", "127.0.0.1:99999"},
                                                {"--threads", "0"},
                                                {"--frobnicate"},
                                                {"--allow-origin", "*"},
                                                {"--allow-origin", "null"},
                                                {"--allow-origin", "https://play.example/"},
                                                {"--allow-origin", "https://Play.example"},
                                                {"--allow-origin", "play.example"},
                                                {"--trusted-proxy", "proxy.example"},
                                                {"--log-level", "loud"},
                                                {"--config", "/nonexistent/backup-server.conf"}}) {
        testsrv::ServerProcess p(bad);
        EXPECT_FALSE(p.ok());
        EXPECT_EQ(p.stop(), 2);
    }
}

// parseCommand takes its environment lookup as a function. This one gives an empty string for
// every name, so variables set on the machine do not reach the parser through it.
std::string noEnvironment(const char*) { return ""; }
// Knows only STATE_DIRECTORY, the variable in which systemd tells a service where its state folder
// is.
std::string stateDirectory(const char* name) {
    return std::string(name) == "STATE_DIRECTORY" ? "/var/lib/stormvane-backup" : "";
}

TEST(BackupServerOptions, TheConfigurationFileSetsEveryOptionAndTheCommandLineWins) {
    fs::path conf = fs::temp_directory_path() / ("sv-backup-conf-" + std::to_string(::getpid()));
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // written out and the file closed before parseCommand reads it. The option names stand without
    // dashes, and a line may be indented.
    std::ofstream(conf) << "# the service's settings\n"
                           "listen = 0.0.0.0:9000\n"
                           "db = /srv/backups.sqlite\n"
                           "  disabled = true\n"
                           "trusted-proxy = 10.0.0.1\n"
                           "trusted-proxy = 10.0.0.2\n"
                           "rate-limit = 50\n"
                           "log-level = warn\n";
    using backup::ParsedCommand;
    ParsedCommand p = backup::parseCommand({"--config", conf.string()}, noEnvironment);
    ASSERT_EQ(p.action, ParsedCommand::Action::Run) << p.error;
    EXPECT_EQ(p.options.host, "0.0.0.0");
    EXPECT_EQ(p.options.port, 9000);
    EXPECT_EQ(p.options.db, "/srv/backups.sqlite");
    EXPECT_EQ(p.options.keyFile, "/srv/stormvane-backups.key") << "beside the database";
    EXPECT_TRUE(p.options.service.disabled);
    // Repeating the option in the file adds to the list, in the order of the lines.
    EXPECT_EQ(p.options.listener.trustedProxies, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(p.options.service.requestsPerMinute, 50);
    EXPECT_EQ(p.options.logLevel, backup::LogLevel::Warn);

    // Both spellings of a value on the command line, which wins (a repeatable option as a whole).
    p = backup::parseCommand({"-c", conf.string(), "--listen=127.0.0.1:8001", "--trusted-proxy", "::1",
                              "--rate-limit=7", "--disabled=false"},
                             noEnvironment);
    ASSERT_EQ(p.action, ParsedCommand::Action::Run) << p.error;
    EXPECT_EQ(p.options.port, 8001);
    // The single proxy from the command line takes the place of both from the file and is not
    // added to them.
    EXPECT_EQ(p.options.listener.trustedProxies, (std::vector<std::string>{"::1"}));
    EXPECT_EQ(p.options.service.requestsPerMinute, 7);
    // A switch turned on in the file can be turned off again by giving it a value on the command
    // line.
    EXPECT_FALSE(p.options.service.disabled);

    // The service manager's state folder holds the database and the key unless told otherwise.
    p = backup::parseCommand({"--config", "/dev/null"}, stateDirectory);
    // /dev/null reads as an empty configuration, so the folder can only have come from the
    // environment lookup and the file names from the defaults.
    EXPECT_EQ(p.options.db, "/var/lib/stormvane-backup/stormvane-backups.sqlite");
    EXPECT_EQ(p.options.keyFile, "/var/lib/stormvane-backup/stormvane-backups.key");
    p = backup::parseCommand({"--config", "/dev/null", "--postgres", "dbname=x"}, stateDirectory);
    // With PostgreSQL there is no database file to put the key beside, so it goes into the state
    // folder.
    EXPECT_EQ(p.options.keyFile, "/var/lib/stormvane-backup/stormvane-backups.key");
    p = backup::parseCommand({"--config", "/dev/null"}, noEnvironment);
    // Without a state folder both names are relative, so they refer to the directory the server is
    // started in.
    EXPECT_EQ(p.options.db, "stormvane-backups.sqlite");
    EXPECT_EQ(p.options.keyFile, "stormvane-backups.key");

    // Mistakes name the option (or the file's line).
    const struct {
        std::vector<std::string> args;
        std::string conf, says;
    } bad[] = {
        {{"--db"}, "", "option --db is missing its value"},
        {{"--listen="}, "", "--listen wants ADDR:PORT"},
        {{"--config"}, "", "option --config is missing its value"},
        {{}, "frobnicate = 1\n", ":1: unknown option frobnicate"},
        {{}, "listen\n", ":1: a line must be"},
        {{}, "\ndb =\n", ":2: db is missing its value"},
        {{}, "disabled = maybe\n", "--disabled is a switch"},
    };
    for (const auto& c : bad) {
        std::vector<std::string> args = c.args;
        if (!c.conf.empty()) {
            // Opening the file for writing empties it, so each case replaces the text of the one
            // before.
            std::ofstream(conf) << c.conf;
            args = {"--config", conf.string()};
        }
        p = backup::parseCommand(args, noEnvironment);
        EXPECT_EQ(p.action, ParsedCommand::Action::Error) << c.says;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
    }
    fs::remove(conf);
}

}  // namespace

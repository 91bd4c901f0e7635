// The backup server against floods and failures, as an attacker or a bad day
// would meet it, all on loopback: slow and greedy clients (dripping heads,
// header floods, too many connections) neither hold up a normal player nor
// take the server's memory; ambiguous bodies are refused; a taken port stops
// a second server; behind a trusted proxy the limits follow the forwarded
// address; a stop finishes within its deadline with slow clients connected;
// a stalled PostgreSQL answers 503 in time (a stop meanwhile still answers the
// request in progress); and errors cannot flood the log.
// Client sockets bind to other loopback addresses (127.0.0.2 and up) to play
// other players.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "backup_server_process.h"
#include "server/server_log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kForm = "id=K7QMZ2WRXA&supersaiyanlevel=3&supersaiyanlevel_1=2&is_double_coin=1&total_coin=5";

// A raw connection from 127.0.0.`host` to the server.
class Raw {
public:
    Raw(int port, int host = 2) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f000000u | unsigned(host));
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~Raw() { ::close(fd_); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool connected() const { return connected_; }
    // Sends all of it; false once the server has closed the connection.
    bool send(const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            ssize_t n = ::send(fd_, s.data() + off, s.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += size_t(n);
        }
        return true;
    }
    // What arrives until the server closes the connection or `ms` pass.
    std::string readAll(int ms) {
        std::string out;
        auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
            if (::poll(&p, 1, left > 0 ? left : 0) <= 0) break;
            char buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            out.append(buf, size_t(n));
        }
        return out;
    }
    bool closedByServer() const { return closed_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

// A backup posted from 127.0.0.1 the way the game does; the status and how long it took.
std::pair<int, double> timedBackup(int port, const httplib::Headers& headers = {}) {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(10, 0);
    auto t0 = Clock::now();
    auto r = c.Post("/", headers, kForm, "application/x-www-form-urlencoded");
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    return {r ? r->status : 0, s};
}

// Whether the server's output shows `text` within a second (its log line follows its answer).
bool waitForOutput(testsrv::ServerProcess& s, const std::string& text) {
    for (int i = 0; i < 100; ++i) {
        if (s.output().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

long rssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

class BackupServerGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sv-guard-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        server_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    testsrv::ServerProcess& start(std::vector<std::string> more = {}) {
        more.insert(more.begin(), {"--db", (dir_ / "backups.sqlite").string()});
        server_ = std::make_unique<testsrv::ServerProcess>(more);
        EXPECT_TRUE(server_->ok()) << server_->output();
        return *server_;
    }
    fs::path dir_;
    std::unique_ptr<testsrv::ServerProcess> server_;
};

TEST_F(BackupServerGuardTest, SlowHeadsHoldNoThreadAndAreCutOffAtTheirDeadline) {
    auto& s = start({"--threads", "2"});
    // Seventy connections from five addresses drip one header line each every 300 ms.
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 70; ++i) {
        slow.push_back(std::make_unique<Raw>(s.port(), 2 + i % 5));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->send("POST / HTTP/1.1\r\nHost: x\r\n");
    }
    std::atomic<bool> dripping{true};
    std::thread drip([&] {
        for (int round = 0; round < 30 && dripping; ++round) {
            for (auto& c : slow) c->send("X-Slow: " + std::to_string(round) + "\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    for (int i = 0; i < 3; ++i) {
        auto [status, seconds] = timedBackup(s.port());
        EXPECT_EQ(status, 200);
        EXPECT_LT(seconds, 1.0) << "a normal player waits behind slow clients";
    }
    // Each head has 5 s from its first byte; the drip goes on for 9 s, but the connections end sooner.
    std::string got = slow.front()->readAll(6000);
    EXPECT_TRUE(slow.front()->closedByServer()) << "a dripping head is never cut off";
    dripping = false;
    drip.join();
}

TEST_F(BackupServerGuardTest, HeaderFloodsAreCutOffWithMemoryBounded) {
    auto& s = start();
    const long before = rssKiB(s.pid());
    const std::string lines = [] {
        std::string l;
        for (int i = 0; i < 1000; ++i) l += "X-Flood-" + std::to_string(i) + ": aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
        return l;
    }();
    std::vector<std::thread> flooders;
    std::atomic<int> cutOff{0};
    for (int i = 0; i < 8; ++i)
        flooders.emplace_back([&, i] {
            Raw c(s.port(), 2 + i);
            c.send("POST / HTTP/1.1\r\nHost: x\r\n");
            // Up to a million header lines, until the server stops listening.
            for (int k = 0; k < 1000 && c.send(lines); ++k) {
            }
            std::string answer = c.readAll(3000);
            if (answer.rfind("HTTP/1.1 431", 0) == 0 || c.closedByServer()) ++cutOff;
        });
    for (auto& t : flooders) t.join();
    EXPECT_EQ(cutOff, 8);
    EXPECT_LT(rssKiB(s.pid()) - before, 32 * 1024) << "KiB grown while flooded";
    // One long header line is the same flood.
    Raw one(s.port());
    one.send("POST / HTTP/1.1\r\nX-Long: " + std::string(40000, 'a') + "\r\n\r\n");
    std::string answer = one.readAll(3000);
    EXPECT_TRUE(answer.rfind("HTTP/1.1 431", 0) == 0 || one.closedByServer()) << answer;
    EXPECT_EQ(timedBackup(s.port()).first, 200);
}

TEST_F(BackupServerGuardTest, ConnectionsAreCappedPerAddressAndInAll) {
    auto& s = start({"--max-connections", "6", "--max-connections-per-address", "4"});
    std::vector<std::unique_ptr<Raw>> held;
    auto open = [&](int host) {
        held.push_back(std::make_unique<Raw>(s.port(), host));
        return held.back().get();
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(open(2)->readAll(150), "") << "held open";
    Raw* fifth = open(2);
    EXPECT_EQ(fifth->readAll(1000).rfind("HTTP/1.1 503", 0), 0u) << "over the per-address cap";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(open(3)->readAll(150), "");
    Raw* seventh = open(4);
    EXPECT_EQ(seventh->readAll(1000).rfind("HTTP/1.1 503", 0), 0u) << "over the cap in all";
    held.clear();  // the held ones go
    bool served = false;
    for (int i = 0; i < 50 && !served; ++i) {
        served = timedBackup(s.port()).first == 200;
        if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(served);
}

TEST_F(BackupServerGuardTest, AmbiguousBodiesAndASecondServerOnThePortAreRefused) {
    auto& s = start();
    Raw c(s.port());
    c.send(
        "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(kForm.size()) + "\r\nTransfer-Encoding: chunked\r\n\r\n" + kForm);
    std::string answer = c.readAll(2000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << answer;
    EXPECT_NE(answer.find("X-Stormvane-Backup: 1"), std::string::npos);

    testsrv::ServerProcess second(
        {"--db", (dir_ / "second.sqlite").string(), "--listen", "127.0.0.1:" + std::to_string(s.port())});
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.stop(), 1);
    EXPECT_NE(second.output().find("Address already in use"), std::string::npos) << second.output();
}

TEST_F(BackupServerGuardTest, BehindATrustedProxyTheLimitsFollowTheForwardedAddress) {
    start({"--trusted-proxy", "127.0.0.1", "--failed-restore-limit", "2", "--code-failed-restore-limit", "0"});
    auto restore = [&](const std::string& forwarded, const std::string& id) {
        httplib::Client c("127.0.0.1", server_->port());
        auto r =
            c.Post("/?act=restore", {{"X-Forwarded-For", forwarded}}, "id=" + id, "application/x-www-form-urlencoded");
        return r ? r->status : 0;
    };
    EXPECT_EQ(restore("203.0.113.5", "nobody-home-1"), 200);
    // The proxy appends the address it saw; what the client wrote before it proves nothing.
    EXPECT_EQ(restore("198.51.100.9, 203.0.113.5", "nobody-home-2"), 200);
    EXPECT_EQ(restore("203.0.113.5", "nobody-home-3"), 429) << "two failures from that player";
    EXPECT_EQ(restore("203.0.113.6", "nobody-home-4"), 200) << "another player behind the same proxy";
    EXPECT_TRUE(waitForOutput(*server_, "203.0.113.5 POST restore 429")) << server_->output();
    EXPECT_EQ(server_->output().find("nobody-home"), std::string::npos) << "the log names no code";

    // A peer that is not trusted cannot choose its address.
    start({"--failed-restore-limit", "2", "--code-failed-restore-limit", "0"});
    EXPECT_EQ(restore("203.0.113.7", "nobody-home-5"), 200);
    EXPECT_EQ(restore("203.0.113.8", "nobody-home-6"), 200);
    EXPECT_EQ(restore("203.0.113.9", "nobody-home-7"), 429);
}

TEST_F(BackupServerGuardTest, AStopFinishesWithinItsDeadlineWithSlowClientsConnected) {
    auto& s = start();
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 10; ++i) {
        slow.push_back(std::make_unique<Raw>(s.port(), 2 + i % 3));
        slow.back()->send("POST / HTTP/1.1\r\nHost: x\r\n");  // a head that never ends
    }
    httplib::Client idle("127.0.0.1", s.port());
    idle.set_keep_alive(true);
    ASSERT_TRUE(idle.Post("/", kForm, "application/x-www-form-urlencoded"));  // an idle kept-alive connection
    auto t0 = Clock::now();
    EXPECT_EQ(s.stop(), 0);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 5.0);
    EXPECT_NE(s.output().find("stopped"), std::string::npos);
}

TEST(BackupServerLog, ErrorLinesAreRateLimited) {
    backup::ServerLog log(backup::LogLevel::Info, 10, std::chrono::seconds(60));
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 50000; ++i) log.error("storage failed: disk full");
    std::string out = ::testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (char c : out) lines += c == '\n';
    EXPECT_EQ(lines, 10u);
    EXPECT_EQ(log.suppressed(), 49990);
    backup::ServerLog quiet(backup::LogLevel::Warn);
    ::testing::internal::CaptureStdout();
    quiet.access("127.0.0.1", "POST", 200, 1.5);
    quiet.info("listening");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "info lines are below warn";
}

TEST(BackupServerPostgres, AStalledDatabaseAnswers503InTime) {
    testsrv::PostgresCluster pg;
    if (!pg.ok()) {
        if (testsrv::postgresRequired()) FAIL() << "PostgreSQL is required here: " << pg.error();
        GTEST_SKIP() << pg.error();
    }
    fs::path dir = fs::temp_directory_path() / ("sv-guard-pg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    testsrv::ServerProcess s(
        {"--postgres", pg.conninfo(), "--key-file", (dir / "key").string(), "--db-timeout", "1000", "--threads", "4"});
    ASSERT_TRUE(s.ok()) << s.output();
    EXPECT_EQ(timedBackup(s.port()).first, 200);
    httplib::Client health("127.0.0.1", s.port());
    auto h = health.Get("/healthz");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->status, 200);

    pg.freeze(true);
    auto [status, seconds] = timedBackup(s.port());
    EXPECT_EQ(status, 503);
    EXPECT_LT(seconds, 5.0);
    httplib::Client stalled("127.0.0.1", s.port());
    stalled.set_read_timeout(10, 0);
    auto t0 = Clock::now();
    h = stalled.Get("/healthz");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->status, 503);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 5.0);

    pg.freeze(false);
    int after = 0;
    for (int i = 0; i < 40 && after != 200; ++i) {
        after = timedBackup(s.port()).first;
        if (after != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(after, 200) << "the connections come back once the database does";

    // A stop while a request waits on the stalled database: the request is still answered, the stop is in time.
    pg.freeze(true);
    std::atomic<int> inFlight{-1};
    std::thread player([&] { inFlight = timedBackup(s.port()).first; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t0 = Clock::now();
    EXPECT_EQ(s.stop(), 0);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 5.0);
    player.join();
    EXPECT_EQ(inFlight, 503) << "answered before the server ended";
    pg.freeze(false);
    fs::remove_all(dir);
}

}  // namespace

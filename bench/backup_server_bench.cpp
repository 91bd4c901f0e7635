// The backup server under load: 1, 16, 64 and 256 clients on loopback, each
// on its own keep-alive connection, send backups (every one durable before its
// answer). Beside it, in the same run, the bare reference: a cpp-httplib
// server of its own (its listener and thread pool) whose handler does one
// SQLite insert per request, committed and synced on its own, on the same
// kind of file. A run on a throw-away PostgreSQL shows what the shared store
// costs. Each run is bounded: a fixed number of requests, a time limit per request.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "../tests/backup_server_process.h"
#include "server/backup_service.h"
#include "server/backup_store.h"
#include "server/http_listener.h"
#include "server/id_hasher.h"

namespace {

constexpr int kRequests = 4000;     // a run's requests, shared among its clients
constexpr int kMinPerClient = 20;   // but at least this many each
constexpr int kServerThreads = 64;  // both servers'

// A folder of its own for one run's files, gone with the object.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The backup server's listener on a free loopback port, run on its own thread until the object goes.
class Listening {
public:
    explicit Listening(std::function<void(httplib::Server&)> setup) : server_(listenerOptions()) {
        setup(server_);
        port_ = server_.bindTo("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.serve(); });
        while (!server_.serving()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Listening() {
        server_.stopServing();
        thread_.join();
    }
    int port() const { return port_; }

private:
    static backup::ListenerOptions listenerOptions() {
        backup::ListenerOptions o;
        o.threads = kServerThreads;
        o.maxPerAddress = 1 << 20;  // every client is 127.0.0.1
        return o;
    }
    backup::HttpListener server_;
    int port_ = 0;
    std::thread thread_;
};

// A bare cpp-httplib server (its own listener and thread pool) on a free loopback port.
class BareListening {
public:
    explicit BareListening(std::function<void(httplib::Server&)> setup) {
        server_.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
        server_.set_keep_alive_max_count(1000);
        server_.set_tcp_nodelay(true);
        setup(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BareListening() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// The reference handler's storage: one SQLite connection (WAL, synced on
// every commit), one insert per request, each its own transaction.
class BareSqlite {
public:
    explicit BareSqlite(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS backups (id TEXT PRIMARY KEY, total_coin INTEGER) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO backups (id, total_coin) VALUES (?1, ?2)", -1, &put_, nullptr);
    }
    ~BareSqlite() {
        sqlite3_finalize(put_);
        sqlite3_close(db_);
    }
    bool insert(const std::string& id, int coins) {
        std::lock_guard<std::mutex> lock(mutex_);
        sqlite3_bind_text(put_, 1, id.data(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_int(put_, 2, coins);
        bool ok = sqlite3_step(put_) == SQLITE_DONE;
        sqlite3_reset(put_);
        return ok;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    std::mutex mutex_;
};

// Runs the load from `clients` keep-alive clients; reports requests per second
// and the 50th, 99th percentile and longest latency.
void runLoad(benchmark::State& state, int port, int clients) {
    const int perClient = std::max(kMinPerClient, kRequests / clients);
    std::vector<double> latencies;
    std::atomic<int> failures{0};
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> per(static_cast<size_t>(clients));
        auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client cli("127.0.0.1", port);
                cli.set_keep_alive(true);
                cli.set_tcp_nodelay(true);  // as the game's client does
                cli.set_connection_timeout(10, 0);
                cli.set_read_timeout(10, 0);
                const std::string id = "bench-player-" + std::to_string(c);
                per[size_t(c)].reserve(size_t(perClient));
                for (int i = 0; i < perClient; ++i) {
                    std::string body =
                        "id=" + id +
                        "&supersaiyanlevel=3&supersaiyanlevel_1=2&is_double_coin=1&total_coin=" + std::to_string(i);
                    auto t0 = std::chrono::steady_clock::now();
                    auto r = cli.Post("/", body, "application/x-www-form-urlencoded");
                    per[size_t(c)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    if (!r || r->status != 200) {
                        if (++failures < 5)
                            std::fprintf(stderr, "request failed: %s\n",
                                         r ? (std::to_string(r->status) + " " + r->body).c_str()
                                           : httplib::to_string(r.error()).c_str());
                    }
                }
            });
        for (auto& t : threads) t.join();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (auto& v : per) latencies.insert(latencies.end(), v.begin(), v.end());
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) { return latencies.empty() ? 0 : latencies[size_t(p * double(latencies.size() - 1))]; };
    state.counters["requests_per_s"] = double(clients * perClient) / seconds;
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : latencies.back();
    state.counters["failures"] = failures.load();
}

backup::ServiceOptions benchOptions() {
    backup::ServiceOptions o;
    o.requestsPerMinute = 0;  // every client is 127.0.0.1
    o.writesPerCodePerMinute = 0;
    return o;
}

void BM_BareHttplibSqliteInsert(benchmark::State& state) {
    TempDir dir("sv-bench-bare");
    BareSqlite db((dir.path / "bare.sqlite").string());
    BareListening srv([&](httplib::Server& s) {
        s.Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
            bool ok = db.insert(req.get_param_value("id"), std::atoi(req.get_param_value("total_coin").c_str()));
            res.status = ok ? 200 : 500;
            res.set_content("OK", "text/plain");
        });
    });
    runLoad(state, srv.port(), int(state.range(0)));
}

void BM_BackupServerSqlite(benchmark::State& state) {
    TempDir dir("sv-bench-sqlite");
    auto store = backup::openSqliteStore((dir.path / "backups.sqlite").string());
    backup::BackupService service(
        *store, backup::IdHasher(backup::IdHasher::settleKey(*store, (dir.path / "key").string())), benchOptions());
    Listening srv([&](httplib::Server& s) { service.install(s); });
    runLoad(state, srv.port(), int(state.range(0)));
}

void BM_BackupServerPostgres(benchmark::State& state) {
    testsrv::PostgresCluster pg;
    if (!pg.ok()) {
        state.SkipWithError(pg.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    TempDir dir("sv-bench-pg");
    auto store = backup::openPostgresStore(pg.conninfo(), kServerThreads);
    backup::BackupService service(
        *store, backup::IdHasher(backup::IdHasher::settleKey(*store, (dir.path / "key").string())), benchOptions());
    Listening srv([&](httplib::Server& s) { service.install(s); });
    runLoad(state, srv.port(), int(state.range(0)));
}

// Each load once, from one caller to 256 at a time, timed on the wall clock.
void everyLoad(benchmark::internal::Benchmark* b) {
    for (int callers : {1, 16, 64, 256}) b->Arg(callers);
    b->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_BareHttplibSqliteInsert)->Apply(everyLoad);
BENCHMARK(BM_BackupServerSqlite)->Apply(everyLoad);
BENCHMARK(BM_BackupServerPostgres)->Arg(16)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

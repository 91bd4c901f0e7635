// The backup server under load: 50 clients on loopback, each on its own
// keep-alive connection, send an even mix of backups and restores (every
// backup durable before its answer). The same load runs against a bare
// cpp-httplib handler that answers without storage, against SQLite and
// against a throw-away PostgreSQL, so the figures show what storage costs.
// Each run is bounded: a fixed number of requests, a time limit per request.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "../tests/backup_server_process.h"
#include "server/backup_service.h"
#include "server/backup_store.h"
#include "server/http_listener.h"
#include "server/id_hasher.h"

namespace {

constexpr int kClients = 50;
constexpr int kRequestsPerClient = 80;  // 4,000 requests a run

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

// Runs the load; reports requests per second and the 50th and 99th percentile latency.
void runLoad(benchmark::State& state, int port) {
    std::vector<double> latencies;
    std::atomic<int> failures{0};
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> per(kClients);
        auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                httplib::Client cli("127.0.0.1", port);
                cli.set_keep_alive(true);
                cli.set_tcp_nodelay(true);  // as the game's client does
                cli.set_connection_timeout(5, 0);
                cli.set_read_timeout(5, 0);
                const std::string id = "bench-player-" + std::to_string(c);
                per[c].reserve(kRequestsPerClient);
                for (int i = 0; i < kRequestsPerClient; ++i) {
                    std::string body = i % 2 == 0 ? "id=" + id +
                                                        "&supersaiyanlevel=3&supersaiyanlevel_1=2"
                                                        "&is_double_coin=1&total_coin=" +
                                                        std::to_string(i)
                                                  : "id=" + id;
                    auto t0 = std::chrono::steady_clock::now();
                    auto r = cli.Post(i % 2 == 0 ? "/" : "/?act=restore", body, "application/x-www-form-urlencoded");
                    per[c].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    if (!r || r->status != 200) {
                        if (++failures < 5)
                            std::fprintf(stderr, "request failed: %s\n",
                                         r ? (std::to_string(r->status) + " " + r->body).c_str()
                                           : httplib::to_string(r.error()).c_str());
                    }
                }
            });
        for (auto& t : clients) t.join();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (auto& v : per) latencies.insert(latencies.end(), v.begin(), v.end());
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) { return latencies.empty() ? 0 : latencies[size_t(p * double(latencies.size() - 1))]; };
    state.counters["requests_per_s"] = double(kClients * kRequestsPerClient) / seconds;
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["failures"] = failures.load();
}

backup::ServiceOptions benchOptions() {
    backup::ServiceOptions o;
    o.requestsPerMinute = 0;  // every client is 127.0.0.1
    o.writesPerCodePerMinute = 0;
    return o;
}

void BM_BareHttplibHandler(benchmark::State& state) {
    BareListening srv([](httplib::Server& s) {
        s.new_task_queue = [] { return new httplib::ThreadPool(kClients + 14); };
        s.set_keep_alive_max_count(1000);
        s.set_tcp_nodelay(true);
        s.Post(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("OK", "text/plain"); });
    });
    runLoad(state, srv.port());
}

void BM_BackupServerSqlite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("sv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        auto store = backup::openSqliteStore((dir / "backups.sqlite").string());
        backup::BackupService service(
            *store, backup::IdHasher(backup::IdHasher::settleKey(*store, (dir / "key").string())), benchOptions());
        Listening srv([&](httplib::Server& s) { service.install(s); });
        runLoad(state, srv.port());
    }
    std::filesystem::remove_all(dir);
}

void BM_BackupServerPostgres(benchmark::State& state) {
    testsrv::PostgresCluster pg;
    if (!pg.ok()) {
        state.SkipWithError(pg.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    auto store = backup::openPostgresStore(pg.conninfo(), 64);
    auto dir = std::filesystem::temp_directory_path() / ("sv-bench-pg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    backup::BackupService service(*store, backup::IdHasher(backup::IdHasher::settleKey(*store, (dir / "key").string())),
                                  benchOptions());
    Listening srv([&](httplib::Server& s) { service.install(s); });
    runLoad(state, srv.port());
}

}  // namespace

BENCHMARK(BM_BareHttplibHandler)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupServerSqlite)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupServerPostgres)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

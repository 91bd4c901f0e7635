// stormvane-backup-server: keeps the players' backups for the game's Account
// screen. Reads its options, opens the store (an SQLite file by default, or a
// PostgreSQL database shared with other instances), settles the hashing key,
// listens (on loopback unless told otherwise) and stops cleanly on SIGTERM or
// SIGINT: a signal thread stops the listener, the requests in progress finish
// and the store closes.
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "server/backup_service.h"
#include "server/backup_store.h"
#include "server/http_listener.h"
#include "server/id_hasher.h"

namespace {

const char* kHelp = R"(Usage: stormvane-backup-server [options]

Keeps the backups of Stormvane's Account screen: a backup is a form post to the
server's address, a restore the same with "?act=restore".

  --listen ADDR:PORT      where to listen (default 127.0.0.1:8787, this computer
                          only); 0.0.0.0:8787 or [::]:8787 for every network.
                          Port 0 picks a free port (it is printed).
  --db PATH               the SQLite file (default stormvane-backups.sqlite in the
                          working folder); made on first start
  --postgres CONNINFO     keep the backups in PostgreSQL instead, e.g.
                          "host=db.example port=5432 dbname=stormvane user=stormvane";
                          any number of servers may share one database
  --key-file PATH         the key that hashes access codes, as hex text; made
                          (owner-only) when missing. Without it the key is kept in
                          the database, made by the first server that starts
  --disabled              answer backups with "disabled" (restores still work)
  --allow-origin ORIGIN   let web pages from ORIGIN (e.g. https://play.example)
                          post from a browser
  --threads N             request threads, each serving one connection at a
                          time (default 64)
  --rate-limit N          requests per client address and minute (default 600, 0: none)
  --failed-restore-limit N  restores of unknown codes per address and minute
                          before 429 (default 5, 0: none)
  --help                  this text
)";

struct Options {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string db = "stormvane-backups.sqlite";
    std::string postgres;
    std::string keyFile;
    backup::ServiceOptions service;
};

[[noreturn]] void usage(const std::string& why) {
    std::cerr << "stormvane-backup-server: " << why << " (see --help)" << std::endl;
    std::exit(2);
}

int parseCount(const std::string& opt, const std::string& v, int lo, int hi) {
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || n < lo || n > hi)
        usage(opt + " wants a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return int(n);
}

void parseListen(const std::string& v, Options& o) {
    auto colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0) usage("--listen wants ADDR:PORT");
    std::string host = v.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    o.host = host;
    o.port = parseCount("--listen", v.substr(colon + 1), 0, 65535);
}

// A browser sends its page's origin as scheme://host[:port], nothing more: "*",
// "null", capitals or an address with a path would never match it (or would let any page in).
std::string parseOrigin(const std::string& v) {
    static const std::regex kOrigin(R"(https?://([a-z0-9-]+(\.[a-z0-9-]+)*|\[[0-9a-f:.]+\])(:[0-9]{1,5})?)");
    if (!std::regex_match(v, kOrigin))
        usage("--allow-origin wants one origin such as https://play.example or http://127.0.0.1:8080 (no path, no *)");
    return v;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kHelp;
            std::exit(0);
        } else if (a == "--listen")
            parseListen(value(), o);
        else if (a == "--db")
            o.db = value();
        else if (a == "--postgres")
            o.postgres = value();
        else if (a == "--key-file")
            o.keyFile = value();
        else if (a == "--disabled")
            o.service.disabled = true;
        else if (a == "--allow-origin")
            o.service.allowOrigin = parseOrigin(value());
        else if (a == "--threads")
            o.service.threads = parseCount(a, value(), 1, 1024);
        else if (a == "--rate-limit")
            o.service.requestsPerMinute = parseCount(a, value(), 0, 1000000000);
        else if (a == "--failed-restore-limit")
            o.service.failedRestoresPerMinute = parseCount(a, value(), 0, 1000000000);
        else
            usage("unknown option " + a);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);

    // Signals are taken by one thread only, made before any other.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<backup::BackupStore> store;
    std::string where;
    try {
        if (!o.postgres.empty()) {
            store = backup::openPostgresStore(o.postgres, o.service.threads);
            where = "PostgreSQL";
        } else {
            store = backup::openSqliteStore(o.db);
            where = "SQLite file " + o.db;
        }
        std::string key = o.keyFile.empty() ? store->keyOrStore(backup::IdHasher::freshKey())
                                            : backup::IdHasher::keyFromFile(o.keyFile);
        backup::BackupService service(*store, backup::IdHasher(key), o.service);
        backup::HttpListener server;
        service.install(server);
        int port = server.bindTo(o.host, o.port);
        if (port <= 0) {
            std::cerr << "stormvane-backup-server: cannot listen on " << o.host << ":" << o.port << std::endl;
            return 1;
        }
        std::atomic<bool> signalled{false};
        std::thread signals([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            signalled = true;
            server.stop();
        });
        std::string shown = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;
        std::cout << "stormvane-backup-server: listening on http://" << shown << ":" << port << " (" << where
                  << (o.service.disabled ? ", backups disabled" : "") << ")" << std::endl;
        bool ok = server.listen_after_bind();
        // The listener may also end by itself: then the signal thread is woken the same way.
        if (!signalled) pthread_kill(signals.native_handle(), SIGTERM);
        signals.join();
        std::cout << "stormvane-backup-server: stopped" << std::endl;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "stormvane-backup-server: " << e.what() << std::endl;
        return 1;
    }
}

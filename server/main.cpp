// stormvane-backup-server: keeps the players' backups for the game's Account
// screen. Reads its configuration file and its command line, opens the store
// (an SQLite file by default, or a PostgreSQL database shared with other
// instances), settles the hashing key against the store's record of it,
// listens (on loopback unless told otherwise) and stops cleanly on SIGTERM or
// SIGINT: a signal thread stops the listener, the requests in progress finish
// within the drain deadline and the store closes.
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/backup_service.h"
#include "server/backup_store.h"
#include "server/http_listener.h"
#include "server/id_hasher.h"
#include "server/options.h"
#include "server/server_log.h"

#ifndef SV_VERSION
#define SV_VERSION "unknown"
#endif

namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Serves until a stop signal; the exit status.
int run(const backup::ServerOptions& o, sigset_t& stopSignals) {
    backup::ServerLog log(o.logLevel);
    std::unique_ptr<backup::BackupStore> store;
    std::string where;
    try {
        if (!o.postgres.empty()) {
            store = backup::openPostgresStore(o.postgres, o.listener.threads, o.dbTimeoutMs);
            where = "PostgreSQL";
        } else {
            store = backup::openSqliteStore(o.db);
            where = "SQLite file " + o.db;
        }
        std::string key = backup::IdHasher::settleKey(*store, o.keyFile);
        backup::BackupService service(*store, backup::IdHasher(key), o.service, &log);
        backup::HttpListener server(o.listener, &log);
        service.install(server);
        std::string why;
        int port = server.bindTo(o.host, o.port, &why);
        if (port <= 0) {
            log.error("cannot listen on " + o.host + ":" + std::to_string(o.port) + ": " + why);
            return 1;
        }
        std::atomic<bool> signalled{false};
        std::thread signals([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            signalled = true;
            if (sig != SIGUSR1) log.info("stopping: finishing the requests in progress");
            server.stopServing();
        });
        std::string shown = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;
        log.info("stormvane-backup-server " SV_VERSION ": listening on http://" + shown + ":" + std::to_string(port) +
                 " (" + where + ", key " + o.keyFile + (o.service.disabled ? ", backups disabled" : "") + ")");
        server.serve();
        // The listener may also end by itself: then the signal thread is woken the same way.
        if (!signalled) pthread_kill(signals.native_handle(), SIGUSR1);
        signals.join();
        log.info("stopped");
        return 0;
    } catch (const std::exception& e) {
        log.error(e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    backup::ParsedCommand cmd = backup::parseCommand(std::vector<std::string>(argv + 1, argv + argc), environment);
    switch (cmd.action) {
        case backup::ParsedCommand::Action::Help:
            std::cout << backup::helpText();
            return 0;
        case backup::ParsedCommand::Action::Version:
            std::cout << "stormvane-backup-server " SV_VERSION << std::endl;
            return 0;
        case backup::ParsedCommand::Action::Error:
            std::cerr << "stormvane-backup-server: " << cmd.error << " (see --help)" << std::endl;
            return 2;
        case backup::ParsedCommand::Action::Run:
            break;
    }

    // Signals are taken by one thread only, made before any other.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGUSR1);  // the listener ended by itself
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return run(cmd.options, stopSignals);
}

#pragma once
// The backup server's settings: read from its configuration file (one
// "name = value" line per option, the option's long name without the dashes),
// then from the command line, which wins. Every option can be given either way;
// on the command line as "--name value" or "--name=value". Defaults follow the
// state folder: $STATE_DIRECTORY when the service manager sets one, else the
// working folder.
#include <string>
#include <vector>

#include "server/backup_service.h"
#include "server/http_listener.h"
#include "server/server_log.h"

namespace backup {

// The configuration file read when no --config names another.
inline constexpr const char* kDefaultConfigFile = "/etc/stormvane/backup-server.conf";

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string db;          // the SQLite file ("" until settled: the state folder's stormvane-backups.sqlite)
    std::string postgres;    // a PostgreSQL connection string; "" keeps the backups in SQLite
    std::string keyFile;     // "" until settled: stormvane-backups.key beside the database
    int dbTimeoutMs = 4000;  // PostgreSQL: the longest a statement (with its connection) may take
    LogLevel logLevel = LogLevel::Info;
    ServiceOptions service;
    ListenerOptions listener;
};

// What the command line asked for.
struct ParsedCommand {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    ServerOptions options;
    std::string error;  // for Action::Error: what was wrong, naming the option
};

// Parses the command line and the configuration file it points to (`env` gives
// an environment variable's value, "" when unset, so tests need no real environment).
ParsedCommand parseCommand(const std::vector<std::string>& args, std::string (*env)(const char*));

// The --help text.
const char* helpText();

}  // namespace backup

/*
 * Builds the server's options from the command line, a configuration file and the environment.
 * Both sources are first turned into lists of settings that point into one option table, and
 * values are converted and checked only when a setting is applied. The command line is read first
 * because it may name the file, yet it is applied last so that it wins. Default paths are filled
 * in at the end, once it is known which were left empty. Problems travel as BadOption and leave
 * parseCommand as an Error action with a text.
 */
#include "server/options.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <stdexcept>

namespace backup {

namespace {

// Plain text printed as it stands: the defaults quoted here are not taken from ServerOptions, so a
// change there has to be repeated here by hand.
const char* kHelp = R"(Usage: stormvane-backup-server [options]

Keeps the backups of Stormvane's Account screen: a backup is a form post to the
server's address, a restore the same with "?act=restore". GET /healthz answers
200 while the database answers, 503 when it does not.

Every option can also be set in the configuration file, one "name = value" per
line (the option's name without the dashes; "disabled = true" for a switch;
lines starting with # are comments). The command line wins over the file.

  -c, --config FILE       the configuration file (default
                          /etc/stormvane/backup-server.conf, read when present)
  --listen ADDR:PORT      where to listen (default 127.0.0.1:8787, this computer
                          only); 0.0.0.0:8787 or [::]:8787 for every network.
                          Port 0 picks a free port (it is printed)
  --db PATH               the SQLite file (default stormvane-backups.sqlite in the
                          state folder: $STATE_DIRECTORY, else the working folder);
                          made (owner-only) on first start
  --postgres CONNINFO     keep the backups in PostgreSQL instead, e.g.
                          "host=db.example port=5432 dbname=stormvane user=stormvane";
                          any number of servers may share one database (and its key file)
  --db-timeout MS         PostgreSQL: the longest a statement may take before the
                          request is answered 503 (default 4000)
  --key-file PATH         the key that hashes access codes (default
                          stormvane-backups.key beside the database, or in the
                          state folder for PostgreSQL); made owner-only on the
                          first start. The database keeps its fingerprint: the
                          server will not start with another key. Back it up.
  --disabled              answer backups with "disabled" (restores still work)
  --allow-origin ORIGIN   let web pages from ORIGIN (e.g. https://play.example)
                          post from a browser; posts from any other page get 403
  --trusted-proxy ADDR    a proxy in front of this server (repeatable): from its
                          address the client's address is read from X-Forwarded-For
  --threads N             request threads (default 64)
  --max-connections N     open connections in all (default 1024)
  --max-connections-per-address N  open connections from one address (default 16)
  --rate-limit N          requests per client address and minute (default 600, 0: none)
  --failed-restore-limit N  restores of unknown codes per address and minute
                          before 429 (default 5, 0: none)
  --code-write-limit N    backups under one access code per minute (default 10, 0: none)
  --code-failed-restore-limit N  restores of one unknown code per minute, from
                          any address (default 5, 0: none)
  --log-level LEVEL       error, warn, info (default: one line per request) or debug
  -h, --help              this text
  -V, --version           the version
)";

// One option: its long name, whether it takes a value, and what it sets.
struct Option {
    // Written without dashes, which is how both the command line and the file look it up.
    const char* name;
    char shortName;  // 0: none
    // False for a switch, which then leaves the following argument alone.
    bool takesValue;
    // Converts and stores the value, throwing BadOption if it does not fit. For a repeatable
    // option it appends instead of replacing.
    std::function<void(ServerOptions&, const std::string&)> apply;
};

// A bad option or value; the text names the option.
struct BadOption : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int count(const std::string& opt, const std::string& v, int lo, int hi) {
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // The end pointer must reach the terminator, so "64k" is refused. A number too large for long
    // comes back from strtol as the largest long, which is above the limits used in the table and
    // so is refused too.
    if (v.empty() || *end || n < lo || n > hi)
        throw BadOption("--" + opt + " wants a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return int(n);
}

bool flag(const std::string& opt, const std::string& v) {
    // The empty text means true because a bare --disabled arrives here without a value.
    if (v == "" || v == "true" || v == "yes" || v == "1" || v == "on") return true;
    if (v == "false" || v == "no" || v == "0" || v == "off") return false;
    throw BadOption("--" + opt + " is a switch: true or false");
}

void listenOn(const std::string& v, ServerOptions& o) {
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::]:8787"
    // splits into "[::]" and 8787.
    auto colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0) throw BadOption("--listen wants ADDR:PORT");
    std::string host = v.substr(0, colon);
    // Brackets only delimit the address on the command line and are removed here, so "[::]" is
    // stored as "::".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    o.port = count("listen", v.substr(colon + 1), 0, 65535);
    o.host = host;
}

// A browser sends its page's origin as scheme://host[:port], nothing more: "*",
// "null", capitals or an address with a path would never match it (or would let any page in).
std::string origin(const std::string& v) {
    static const std::regex kOrigin(R"(https?://([a-z0-9-]+(\.[a-z0-9-]+)*|\[[0-9a-f:.]+\])(:[0-9]{1,5})?)");
    if (!std::regex_match(v, kOrigin))
        throw BadOption(
            "--allow-origin wants one origin such as https://play.example or http://127.0.0.1:8080 (no path, no *)");
    return v;
}

// A proxy's address as the server sees its peers (IPv4 dotted or IPv6 text).
std::string proxyAddress(const std::string& v) {
    // Either four dotted groups of digits, or hex digits, colons and dots with at least one colon;
    // a host name such as "proxy.local" fits neither.
    static const std::regex kAddr(R"([0-9]{1,3}(\.[0-9]{1,3}){3}|[0-9a-fA-F:.]*:[0-9a-fA-F:.]*)");
    if (!std::regex_match(v, kAddr)) throw BadOption("--trusted-proxy wants an IP address such as 127.0.0.1");
    return v;
}

// Names are matched exactly, so "INFO" is refused.
LogLevel level(const std::string& v) {
    if (v == "error") return LogLevel::Error;
    if (v == "warn") return LogLevel::Warn;
    if (v == "info") return LogLevel::Info;
    if (v == "debug") return LogLevel::Debug;
    throw BadOption("--log-level wants error, warn, info or debug");
}

const std::vector<Option>& table() {
    using O = ServerOptions;
    using S = const std::string&;
    // Built once and never changed, so pointers to its entries stay valid and can serve as the
    // identity of an option.
    static const std::vector<Option> t = {
        {"config", 'c', true, [](O&, S) {}},  // read before the others
        {"listen", 0, true, [](O& o, S v) { listenOn(v, o); }},
        {"db", 0, true,
         [](O& o, S v) {
             // An empty name would look unset to parseCommand and silently become the default
             // path.
             if (v.empty()) throw BadOption("--db wants a file name");
             o.db = v;
         }},
        {"postgres", 0, true, [](O& o, S v) { o.postgres = v; }},
        {"db-timeout", 0, true, [](O& o, S v) { o.dbTimeoutMs = count("db-timeout", v, 100, 600000); }},
        {"key-file", 0, true,
         [](O& o, S v) {
             // Refused for the same reason as an empty --db: empty stands for "not given".
             if (v.empty()) throw BadOption("--key-file wants a file name");
             o.keyFile = v;
         }},
        {"disabled", 0, false, [](O& o, S v) { o.service.disabled = flag("disabled", v); }},
        {"allow-origin", 0, true, [](O& o, S v) { o.service.allowOrigin = origin(v); }},
        {"trusted-proxy", 0, true, [](O& o, S v) { o.listener.trustedProxies.push_back(proxyAddress(v)); }},
        {"threads", 0, true, [](O& o, S v) { o.listener.threads = count("threads", v, 1, 1024); }},
        {"max-connections", 0, true,
         [](O& o, S v) { o.listener.maxConnections = count("max-connections", v, 1, 1000000); }},
        {"max-connections-per-address", 0, true,
         [](O& o, S v) { o.listener.maxPerAddress = count("max-connections-per-address", v, 1, 1000000); }},
        {"rate-limit", 0, true, [](O& o, S v) { o.service.requestsPerMinute = count("rate-limit", v, 0, 1000000000); }},
        {"failed-restore-limit", 0, true,
         [](O& o, S v) { o.service.failedRestoresPerMinute = count("failed-restore-limit", v, 0, 1000000000); }},
        {"code-write-limit", 0, true,
         [](O& o, S v) { o.service.writesPerCodePerMinute = count("code-write-limit", v, 0, 1000000000); }},
        {"code-failed-restore-limit", 0, true,
         [](O& o, S v) {
             o.service.failedRestoresPerCodePerMinute = count("code-failed-restore-limit", v, 0, 1000000000);
         }},
        {"log-level", 0, true, [](O& o, S v) { o.logLevel = level(v); }},
    };
    return t;
}

// Needs the full long name, as abbreviations are not matched. Null means unknown, and the callers
// turn that into an error that shows where the name came from.
const Option* find(const std::string& name) {
    for (const Option& o : table())
        if (name == o.name) return &o;
    return nullptr;
}

struct Setting {
    // Points into table(), so two settings concern the same option exactly when these pointers are
    // equal.
    const Option* option;
    std::string value;
};

// The command line's settings, in order; help and version end the parse at once.
std::vector<Setting> fromCommandLine(const std::vector<std::string>& args, ParsedCommand& out) {
    std::vector<Setting> got;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Arguments are handled from left to right: "--threads abc --help" shows the help because
        // values are not checked yet, while an unknown option before --help throws first. In
        // "--threads --help" the second word is taken as the value and never reaches this test.
        if (a == "-h" || a == "--help") {
            out.action = ParsedCommand::Action::Help;
            return {};
        }
        if (a == "-V" || a == "--version") {
            out.action = ParsedCommand::Action::Version;
            return {};
        }
        const Option* opt = nullptr;
        std::string value;
        bool inlineValue = false;
        // A bare "--" is too short for this branch and matches no short name below, so it ends as
        // an unknown option.
        if (a.size() > 2 && a.rfind("--", 0) == 0) {
            std::string name = a.substr(2);
            // Only the first '=' splits, so "--postgres=host=db port=5432" keeps "host=db
            // port=5432" as its value.
            if (auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
                inlineValue = true;
            }
            opt = find(name);
        } else if (a.size() == 2 && a[0] == '-') {
            // Short options stand alone: "-c FILE" works, but "-cFILE" is longer than two
            // characters and is unknown.
            for (const Option& o : table())
                if (o.shortName == a[1]) opt = &o;
        }
        if (!opt) throw BadOption("unknown option " + a);
        // A switch takes a value only after '='. With "--disabled false" the word "false" is read
        // as the next option and refused, whereas "--disabled=false" works.
        if (opt->takesValue && !inlineValue) {
            if (i + 1 >= args.size()) throw BadOption("option " + a + " is missing its value");
            value = args[++i];
        }
        got.push_back({opt, value});
    }
    return got;
}

std::string trim(const std::string& s) {
    // Carriage returns count as blanks, so files with Windows line ends read the same.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The configuration file's settings ("" path: none). A missing file is fine only when it was not asked for.
std::vector<Setting> fromFile(const std::string& path, bool asked) {
    std::vector<Setting> got;
    std::error_code ec;
    // A path that cannot be examined counts as missing here, because the error_code form does not
    // throw.
    if (!std::filesystem::exists(path, ec)) {
        if (asked) throw BadOption("the configuration file " + path + " does not exist");
        return got;
    }
    std::ifstream in(path);
    if (!in) throw BadOption("cannot read the configuration file " + path);
    std::string line;
    // The counter also advances over blank lines and comments, so the number in an error is the
    // line's real place in the file.
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // The first '=' splits the line, which leaves those inside a PostgreSQL connection string
        // in the value.
        auto eq = t.find('=');
        std::string where = path + ":" + std::to_string(n) + ": ";
        if (eq == std::string::npos) throw BadOption(where + "a line must be \"name = value\"");
        std::string name = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
        const Option* opt = find(name);
        // "config" is in the table but refused here, so a configuration file cannot lead to
        // another one.
        if (!opt || name == "config") throw BadOption(where + "unknown option " + name);
        // Only a switch may have an empty value in the file. The command line is looser:
        // "--postgres=" passes, and clears a connection string set in the file.
        if (opt->takesValue && value.empty()) throw BadOption(where + name + " is missing its value");
        got.push_back({opt, value});
    }
    return got;
}

// The folder of a file name ("." for a bare name).
std::string folderOf(const std::string& file) {
    std::string parent = std::filesystem::path(file).parent_path().string();
    return parent.empty() ? "." : parent;
}

}  // namespace

const char* helpText() { return kHelp; }

ParsedCommand parseCommand(const std::vector<std::string>& args, std::string (*env)(const char*)) {
    ParsedCommand out;
    try {
        std::vector<Setting> cli = fromCommandLine(args, out);
        // Help and version leave before the configuration file is opened, so they work even when
        // that file is broken.
        if (out.action != ParsedCommand::Action::Run) return out;
        std::string config = kDefaultConfigFile;
        bool asked = false;
        for (const Setting& s : cli)
            if (std::string(s.option->name) == "config") {
                // No early exit from the loop: when --config is repeated, the last one counts.
                config = s.value;
                asked = true;
            }
        std::vector<Setting> file = fromFile(config, asked);
        // The command line wins: a setting it gives replaces the file's (all of them, for a repeatable one).
        for (const Setting& s : file) {
            bool overridden = false;
            // Compares whole options, not values. If the file lists two trusted proxies and the
            // command line one, only the command line's remains. An overridden value is never
            // applied, so it is not checked either.
            for (const Setting& c : cli) overridden = overridden || c.option == s.option;
            if (!overridden) s.option->apply(out.options, s.value);
        }
        // Applied in the order given: a repeated --threads keeps the last number, while each
        // --trusted-proxy adds to the list.
        for (const Setting& s : cli) s.option->apply(out.options, s.value);
    } catch (const BadOption& e) {
        // Options applied before the failure stay in out.options, so a caller has to look at the
        // action first.
        out.action = ParsedCommand::Action::Error;
        out.error = e.what();
        return out;
    }
    ServerOptions& o = out.options;
    std::string state = env("STATE_DIRECTORY");
    if (auto colon = state.find(':'); colon != std::string::npos) state.resize(colon);  // several folders: the first
    if (state.empty()) state = ".";
    // Normalising removes the leading "./" when the state folder is ".", leaving just the file
    // name.
    if (o.db.empty()) o.db = (std::filesystem::path(state) / "stormvane-backups.sqlite").lexically_normal().string();
    // Must follow the database default, whose folder it uses: with --db /srv/b/x.sqlite the key
    // becomes /srv/b/stormvane-backups.key. With PostgreSQL there is no such file to sit beside,
    // so the state folder is used.
    if (o.keyFile.empty())
        o.keyFile = (std::filesystem::path(o.postgres.empty() ? folderOf(o.db) : state) / "stormvane-backups.key")
                        .lexically_normal()
                        .string();
    return out;
}

}  // namespace backup

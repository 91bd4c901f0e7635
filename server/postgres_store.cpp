// The shared store: PostgreSQL through libpq, for several server instances in
// front of one database. Each instance keeps a few connections that its
// request threads borrow in turn; every statement is parameterised and
// commits synchronously (the server's default), so an acknowledged backup is
// on the database's disk. Nothing waits on the database without a deadline:
// connections are made with connect_timeout, statements carry
// statement_timeout, and the client side waits for an answer only until the
// request's deadline, so a stalled database (even one that no longer runs at
// all) answers 503 in time instead of holding every request. A connection
// that broke or timed out is reset without blocking, by the next request
// that borrows it. The database keeps the layout's version and the hashing
// key's fingerprint; an older server's key kept in the database is moved out.
#include <libpq-fe.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "server/backup_store.h"
#include "server/connection_pool.h"

namespace backup {

namespace {

using Clock = std::chrono::steady_clock;

const char* kSchema =
    "SELECT pg_advisory_xact_lock(87870014);"  // one server at a time; the whole text is one transaction
    "CREATE TABLE IF NOT EXISTS backups ("
    " id_hash TEXT PRIMARY KEY,"
    " total_coin INTEGER NOT NULL,"
    " supersaiyanlevel INTEGER NOT NULL,"
    " supersaiyanlevel_1 INTEGER NOT NULL,"
    " is_double_coin INTEGER NOT NULL,"
    " updated_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE TABLE IF NOT EXISTS key_fingerprint ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " fingerprint TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS schema_version ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " version INTEGER NOT NULL);"
    // A database without a version is new (2), or an older server's when it keeps the key itself (1).
    "INSERT INTO schema_version (id, version)"
    " SELECT 1, CASE WHEN to_regclass('server_key') IS NULL THEN 2 ELSE 1 END"
    " ON CONFLICT (id) DO NOTHING;"
    "SELECT 1";

const char* kPut =
    "INSERT INTO backups (id_hash, total_coin, supersaiyanlevel, supersaiyanlevel_1, is_double_coin)"
    " VALUES ($1, $2::integer, $3::integer, $4::integer, $5::integer)"
    " ON CONFLICT (id_hash) DO UPDATE SET total_coin = excluded.total_coin,"
    " supersaiyanlevel = excluded.supersaiyanlevel, supersaiyanlevel_1 = excluded.supersaiyanlevel_1,"
    " is_double_coin = excluded.is_double_coin, updated_at = now()";

const char* kGet =
    "SELECT total_coin, supersaiyanlevel, supersaiyanlevel_1, is_double_coin FROM backups WHERE id_hash = $1";

const char* kKeyRecord =
    "SELECT (SELECT fingerprint FROM key_fingerprint WHERE id = 1),"
    " (SELECT version FROM schema_version WHERE id = 1),"
    " EXISTS (SELECT 1 FROM backups),"
    " to_regclass('server_key') IS NOT NULL";

// Moves to layout 2: the fingerprint recorded (unless one is), the old key table gone; one transaction.
const char* kRecordKey =
    "INSERT INTO key_fingerprint (id, fingerprint) VALUES (1, $FP$) ON CONFLICT (id) DO NOTHING;"
    "DROP TABLE IF EXISTS server_key;"
    "UPDATE schema_version SET version = 2 WHERE id = 1;"
    "SELECT fingerprint FROM key_fingerprint WHERE id = 1";

// The first line of libpq's message, which names no parameter value.
std::string pgError(PGconn* c) {
    std::string m = c ? PQerrorMessage(c) : "out of memory";
    if (auto nl = m.find('\n'); nl != std::string::npos) m.resize(nl);
    return "PostgreSQL: " + m;
}

// A result that is cleared whatever happens.
struct Result {
    PGresult* r = nullptr;
    ~Result() { PQclear(r); }
    void take(PGresult* n) {
        PQclear(r);
        r = n;
    }
};

int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits until the connection's socket is ready for `events`; false at the deadline.
bool waitSocket(PGconn* c, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{PQsocket(c), events, 0};
        if (p.fd < 0) return false;
        int r = ::poll(&p, 1, msLeft(deadline));
        if (r > 0) return true;
        if (r == 0) return false;
    }
}

class PostgresStore final : public BackupStore {
public:
    PostgresStore(const std::string& conninfo, int connections, int timeoutMs)
        : timeout_(std::chrono::milliseconds(timeoutMs)), pool_(connect(conninfo, connections, timeoutMs), PQfinish) {
        runMany(kSchema, PGRES_TUPLES_OK);
    }

    void put(const std::string& idHash, const Backup& b) override {
        std::string v[4] = {std::to_string(b.totalCoin), std::to_string(b.level0), std::to_string(b.level1),
                            std::to_string(b.doubleCoin)};
        const char* params[5] = {idHash.c_str(), v[0].c_str(), v[1].c_str(), v[2].c_str(), v[3].c_str()};
        run(kPut, 5, params, PGRES_COMMAND_OK);
    }

    std::optional<Backup> get(const std::string& idHash) override {
        const char* params[1] = {idHash.c_str()};
        std::optional<Backup> out;
        run(kGet, 1, params, PGRES_TUPLES_OK, [&](PGresult* r) {
            if (PQntuples(r) == 0) return;
            auto col = [r](int i) { return int32_t(std::stol(PQgetvalue(r, 0, i))); };
            out = Backup{col(0), col(1), col(2), col(3)};
        });
        return out;
    }

    void check() override { run("SELECT 1", 0, nullptr, PGRES_TUPLES_OK); }

    KeyRecord keyRecord() override {
        KeyRecord rec;
        bool legacy = false;
        int version = 0;
        run(kKeyRecord, 0, nullptr, PGRES_TUPLES_OK, [&](PGresult* r) {
            if (!PQgetisnull(r, 0, 0)) rec.fingerprint = PQgetvalue(r, 0, 0);
            version = PQgetisnull(r, 0, 1) ? 0 : std::atoi(PQgetvalue(r, 0, 1));
            rec.hasBackups = std::string(PQgetvalue(r, 0, 2)) == "t";
            legacy = std::string(PQgetvalue(r, 0, 3)) == "t";
        });
        if (version > kSchemaVersion)
            throw StoreError("PostgreSQL: the database's layout (version " + std::to_string(version) +
                             ") is newer than this server's (" + std::to_string(kSchemaVersion) + ")");
        if (legacy)
            run("SELECT key FROM server_key WHERE id = 1", 0, nullptr, PGRES_TUPLES_OK, [&](PGresult* r) {
                if (PQntuples(r) == 1) rec.legacyKey = PQgetvalue(r, 0, 0);
            });
        return rec;
    }

    void recordKey(const std::string& fingerprint) override {
        // The fingerprint is hex and a fixed prefix, checked by the caller; dollar-quoted all the same.
        for (char c : fingerprint)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ':'))
                throw StoreError("PostgreSQL: not a fingerprint");
        std::string sql = kRecordKey;
        sql.replace(sql.find("$FP$"), 4, "$FP$" + fingerprint + "$FP$");
        std::string stored;
        runMany(sql.c_str(), PGRES_TUPLES_OK, [&](PGresult* r) {
            if (PQntuples(r) == 1) stored = PQgetvalue(r, 0, 0);
        });
        if (stored != fingerprint)
            throw StoreError("PostgreSQL: another server recorded a different key (fingerprint " + stored + ")");
    }

private:
    static std::vector<PGconn*> connect(const std::string& conninfo, int n, int timeoutMs) {
        // Our time limits first, so that the operator's connection string may set its own.
        const std::string connectTimeout = std::to_string((timeoutMs + 999) / 1000);
        const std::string options = "-c statement_timeout=" + std::to_string(timeoutMs);
        const char* keys[] = {"connect_timeout", "options", "dbname", nullptr};
        const char* values[] = {connectTimeout.c_str(), options.c_str(), conninfo.c_str(), nullptr};
        std::vector<PGconn*> out;
        for (int i = 0; i < n; ++i) {
            PGconn* c = PQconnectdbParams(keys, values, /*expand_dbname=*/1);
            if (!c || PQstatus(c) != CONNECTION_OK) {
                std::string why = pgError(c);
                PQfinish(c);
                for (PGconn* o : out) PQfinish(o);
                throw StoreError(why);
            }
            PQsetNoticeProcessor(
                c, [](void*, const char*) {}, nullptr);  // "already exists, skipping"
            out.push_back(c);
        }
        return out;
    }

    // Brings a connection that broke or timed out back, without blocking past the deadline.
    static bool ready(PGconn* c, Clock::time_point deadline) {
        ConnStatusType st = PQstatus(c);
        if (st == CONNECTION_OK) return true;
        if (st == CONNECTION_BAD && !PQresetStart(c)) return false;
        for (;;) {
            PostgresPollingStatusType p = PQresetPoll(c);
            if (p == PGRES_POLLING_OK) return true;
            if (p == PGRES_POLLING_FAILED) {
                PQresetStart(c);  // the next borrower tries again
                return false;
            }
            if (!waitSocket(c, p == PGRES_POLLING_WRITING ? POLLOUT : POLLIN, deadline)) return false;
        }
    }

    // Sends with `send`, then collects the last result before the deadline.
    // On a timeout the connection is reset (its late answer is of no use).
    template <class Send, class OnRows>
    void exec(Send send, ExecStatusType want, OnRows onRows) {
        const auto deadline = Clock::now() + timeout_;
        const std::string late = "PostgreSQL: no answer within " + std::to_string(timeout_.count()) + " ms";
        auto lease = pool_.borrowUntil(deadline);
        if (!lease) throw StoreError(late);
        PGconn* c = lease->get();
        for (int attempt = 0;; ++attempt) {
            if (!ready(c, deadline)) throw StoreError(Clock::now() >= deadline ? late : pgError(c));
            if (!send(c)) {
                if (attempt == 0 && PQstatus(c) == CONNECTION_BAD) continue;
                throw StoreError(pgError(c));
            }
            Result last;
            bool timedOut = false;
            for (;;) {
                while (PQisBusy(c)) {
                    if (!waitSocket(c, POLLIN, deadline)) {
                        timedOut = true;
                        break;
                    }
                    if (!PQconsumeInput(c)) break;
                }
                if (timedOut) break;
                PGresult* r = PQgetResult(c);
                if (!r) break;
                // The last result counts, unless an earlier statement failed: then that failure.
                if (last.r && PQresultStatus(last.r) == PGRES_FATAL_ERROR)
                    PQclear(r);
                else
                    last.take(r);
            }
            if (timedOut) {
                PQresetStart(c);
                throw StoreError(late);
            }
            if (last.r && PQresultStatus(last.r) == want) {
                onRows(last.r);
                return;
            }
            if (attempt == 0 && PQstatus(c) == CONNECTION_BAD)
                continue;  // broke meanwhile: both statements may run twice
            throw StoreError(last.r ? "PostgreSQL: " + firstLine(PQresultErrorMessage(last.r)) : pgError(c));
        }
    }

    static std::string firstLine(std::string m) {
        if (auto nl = m.find('\n'); nl != std::string::npos) m.resize(nl);
        return m;
    }

    // One parameterised statement.
    template <class OnRows = void (*)(PGresult*)>
    void run(
        const char* sql, int n, const char* const* params, ExecStatusType want, OnRows onRows = [](PGresult*) {}) {
        exec([&](PGconn* c) { return PQsendQueryParams(c, sql, n, nullptr, params, nullptr, nullptr, 0) == 1; }, want,
             onRows);
    }
    // Several statements without parameters; the last one's result counts (an error in any fails it).
    template <class OnRows = void (*)(PGresult*)>
    void runMany(
        const char* sql, ExecStatusType want, OnRows onRows = [](PGresult*) {}) {
        exec([&](PGconn* c) { return PQsendQuery(c, sql) == 1; }, want, onRows);
    }

    std::chrono::milliseconds timeout_;
    ConnectionPool<PGconn> pool_;
};

}  // namespace

std::unique_ptr<BackupStore> openPostgresStore(const std::string& conninfo, int connections, int timeoutMs) {
    return std::make_unique<PostgresStore>(conninfo, connections < 1 ? 1 : connections, timeoutMs);
}

}  // namespace backup

// The shared store: PostgreSQL through libpq, for several server instances in
// front of one database. Each instance keeps a few connections that its
// request threads borrow in turn; every statement is parameterised and
// commits synchronously (the server's default), so an acknowledged backup is
// on the database's disk. A connection that broke is reset once and the
// statement retried; the hashing key lives in a one-row table, written by the
// first instance that starts.
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "server/backup_store.h"
#include "server/connection_pool.h"

namespace backup {

namespace {

const char* kSchema =
    "SELECT pg_advisory_lock(87870014);"
    "CREATE TABLE IF NOT EXISTS backups ("
    " id_hash TEXT PRIMARY KEY,"
    " total_coin INTEGER NOT NULL,"
    " supersaiyanlevel INTEGER NOT NULL,"
    " supersaiyanlevel_1 INTEGER NOT NULL,"
    " is_double_coin INTEGER NOT NULL,"
    " updated_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE TABLE IF NOT EXISTS server_key ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " key TEXT NOT NULL);"
    "SELECT pg_advisory_unlock(87870014);";

const char* kPut =
    "INSERT INTO backups (id_hash, total_coin, supersaiyanlevel, supersaiyanlevel_1, is_double_coin)"
    " VALUES ($1, $2::integer, $3::integer, $4::integer, $5::integer)"
    " ON CONFLICT (id_hash) DO UPDATE SET total_coin = excluded.total_coin,"
    " supersaiyanlevel = excluded.supersaiyanlevel, supersaiyanlevel_1 = excluded.supersaiyanlevel_1,"
    " is_double_coin = excluded.is_double_coin, updated_at = now()";

const char* kGet =
    "SELECT total_coin, supersaiyanlevel, supersaiyanlevel_1, is_double_coin FROM backups WHERE id_hash = $1";

// The first line of libpq's message, which names no parameter value.
std::string pgError(PGconn* c) {
    std::string m = c ? PQerrorMessage(c) : "out of memory";
    if (auto nl = m.find('\n'); nl != std::string::npos) m.resize(nl);
    return "PostgreSQL: " + m;
}

// A result that is cleared whatever happens.
struct Result {
    PGresult* r;
    ~Result() { PQclear(r); }
};

class PostgresStore final : public BackupStore {
public:
    PostgresStore(const std::string& conninfo, int connections) : pool_(connect(conninfo, connections), PQfinish) {
        auto lease = pool_.borrow();
        Result r{PQexec(lease.get(), kSchema)};
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK && PQresultStatus(r.r) != PGRES_COMMAND_OK)
            throw StoreError(pgError(lease.get()));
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

    std::string keyOrStore(const std::string& fresh) override {
        const char* params[1] = {fresh.c_str()};
        run("INSERT INTO server_key (id, key) VALUES (1, $1) ON CONFLICT (id) DO NOTHING", 1, params, PGRES_COMMAND_OK);
        std::string key;
        run("SELECT key FROM server_key WHERE id = 1", 0, nullptr, PGRES_TUPLES_OK, [&](PGresult* r) {
            if (PQntuples(r) == 1) key = PQgetvalue(r, 0, 0);
        });
        if (key.empty()) throw StoreError("PostgreSQL: no hashing key");
        return key;
    }

private:
    static std::vector<PGconn*> connect(const std::string& conninfo, int n) {
        std::vector<PGconn*> out;
        for (int i = 0; i < n; ++i) {
            PGconn* c = PQconnectdb(conninfo.c_str());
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

    // Runs a statement on a borrowed connection; a broken connection is reset
    // and the statement tried once more (both statements may run twice safely).
    template <class OnRows = void (*)(PGresult*)>
    void run(
        const char* sql, int n, const char* const* params, ExecStatusType want, OnRows onRows = [](PGresult*) {}) {
        auto lease = pool_.borrow();
        PGconn* c = lease.get();
        for (int attempt = 0;; ++attempt) {
            Result r{PQexecParams(c, sql, n, nullptr, params, nullptr, nullptr, 0)};
            if (PQresultStatus(r.r) == want) {
                onRows(r.r);
                return;
            }
            if (attempt == 0 && PQstatus(c) == CONNECTION_BAD) {
                PQreset(c);
                continue;
            }
            throw StoreError(pgError(c));
        }
    }

    ConnectionPool<PGconn> pool_;
};

}  // namespace

std::unique_ptr<BackupStore> openPostgresStore(const std::string& conninfo, int connections) {
    return std::make_unique<PostgresStore>(conninfo, connections < 1 ? 1 : connections);
}

}  // namespace backup

// The embedded store: one SQLite file in WAL mode with a full sync on every
// commit, so a backup that was acknowledged survives a crash or a power cut.
// The file is made owner-only (its journal files take its permissions).
// Writes go through one connection (SQLite has one writer at a time anyway)
// and are committed in groups: backups that arrive while a commit is under
// way gather in the next group, one transaction and one sync for all of
// them. The request that committed a group is answered at once; it hands the
// writer to one member of the next group, so no request ever waits on
// groups other than its own and the one before it, and only the members of a
// group are woken when it is on the disk. Reads use a few connections of
// their own and never wait for a sync. The layout's version is the file's
// user_version; an older server's file (which kept the hashing key inside)
// is brought up to date once the key's fingerprint is recorded.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "server/backup_store.h"
#include "server/connection_pool.h"

namespace backup {

namespace {

constexpr int kReaders = 4;

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS backups ("
    " id_hash TEXT PRIMARY KEY,"
    " total_coin INTEGER NOT NULL,"
    " supersaiyanlevel INTEGER NOT NULL,"
    " supersaiyanlevel_1 INTEGER NOT NULL,"
    " is_double_coin INTEGER NOT NULL,"
    " updated_at INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS key_fingerprint ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " fingerprint TEXT NOT NULL);";

const char* kPut =
    "INSERT INTO backups (id_hash, total_coin, supersaiyanlevel, supersaiyanlevel_1, is_double_coin, updated_at)"
    " VALUES (?1, ?2, ?3, ?4, ?5, strftime('%s', 'now'))"
    " ON CONFLICT (id_hash) DO UPDATE SET total_coin = excluded.total_coin,"
    " supersaiyanlevel = excluded.supersaiyanlevel, supersaiyanlevel_1 = excluded.supersaiyanlevel_1,"
    " is_double_coin = excluded.is_double_coin, updated_at = excluded.updated_at";

const char* kGet =
    "SELECT total_coin, supersaiyanlevel, supersaiyanlevel_1, is_double_coin FROM backups WHERE id_hash = ?1";

// One connection with its prepared statements.
struct Conn {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* get = nullptr;
};

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StoreError("SQLite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "failed";
        sqlite3_free(err);
        throw StoreError("SQLite: " + msg);
    }
}

void closeConn(Conn* c) {
    sqlite3_finalize(c->put);
    sqlite3_finalize(c->get);
    sqlite3_close(c->db);
    delete c;
}

// One integer a query answers (0 when it gives no row).
int queryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) fail(db, "prepare");
    int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    return v;
}

// One text a query answers ("" when it gives no row or NULL).
std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) fail(db, "prepare");
    std::string v;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
        v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return v;
}

// Makes the layout current: a new file gets it whole; an older server's
// (user_version 0 with a backups table: layout 1) gets the fingerprint table
// now and loses its key table once the fingerprint is recorded; a newer one is refused.
void settleLayout(sqlite3* db) {
    int version = queryInt(db, "PRAGMA user_version");
    bool old = version == 0 && queryInt(db, "SELECT count(*) FROM sqlite_master WHERE name = 'backups'") > 0;
    if (version > kSchemaVersion)
        throw StoreError("SQLite: the file's layout (version " + std::to_string(version) +
                         ") is newer than this server's (" + std::to_string(kSchemaVersion) + ")");
    exec(db, kSchema);
    if (version == 0 && !old) exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    if (old) exec(db, "PRAGMA user_version = 1");
}

// Makes the file owner-only before SQLite first opens it (SQLite would make it readable by all).
void createPrivate(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

Conn* openConn(const std::string& path, bool writer) {
    auto* c = new Conn;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    try {
        if (writer) createPrivate(path);
        if (sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr) != SQLITE_OK) fail(c->db, "cannot open " + path);
        sqlite3_busy_timeout(c->db, 5000);
        exec(c->db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
        if (writer) settleLayout(c->db);
        if (sqlite3_prepare_v2(c->db, kPut, -1, &c->put, nullptr) != SQLITE_OK) fail(c->db, "prepare");
        if (sqlite3_prepare_v2(c->db, kGet, -1, &c->get, nullptr) != SQLITE_OK) fail(c->db, "prepare");
    } catch (...) {
        closeConn(c);
        throw;
    }
    return c;
}

// Resets a statement when the call that used it is over, whatever happened.
struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

class SqliteStore final : public BackupStore {
public:
    explicit SqliteStore(const std::string& path)
        : writer_(openConn(path, true), closeConn), readers_(openReaders(path), closeConn) {}

    void put(const std::string& idHash, const Backup& b) override {
        std::unique_lock<std::mutex> lock(queueMutex_);
        if (!open_) open_ = std::make_shared<Group>();
        std::shared_ptr<Group> mine = open_;
        mine->items.push_back({idHash, b});
        if (committing_) {
            // Another group is being committed: this one waits for it, then one of its members commits it.
            mine->committed.wait(lock, [&] { return mine->done || mine->lead; });
            if (mine->done) {
                if (!mine->error.empty()) throw StoreError(mine->error);
                return;
            }
            mine->lead = false;
        } else {
            committing_ = true;
        }
        open_.reset();  // the group closes: later backups gather in the next
        lock.unlock();
        std::string error = commit(mine->items);
        lock.lock();
        mine->error = error;
        mine->done = true;
        mine->committed.notify_all();
        if (open_) {
            open_->lead = true;  // the next group's first member to wake commits it
            open_->committed.notify_one();
        } else {
            committing_ = false;
        }
        lock.unlock();
        if (!error.empty()) throw StoreError(error);
    }

    std::optional<Backup> get(const std::string& idHash) override {
        auto lease = readers_.borrow();
        sqlite3_stmt* s = lease.get()->get;
        Reset r{s};
        sqlite3_bind_text(s, 1, idHash.data(), int(idHash.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) fail(lease.get()->db, "read");
        return Backup{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2),
                      sqlite3_column_int(s, 3)};
    }

    void check() override {
        auto lease = readers_.borrow();
        queryInt(lease.get()->db, "SELECT 1");
    }

    KeyRecord keyRecord() override {
        std::lock_guard<std::mutex> lock(writeMutex_);
        sqlite3* db = writer_->db;
        KeyRecord r;
        r.fingerprint = queryText(db, "SELECT fingerprint FROM key_fingerprint WHERE id = 1");
        r.hasBackups = queryInt(db, "SELECT EXISTS (SELECT 1 FROM backups)") != 0;
        if (queryInt(db, "SELECT count(*) FROM sqlite_master WHERE name = 'server_key'") > 0)
            r.legacyKey = queryText(db, "SELECT key FROM server_key WHERE id = 1");
        return r;
    }

    void recordKey(const std::string& fingerprint) override {
        std::lock_guard<std::mutex> lock(writeMutex_);
        sqlite3* db = writer_->db;
        try {
            exec(db, "BEGIN IMMEDIATE");
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO key_fingerprint (id, fingerprint) VALUES (1, ?1)", -1, &s,
                                   nullptr) != SQLITE_OK)
                fail(db, "prepare");
            sqlite3_bind_text(s, 1, fingerprint.data(), int(fingerprint.size()), SQLITE_STATIC);
            int rc = sqlite3_step(s);
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) fail(db, "key fingerprint");
            exec(db,
                 ("DROP TABLE IF EXISTS server_key; PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
            exec(db, "COMMIT");
        } catch (const StoreError&) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        std::string stored = queryText(db, "SELECT fingerprint FROM key_fingerprint WHERE id = 1");
        if (stored != fingerprint)
            throw StoreError("SQLite: the file records another key (fingerprint " + stored + ")");
    }

private:
    // Backups queued for one transaction, and how it ended.
    struct Group {
        std::vector<std::pair<std::string, Backup>> items;
        bool done = false;  // committed (or failed)
        bool lead = false;  // handed the writer: one member is to commit it
        std::string error;  // "" when committed
        std::condition_variable committed;
    };

    // Writes a group in one transaction; the error text, or "" once it is committed and synced.
    std::string commit(const std::vector<std::pair<std::string, Backup>>& items) {
        std::lock_guard<std::mutex> lock(writeMutex_);
        sqlite3* db = writer_->db;
        try {
            exec(db, "BEGIN IMMEDIATE");
            for (const auto& [idHash, b] : items) {
                sqlite3_stmt* s = writer_->put;
                Reset r{s};
                sqlite3_bind_text(s, 1, idHash.data(), int(idHash.size()), SQLITE_STATIC);
                sqlite3_bind_int(s, 2, b.totalCoin);
                sqlite3_bind_int(s, 3, b.level0);
                sqlite3_bind_int(s, 4, b.level1);
                sqlite3_bind_int(s, 5, b.doubleCoin);
                if (sqlite3_step(s) != SQLITE_DONE) fail(db, "write");
            }
            exec(db, "COMMIT");
            return {};
        } catch (const StoreError& e) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return e.what();
        }
    }

    static std::vector<Conn*> openReaders(const std::string& path) {
        std::vector<Conn*> out;
        try {
            for (int i = 0; i < kReaders; ++i) out.push_back(openConn(path, false));
        } catch (...) {
            for (Conn* c : out) closeConn(c);
            throw;
        }
        return out;
    }
    std::unique_ptr<Conn, void (*)(Conn*)> writer_;
    std::mutex writeMutex_;        // the writer connection
    std::mutex queueMutex_;        // the groups below
    std::shared_ptr<Group> open_;  // the group new backups join
    bool committing_ = false;      // a request is committing a group
    ConnectionPool<Conn> readers_;
};

}  // namespace

std::unique_ptr<BackupStore> openSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace backup

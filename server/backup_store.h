#pragma once
// Where the backup server keeps its backups. The service above it deals only
// in hashed ids and the four carried values, so the embedded SQLite file and a
// PostgreSQL database shared by several server instances are interchangeable.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace backup {

// The four values one backup carries.
struct Backup {
    int32_t totalCoin = 0;   // "total_coin"
    int32_t level0 = 0;      // "supersaiyanlevel": fighter 0's owned transformation level
    int32_t level1 = 0;      // "supersaiyanlevel_1": fighter 1's
    int32_t doubleCoin = 0;  // "is_double_coin"
    bool operator==(const Backup&) const = default;
};

// A storage failure (the database is unreachable, full or broken). Its text
// never contains an id or a key.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BackupStore {
public:
    virtual ~BackupStore() = default;
    // Stores or replaces the backup under a hashed id; returns only once the
    // write is durable (committed and synced). Throws StoreError.
    virtual void put(const std::string& idHash, const Backup& b) = 0;
    // The backup under a hashed id, if there is one. Throws StoreError.
    virtual std::optional<Backup> get(const std::string& idHash) = 0;
    // Whether the database answers (a trivial query); throws StoreError when it does not.
    virtual void check() = 0;

    // What the database says about the hashing key, which lives in a file of its own.
    struct KeyRecord {
        std::string fingerprint;  // of the key the backups were stored with; "" none recorded yet
        std::string legacyKey;    // a key kept in the database by an older server (moved out on start)
        bool hasBackups = false;
    };
    virtual KeyRecord keyRecord() = 0;
    // Records the fingerprint of the key in use and forgets any key kept in the database.
    virtual void recordKey(const std::string& fingerprint) = 0;
};

// The version of the database layout this server writes; older layouts are
// brought up to it on start, a newer one is refused.
inline constexpr int kSchemaVersion = 2;

// The embedded default: one SQLite file (WAL, synced on every commit), made
// owner-only. Throws StoreError.
std::unique_ptr<BackupStore> openSqliteStore(const std::string& path);
// PostgreSQL through libpq, `connections` connections shared by the request
// threads; a statement that takes longer than `timeoutMs` (or a database that
// does not answer) fails with StoreError instead of holding the request. Throws StoreError.
std::unique_ptr<BackupStore> openPostgresStore(const std::string& conninfo, int connections, int timeoutMs = 4000);

}  // namespace backup

#pragma once
// Turns a player's access code into the key the backup is stored under: a
// keyed hash (HMAC-SHA-256), so the database holds no access code and a copy
// of the database alone does not tell which codes it serves. The key is made
// once from the system's random source and kept in an owner-only file of its
// own, never in the database; the database records the key's fingerprint, so
// a server started with another key (or none) refuses to start instead of
// answering every player "Data not found".
#include <string>

namespace backup {

class BackupStore;

class IdHasher {
public:
    // `keyHex`: the key as hex text (at least 32 bytes of key).
    explicit IdHasher(std::string keyHex);
    // The hex digest of an id.
    std::string hash(const std::string& id) const;

    // A fresh random key as hex text.
    static std::string freshKey();
    // Whether a text is a usable key.
    static bool validKey(const std::string& keyHex);
    // A key's fingerprint ("sha256:" and 64 hex digits), which tells keys apart and gives nothing away.
    static std::string fingerprint(const std::string& keyHex);
    // The key the store's backups are hashed with, from the key file at `path`:
    // checked against the fingerprint the store records; moved out of the store
    // when an older server kept it there; made (owner-only) only for a store that
    // has neither a fingerprint nor backups. Throws std::runtime_error with the
    // reason when the file is missing, unreadable, bad or not the store's key.
    static std::string settleKey(BackupStore& store, const std::string& path);

private:
    std::string key_;  // raw key bytes
};

}  // namespace backup

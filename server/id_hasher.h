#pragma once
// Turns a player's access code into the key the backup is stored under: a
// keyed hash (HMAC-SHA-256), so the database holds no access code and a copy
// of the database alone does not tell which codes it serves. The key is made
// once from the system's random source and kept with the data (or in a file
// the operator names), so every instance in front of the same data hashes alike.
#include <string>

namespace backup {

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
    // The key in `path`, or a fresh key written there (owner-only) when the
    // file does not exist. Throws std::runtime_error for an unreadable or bad file.
    static std::string keyFromFile(const std::string& path);

private:
    std::string key_;  // raw key bytes
};

}  // namespace backup

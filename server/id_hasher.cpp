/*
 * Turns ids into HMAC-SHA-256 hex digests and settles at startup which key does so. settleKey
 * weighs the key file against the store's record, then reads, moves or generates the key and
 * returns it as hex text. The constructor decodes that text once into raw bytes, which hash uses
 * for each id. The hex decoder checks nothing itself, so key text has to pass validKey first. A
 * new key file is in place before the store records its fingerprint.
 */
#include "server/id_hasher.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/backup_store.h"

namespace backup {

namespace {

constexpr size_t kKeyBytes = 32;

// Two lowercase digits per byte, high half first: the byte 0xaf gives "af", so n bytes give 2n
// characters.
std::string toHex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects text that validKey accepts, because hexValue's -1 would go straight into the sum. "4f"
// becomes 4 * 16 + 15 = 79.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(hexValue(hex[i]) * 16 + hexValue(hex[i + 1]));
    return out;
}

// The casts are needed because std::isspace is undefined for negative char values.
std::string trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(b);
}

}  // namespace

IdHasher::IdHasher(std::string keyHex) {
    if (!validKey(keyHex)) throw std::runtime_error("the hashing key is not valid");
    key_ = fromHex(keyHex);
}

// SHA-256 yields 32 bytes, so the result is 64 digits. A stored row is found again only while both
// the key and this text form stay the same.
std::string IdHasher::hash(const std::string& id) const {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key_.data(), int(key_.size()), reinterpret_cast<const unsigned char*>(id.data()), id.size(),
              md, &len))
        throw std::runtime_error("cannot hash");
    return toHex(md, len);
}

std::string IdHasher::freshKey() {
    unsigned char k[kKeyBytes];
    // RAND_bytes returns 1 only on success; with any other result the buffer must not become a
    // key.
    if (RAND_bytes(k, int(sizeof k)) != 1) throw std::runtime_error("no random source for the hashing key");
    return toHex(k, sizeof k);
}

bool IdHasher::validKey(const std::string& keyHex) {
    // The length is a minimum, not an exact size: 64 and 66 digits pass, 62 and 65 do not.
    if (keyHex.size() < kKeyBytes * 2 || keyHex.size() % 2 != 0) return false;
    for (char c : keyHex)
        if (hexValue(c) < 0) return false;
    return true;
}

std::string IdHasher::fingerprint(const std::string& keyHex) {
    // Digests the decoded bytes rather than the text, so upper and lower case spellings of one key
    // share a fingerprint.
    std::string raw = fromHex(keyHex);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!EVP_Digest(raw.data(), raw.size(), md, &len, EVP_sha256(), nullptr))
        throw std::runtime_error("cannot fingerprint the key");
    return "sha256:" + toHex(md, len);
}

namespace {

// Writes a new key file: owner-only, synced, and put in place only if no file
// of that name appeared meanwhile (link fails then), so no key is ever overwritten.
void writeKeyFile(const std::string& path, const std::string& keyHex) {
    // The temporary name is in the same folder because a hard link cannot cross file systems.
    std::string tmp = path + ".new";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write the key file " + path + ": " + std::strerror(errno));
    std::string text = keyHex + "\n";
    // A short write counts as failure, and the sync comes before the link so that the final name
    // never refers to a key that is not yet on disk.
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::link(tmp.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write the key file " + path + ": " + why);
    }
    ::unlink(tmp.c_str());
    // Syncing the folder makes the new name itself survive a crash. A bare file name has no
    // parent, so "." is opened instead. Failure here is not reported, as the key is already in
    // place.
    std::string dir = std::filesystem::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

std::string readKeyFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the key file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    // Drops the newline writeKeyFile adds, and any other surrounding whitespace; whitespace inside
    // the key still fails validKey, as does an empty file.
    std::string key = trimmed(ss.str());
    if (!IdHasher::validKey(key))
        throw std::runtime_error("the key file " + path + " does not hold a key of 64 or more hex digits");
    return key;
}

}  // namespace

std::string IdHasher::settleKey(BackupStore& store, const std::string& path) {
    BackupStore::KeyRecord rec = store.keyRecord();
    std::error_code ec;
    // With an error_code, exists returns false on a failed lookup instead of throwing.
    const bool exists = std::filesystem::exists(path, ec);
    std::string key;
    if (exists) {
        key = readKeyFile(path);
        if (!rec.fingerprint.empty() && fingerprint(key) != rec.fingerprint)
            throw std::runtime_error("the key file " + path +
                                     " is not the key the database's backups were stored with (the database "
                                     "expects fingerprint " +
                                     rec.fingerprint + ", the file has " + fingerprint(key) +
                                     "); put the right key file back");
        if (rec.fingerprint.empty() && !rec.legacyKey.empty() && rec.legacyKey != key)
            throw std::runtime_error("the key file " + path + " differs from the key the database holds (fingerprint " +
                                     fingerprint(rec.legacyKey) + "); move the file away to keep the database's key");
    } else if (!rec.fingerprint.empty()) {
        throw std::runtime_error("the key file " + path + " is missing: the database's backups were stored with the " +
                                 "key of fingerprint " + rec.fingerprint +
                                 "; restore that file (a new key would lose every backup)");
    } else if (!rec.legacyKey.empty()) {
        // Checked before writing, since readKeyFile would reject a bad key on the next start.
        if (!validKey(rec.legacyKey)) throw std::runtime_error("the database holds a damaged key");
        key = rec.legacyKey;  // an older server's key, moved into its own file
        writeKeyFile(path, key);
    } else if (rec.hasBackups) {
        throw std::runtime_error("the key file " + path +
                                 " is missing and the database holds backups but no key: start with the key "
                                 "file they were stored with");
    } else {
        key = freshKey();
        writeKeyFile(path, key);
    }
    // Runs last because recording may discard the store's own copy of the key, as the PostgreSQL
    // store does by dropping its old table. If the process stops just before this, the next start
    // finds the file, sees that it equals the old key and records it then.
    if (rec.fingerprint.empty() || !rec.legacyKey.empty()) store.recordKey(fingerprint(key));
    return key;
}

}  // namespace backup

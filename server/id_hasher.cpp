#include "server/id_hasher.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace backup {

namespace {

constexpr size_t kKeyBytes = 32;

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

std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(hexValue(hex[i]) * 16 + hexValue(hex[i + 1]));
    return out;
}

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
    if (RAND_bytes(k, int(sizeof k)) != 1) throw std::runtime_error("no random source for the hashing key");
    return toHex(k, sizeof k);
}

bool IdHasher::validKey(const std::string& keyHex) {
    if (keyHex.size() < kKeyBytes * 2 || keyHex.size() % 2 != 0) return false;
    for (char c : keyHex)
        if (hexValue(c) < 0) return false;
    return true;
}

std::string IdHasher::keyFromFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        std::string key = freshKey() + "\n";
        bool ok = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) {
            ::unlink(path.c_str());
            throw std::runtime_error("cannot write the key file " + path);
        }
        return trimmed(key);
    }
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the key file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string key = trimmed(ss.str());
    if (!validKey(key))
        throw std::runtime_error("the key file " + path + " does not hold a key of 64 or more hex digits");
    return key;
}

}  // namespace backup

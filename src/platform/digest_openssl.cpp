// Verifiers over OpenSSL's PBKDF2-HMAC-SHA-256 with a random salt. The round
// count keeps one check to a few milliseconds, done only when a button is pressed.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <string>

#include "platform/digest.h"

namespace sv {

namespace {

constexpr int kRounds = 10000;
constexpr const char* kPrefix = "pbkdf2-sha256$";

std::string hex(const unsigned char* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += d[p[i] >> 4];
        out += d[p[i] & 15];
    }
    return out;
}

std::string derive(const std::string& secret, const std::string& salt, int rounds) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), rounds, EVP_sha256(), int(sizeof out), out) != 1)
        return {};
    return hex(out, sizeof out);
}

// The parts of a verifier: rounds, salt and hash; false when it is not one.
bool split(const std::string& v, int& rounds, std::string& salt, std::string& hash) {
    if (v.rfind(kPrefix, 0) != 0) return false;
    size_t a = std::string(kPrefix).size();
    size_t b = v.find('$', a);
    if (b == std::string::npos) return false;
    size_t c = v.find('$', b + 1);
    if (c == std::string::npos) return false;
    rounds = std::atoi(v.substr(a, b - a).c_str());
    salt = v.substr(b + 1, c - b - 1);
    hash = v.substr(c + 1);
    return rounds > 0 && rounds <= 1000000 && !salt.empty() && hash.size() == 64;
}

}  // namespace

std::string makeVerifier(const std::string& secret) {
    unsigned char salt[16];
    if (RAND_bytes(salt, int(sizeof salt)) != 1) return {};
    std::string s = hex(salt, sizeof salt);
    return kPrefix + std::to_string(kRounds) + "$" + s + "$" + derive(secret, s, kRounds);
}

bool matchesVerifier(const std::string& secret, const std::string& verifier) {
    int rounds = 0;
    std::string salt, hash;
    if (!split(verifier, rounds, salt, hash)) return false;
    std::string got = derive(secret, salt, rounds);
    return got.size() == hash.size() && CRYPTO_memcmp(got.data(), hash.data(), hash.size()) == 0;
}

bool isVerifier(const std::string& text) {
    int rounds = 0;
    std::string salt, hash;
    return split(text, rounds, salt, hash);
}

}  // namespace sv

// Verifiers of the form "pbkdf2-sha256$<rounds>$<salt>$<hash>" with a random
// salt. The round count keeps one check to a few milliseconds, done only when a
// button is pressed.
#include "platform/net/digest.h"

#include <cstdlib>
#include <string>

#include "platform/net/digest_backend.h"

namespace sv {

namespace {

constexpr int kRounds = 10000;
constexpr const char* kPrefix = "pbkdf2-sha256$";

std::string hex(const uint8_t* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += d[p[i] >> 4];
        out += d[p[i] & 15];
    }
    return out;
}

std::string derive(const std::string& secret, const std::string& salt, int rounds) {
    uint8_t out[32];
    if (!deriveKey(secret, salt, rounds, out)) return {};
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

// Compares in time that does not depend on where the texts differ.
bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= unsigned(uint8_t(a[i]) ^ uint8_t(b[i]));
    return diff == 0;
}

}  // namespace

std::string makeVerifier(const std::string& secret) {
    uint8_t salt[16];
    if (!secureRandom(salt, sizeof salt)) return {};
    std::string s = hex(salt, sizeof salt);
    std::string hash = derive(secret, s, kRounds);
    if (hash.empty()) return {};
    return kPrefix + std::to_string(kRounds) + "$" + s + "$" + hash;
}

bool matchesVerifier(const std::string& secret, const std::string& verifier) {
    int rounds = 0;
    std::string salt, hash;
    if (!split(verifier, rounds, salt, hash)) return false;
    std::string got = derive(secret, salt, rounds);
    return !got.empty() && sameText(got, hash);
}

bool isVerifier(const std::string& text) {
    int rounds = 0;
    std::string salt, hash;
    return split(text, rounds, salt, hash);
}

std::string makeAccessCode(size_t length) {
    std::string bytes(length, '\0');
    if (!secureRandom(reinterpret_cast<uint8_t*>(bytes.data()), length)) return {};
    std::string code;
    for (unsigned char b : bytes) code += kAccessCodeLetters[b & 31];  // 256 is a multiple of 32: every letter alike
    return code;
}

}  // namespace sv

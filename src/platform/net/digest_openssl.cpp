// The verifiers' crypto on the desktop: OpenSSL's PBKDF2 and random source.
// libcrypto is opened the first time a code is made or checked (a button
// press), not when the program starts.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/net/digest_backend.h"
#include "platform/services/shared_library.h"

namespace sv {

namespace {

#define SV_TEXT_OF(x) #x
#define SV_TEXT(x) SV_TEXT_OF(x)
// The library of the OpenSSL these headers are from.
constexpr const char* kLibrary = "libcrypto.so." SV_TEXT(OPENSSL_SHLIB_VERSION);

struct CryptoApi {
    decltype(&::PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    decltype(&::RAND_bytes) randomBytes = nullptr;
    bool ok = false;
};

const CryptoApi& crypto() {
    static SharedLibrary library(kLibrary);
    static const CryptoApi api = [] {
        CryptoApi a;
        if (!library.open()) return a;
        a.pbkdf2 = reinterpret_cast<decltype(a.pbkdf2)>(library.symbol("PKCS5_PBKDF2_HMAC"));
        a.sha256 = reinterpret_cast<decltype(a.sha256)>(library.symbol("EVP_sha256"));
        a.randomBytes = reinterpret_cast<decltype(a.randomBytes)>(library.symbol("RAND_bytes"));
        a.ok = a.pbkdf2 && a.sha256 && a.randomBytes;
        return a;
    }();
    return api;
}

}  // namespace

bool deriveKey(const std::string& secret, const std::string& salt, int rounds, uint8_t out[32]) {
    const CryptoApi& c = crypto();
    return c.ok && c.pbkdf2(secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                            int(salt.size()), rounds, c.sha256(), 32, out) == 1;
}

bool secureRandom(uint8_t* out, size_t n) {
    const CryptoApi& c = crypto();
    return c.ok && c.randomBytes(out, int(n)) == 1;
}

}  // namespace sv

// The verifiers' crypto on the desktop: OpenSSL's PBKDF2 and random source.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/digest_backend.h"

namespace sv {

bool deriveKey(const std::string& secret, const std::string& salt, int rounds, uint8_t out[32]) {
    return PKCS5_PBKDF2_HMAC(secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                             int(salt.size()), rounds, EVP_sha256(), 32, out) == 1;
}

bool secureRandom(uint8_t* out, size_t n) { return RAND_bytes(out, int(n)) == 1; }

}  // namespace sv

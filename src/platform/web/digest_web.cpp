// The verifiers' crypto in the browser: our own PBKDF2, and the browser's
// random source (crypto.getRandomValues, behind getentropy).
#include <unistd.h>

#include "platform/net/digest_backend.h"
#include "platform/net/pbkdf2.h"

namespace sv {

bool deriveKey(const std::string& secret, const std::string& salt, int rounds, uint8_t out[32]) {
    if (rounds <= 0) return false;
    auto d = pbkdf2Sha256(secret, salt, rounds);
    for (size_t i = 0; i < d.size(); ++i) out[i] = d[i];
    return true;
}

bool secureRandom(uint8_t* out, size_t n) {
    while (n > 0) {
        size_t chunk = n < 256 ? n : 256;  // getentropy gives at most 256 bytes a call
        if (getentropy(out, chunk) != 0) return false;
        out += chunk;
        n -= chunk;
    }
    return true;
}

}  // namespace sv

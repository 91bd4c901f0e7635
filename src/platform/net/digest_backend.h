#pragma once
// What the verifiers need from a crypto back end: the key derivation and the
// random salt. The desktop build uses OpenSSL, the browser build our own
// PBKDF2 and the browser's random source.
#include <cstddef>
#include <cstdint>
#include <string>

namespace sv {

// PBKDF2-HMAC-SHA-256 of `secret` with `salt`, 32 bytes into `out`; false when it failed.
bool deriveKey(const std::string& secret, const std::string& salt, int rounds, uint8_t out[32]);
// `n` bytes from the system's secure random source; false when it has none.
bool secureRandom(uint8_t* out, size_t n);

}  // namespace sv

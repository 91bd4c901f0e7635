#pragma once
// SHA-256 and PBKDF2-HMAC-SHA-256 in plain C++, for the builds that have no
// crypto library (the browser build). The desktop build derives its verifiers
// through OpenSSL; both give the same bytes, so a verifier made by one is
// checked by the other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sv {

// The SHA-256 digest of `data`.
std::array<uint8_t, 32> sha256(std::string_view data);
// PBKDF2 with HMAC-SHA-256 (one block): 32 bytes derived from `secret` and `salt` in `rounds` rounds.
std::array<uint8_t, 32> pbkdf2Sha256(std::string_view secret, std::string_view salt, int rounds);

}  // namespace sv

#pragma once
// Secrets the game keeps on the device only as verifiers: a salted, slow hash
// that can check a typed code but does not give the code back.
#include <string>

namespace sv {

// A new verifier of `secret` ("pbkdf2-sha256$<rounds>$<salt>$<hash>").
std::string makeVerifier(const std::string& secret);
// Whether `secret` is the one `verifier` was made from.
bool matchesVerifier(const std::string& secret, const std::string& verifier);
// Whether a text has the form of a verifier (anything else is a secret kept in clear).
bool isVerifier(const std::string& text);

// The letters of generated access codes: capitals and digits without the ones
// read alike (no 0 or O, no 1 or I; no lower-case l), 32 of them, 5 bits each.
inline constexpr const char* kAccessCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// A new access code of `length` letters from the system's random source ("" when it has none).
std::string makeAccessCode(size_t length);

}  // namespace sv

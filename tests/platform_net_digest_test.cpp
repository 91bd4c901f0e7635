// The verifiers' key derivation: our own SHA-256 and PBKDF2 (the browser
// build's) must give the bytes the desktop's OpenSSL gives, so a code checks
// the same everywhere.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/digest.h"
#include "platform/net/digest_backend.h"
#include "platform/net/pbkdf2.h"

namespace {

template <size_t N>
std::string hex(const std::array<uint8_t, N>& d) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

TEST(Pbkdf2Test, KnownDigestsAndDerivations) {
    // One block, two blocks (the padding crosses a block) and the empty text.
    EXPECT_EQ(hex(sv::sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(sv::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hex(sv::sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sv::pbkdf2Sha256("passwd", "salt", 1)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
}

TEST(Pbkdf2Test, MatchesTheDesktopDerivationForShortAndLongSecrets) {
    // Longer than a block, the key is hashed first; a verifier's own salt and rounds.
    const std::string secrets[] = {"", "4821-7730", std::string(100, 'k'), "caf\xc3\xa9"};
    for (const std::string& s : secrets) {
        uint8_t desktop[32];
        ASSERT_TRUE(sv::deriveKey(s, "00ff10ee", 1000, desktop));
        auto ours = sv::pbkdf2Sha256(s, "00ff10ee", 1000);
        EXPECT_EQ(std::string(ours.begin(), ours.end()), std::string(desktop, desktop + 32)) << s;
    }
    const std::string v = sv::makeVerifier("2468-1357");
    ASSERT_TRUE(sv::isVerifier(v));
    const size_t a = v.find('$'), b = v.find('$', a + 1), c = v.find('$', b + 1);
    auto ours = sv::pbkdf2Sha256("2468-1357", v.substr(b + 1, c - b - 1), std::stoi(v.substr(a + 1, b - a - 1)));
    EXPECT_EQ(hex(ours), v.substr(c + 1));
    EXPECT_TRUE(sv::matchesVerifier("2468-1357", v));
    EXPECT_FALSE(sv::matchesVerifier("2468-1358", v));
}

}  // namespace

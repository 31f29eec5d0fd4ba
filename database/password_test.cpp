// The password hashing of the users table against published test vectors.

#include "database/password.h"

#include <gtest/gtest.h>

namespace db {
namespace {

// Checks the hash functions against fixed expected digests, with hex turning the raw bytes into
// the lower-case text of the vectors, two digits a byte: 0xe3 becomes "e3".
std::string hex(const Sha256Digest& d) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(Password, KnownVectors) {
    EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This input is 56 bytes long. The padding byte and the 8-byte length make 65, so the hash has
    // to run a second 64-byte block.
    EXPECT_EQ(hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000 bytes fill 15 blocks of 64 and leave 40 over, which covers the loop over whole blocks.
    EXPECT_EQ(hex(sha256(std::string(1000, 'a'))), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
    EXPECT_EQ(hex(hmac_sha256("key", "The quick brown fox jumps over the lazy dog")),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
    // RFC 7914, section 11 (first 32 bytes of the 64-byte output).
    EXPECT_EQ(hex(pbkdf2_sha256("passwd", "salt", 1)), "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5");
    EXPECT_EQ(hex(pbkdf2_sha256("Password", "NaCl", 80000)),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
}

TEST(Password, SaltsDifferAndComparisonIsExact) {
    // Two equal draws of 16 random bytes are too unlikely to make this test flaky.
    EXPECT_NE(random_bytes(16), random_bytes(16));
    EXPECT_TRUE(equal_constant_time("abc", "abc"));
    EXPECT_FALSE(equal_constant_time("abc", "abd"));
    EXPECT_FALSE(equal_constant_time("abc", "ab"));
}

} // namespace
} // namespace db

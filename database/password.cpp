// The users' password hashes through libsodium: Argon2id for new hashes, PBKDF2 over its
// HMAC-SHA-256 for checking the older ones.

#include "database/password.h"

#include <sodium.h>

#include <cstdlib>

namespace db {
namespace {

// Makes password hashes and checks passwords in two forms. hash_password packs algorithm, cost and
// salt into one text, and verify_password reads them back from it, so the caller passes no
// parameters. The older form keeps salt, count and key apart, so verify_legacy_password derives
// the key again with pbkdf2_sha256 and compares. The functions that hash, verify or derive start
// the library first through ensure_initialised; is_password_hash only looks at the text.
static_assert(password_cost.passes == crypto_pwhash_OPSLIMIT_INTERACTIVE);
static_assert(password_cost.memory == crypto_pwhash_MEMLIMIT_INTERACTIVE);
static_assert(quick_password_cost.passes == crypto_pwhash_OPSLIMIT_MIN);
static_assert(quick_password_cost.memory == crypto_pwhash_MEMLIMIT_MIN);

// sodium_init gives 0 the first time and 1 when already done, so both count as ready; the static
// runs it once, even with several threads.
void ensure_initialised() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        std::abort(); // no secure random source: nothing here can be done safely
}

const std::uint8_t* bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

} // namespace

std::string hash_password(std::string_view password, PasswordCost cost) {
    ensure_initialised();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.passes, cost.memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool is_password_hash(std::string_view stored) {
    // sizeof counts the literal's terminator, hence the minus one. A shorter text gives a shorter
    // piece, which compares unequal.
    return stored.substr(0, sizeof crypto_pwhash_argon2id_STRPREFIX - 1) == crypto_pwhash_argon2id_STRPREFIX;
}

bool verify_password(std::string_view password, std::string_view stored) {
    ensure_initialised();
    // crypto_pwhash_STRBYTES includes the terminator, so a stored text must be shorter than it.
    if (!is_password_hash(stored) || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const std::string text(stored); // the library reads a terminated text
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

Sha256Digest pbkdf2_sha256(std::string_view password, std::string_view salt, std::uint32_t iterations) {
    ensure_initialised();
    auto mac = [&](const std::uint8_t* data, std::size_t n, Sha256Digest& out) {
        crypto_auth_hmacsha256_state state;
        crypto_auth_hmacsha256_init(&state, bytes(password), password.size());
        crypto_auth_hmacsha256_update(&state, data, n);
        crypto_auth_hmacsha256_final(&state, out.data());
    };
    std::string first(salt);
    first += std::string("\0\0\0\1", 4); // block index 1: one block gives the 32 bytes kept
    Sha256Digest u{};
    mac(bytes(first), first.size(), u);
    Sha256Digest t = u;
    // u is the latest HMAC and t the XOR of them so far. A count of 1 skips the loop, and so would
    // 0, which verify_legacy_password refuses beforehand.
    for (std::uint32_t i = 1; i < iterations; ++i) {
        Sha256Digest next{};
        mac(u.data(), u.size(), next);
        u = next;
        for (std::size_t j = 0; j < t.size(); ++j)
            t[j] ^= u[j];
    }
    sodium_memzero(u.data(), u.size());
    return t;
}

bool verify_legacy_password(std::string_view password, std::string_view salt, std::uint32_t iterations,
                            std::string_view key) {
    if (iterations < 1 || key.size() != sizeof(Sha256Digest))
        return false;
    Sha256Digest computed = pbkdf2_sha256(password, salt, iterations);
    // Compares in constant time over 32 bytes; the length check above keeps it inside key.
    const bool same = sodium_memcmp(computed.data(), key.data(), computed.size()) == 0;
    sodium_memzero(computed.data(), computed.size());
    return same;
}

} // namespace db

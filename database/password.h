#pragma once
// Password hashing for the users stored in a database, through libsodium: Argon2id with a random
// salt, stored as its self-describing text ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"), so the
// cost can rise later without a change of form. Passwords are never stored.
//
// The older form (PBKDF2-HMAC-SHA-256 with a salt and an iteration count) is still verified, so
// users stored in it keep logging in; the users table rewrites them in the new form on their next
// login.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

// The work of one Argon2id hash: passes over the memory, and the memory in bytes.
struct PasswordCost {
    std::uint64_t passes;
    std::size_t memory;
};
// What a real database's users are hashed with (libsodium's "interactive" limits).
inline constexpr PasswordCost password_cost{2, 64u * 1024 * 1024};
// The least the algorithm allows: for tests and benchmarks only, never for a database people use.
inline constexpr PasswordCost quick_password_cost{1, 8192};

// The stored form of `password`; "" when it could not be made (no memory for the cost).
std::string hash_password(std::string_view password, PasswordCost cost = password_cost);
// Whether `stored` is a hash of the current form.
bool is_password_hash(std::string_view stored);
// Whether `password` is the one `stored` (a hash of the current form) was made from.
bool verify_password(std::string_view password, std::string_view stored);

// ---- the older form, verified only ----
using Sha256Digest = std::array<std::uint8_t, 32>;
// PBKDF2-HMAC-SHA-256 with a 32-byte output (RFC 8018), over libsodium's HMAC.
Sha256Digest pbkdf2_sha256(std::string_view password, std::string_view salt, std::uint32_t iterations);
// Whether `password` gives `key` with this salt and count.
bool verify_legacy_password(std::string_view password, std::string_view salt, std::uint32_t iterations,
                            std::string_view key);

} // namespace db

#pragma once
// Password hashing for the users stored in a database: PBKDF2 with HMAC-SHA-256 and a random
// salt per user. Only the salt, the iteration count and the derived key are stored.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view data);
Sha256Digest hmac_sha256(std::string_view key, std::string_view message);
// PBKDF2-HMAC-SHA256 with a 32-byte output.
Sha256Digest pbkdf2_sha256(std::string_view password, std::string_view salt, std::uint32_t iterations);

inline constexpr std::uint32_t password_iterations = 20000;

// Random bytes from the system's source (std::random_device).
std::string random_bytes(size_t count);

// Compares two byte strings in time that does not depend on where they differ.
bool equal_constant_time(std::string_view a, std::string_view b);

} // namespace db

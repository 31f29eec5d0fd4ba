// SHA-256 (FIPS 180-4), HMAC (RFC 2104) and PBKDF2 (RFC 8018) for the stored users' passwords.

#include "database/password.h"

#include <cstring>
#include <random>

namespace db {
namespace {

// Computes SHA-256 and stacks HMAC and PBKDF2 on top of it, with random bytes and a byte-string
// comparison beside them. Sha256 collects input into 64-byte blocks, compresses each full one into
// its eight state words, and pads in finish. Hmac keeps two such states that have already absorbed
// the key, and pbkdf2_sha256 runs its rounds on copies of them.
constexpr std::uint32_t k_round[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31: with 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
inline std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

class Sha256 {
public:
    Sha256() { reset(); }
    void reset() {
        static constexpr std::uint32_t init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
        std::memcpy(m_h, init, sizeof m_h);
        m_length = 0;
        m_fill = 0;
    }
    void update(const std::uint8_t* data, size_t n) {
        m_length += n;
        while (n > 0) {
            // Takes what still fits in the block: with 60 bytes held and 10 arriving, 4 complete
            // the block and trigger compress, then 6 start the next.
            size_t take = 64 - m_fill < n ? 64 - m_fill : n;
            std::memcpy(m_block + m_fill, data, take);
            m_fill += take;
            data += take;
            n -= take;
            if (m_fill == 64) {
                compress(m_block);
                m_fill = 0;
            }
        }
    }
    void update(std::string_view s) { update(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }
    Sha256Digest finish() {
        // Read before padding, because the update calls below also increase m_length.
        std::uint64_t bits = m_length * 8;
        std::uint8_t pad = 0x80;
        update(&pad, 1);
        std::uint8_t zero = 0;
        // Leaves exactly 8 bytes for the length. A 3-byte message holds 4 bytes after the 0x80 and
        // gets 52 zeros; if more than 56 are held, the zeros run through the end of that block
        // into a new one.
        while (m_fill != 56)
            update(&zero, 1);
        std::uint8_t len[8];
        for (int i = 0; i < 8; ++i)
            len[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        // These 8 big-endian bytes fill the block, so update compresses it and m_h is final. The
        // object needs reset before it can hash another message.
        update(len, 8);
        Sha256Digest out;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                out[static_cast<size_t>(i * 4 + j)] = static_cast<std::uint8_t>(m_h[i] >> (24 - 8 * j));
        return out;
    }

private:
    void compress(const std::uint8_t* p) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(p[i * 4]) << 24 | std::uint32_t(p[i * 4 + 1]) << 16 | std::uint32_t(p[i * 4 + 2]) << 8 |
                   std::uint32_t(p[i * 4 + 3]);
        // Stretches the 16 input words to 64; the unsigned sums wrap modulo 2^32, as the algorithm
        // requires.
        for (int i = 16; i < 64; ++i) {
            std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3], e = m_h[4], f = m_h[5], g = m_h[6], h = m_h[7];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
            std::uint32_t ch = (e & f) ^ (~e & g);
            std::uint32_t t1 = h + s1 + ch + k_round[i] + w[i];
            std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
            std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            std::uint32_t t2 = s0 + maj;
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adds the old state back in, chaining this block to the ones before it.
        m_h[0] += a;
        m_h[1] += b;
        m_h[2] += c;
        m_h[3] += d;
        m_h[4] += e;
        m_h[5] += f;
        m_h[6] += g;
        m_h[7] += h;
    }

    std::uint32_t m_h[8];
    std::uint8_t m_block[64];
    // Bytes waiting in m_block; always below 64 between update calls, since a full block is
    // compressed at once.
    size_t m_fill;
    std::uint64_t m_length;
};

// The view borrows the digest's storage, so the digest must outlive it.
std::string_view as_view(const Sha256Digest& d) { return {reinterpret_cast<const char*>(d.data()), d.size()}; }

// HMAC with the key's inner and outer pads absorbed once, for the many rounds of PBKDF2.
class Hmac {
public:
    explicit Hmac(std::string_view key) {
        std::uint8_t k[64] = {};
        // A key over 64 bytes is replaced by its 32-byte digest; the zeros in k fill up whatever
        // the key or digest leaves.
        if (key.size() > 64) {
            Sha256Digest d = sha256(key);
            std::memcpy(k, d.data(), d.size());
        } else {
            std::memcpy(k, key.data(), key.size());
        }
        std::uint8_t ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            ipad[i] = k[i] ^ 0x36;
            opad[i] = k[i] ^ 0x5c;
        }
        m_inner.update(ipad, 64);
        m_outer.update(opad, 64);
    }
    Sha256Digest mac(std::string_view message) const {
        // Works on copies, so the keyed states stay unchanged and one Hmac can serve any number of
        // messages.
        Sha256 inner = m_inner;
        inner.update(message);
        Sha256Digest i = inner.finish();
        Sha256 outer = m_outer;
        outer.update(i.data(), i.size());
        return outer.finish();
    }

private:
    Sha256 m_inner;
    Sha256 m_outer;
};

} // namespace

Sha256Digest sha256(std::string_view data) {
    Sha256 h;
    h.update(data);
    return h.finish();
}

Sha256Digest hmac_sha256(std::string_view key, std::string_view message) { return Hmac(key).mac(message); }

Sha256Digest pbkdf2_sha256(std::string_view password, std::string_view salt, std::uint32_t iterations) {
    Hmac hmac(password);
    std::string first(salt);
    // The explicit length 4 is needed because the literal starts with NUL bytes and would
    // otherwise be read as empty.
    first += std::string("\0\0\0\1", 4); // block index 1: one block gives the 32 bytes we keep
    Sha256Digest u = hmac.mac(first);
    Sha256Digest t = u;
    // Starts at 1 because the first round is already in t; an iteration count of 0 therefore gives
    // the same result as 1.
    for (std::uint32_t i = 1; i < iterations; ++i) {
        u = hmac.mac(as_view(u));
        for (size_t j = 0; j < t.size(); ++j)
            t[j] ^= u[j];
    }
    return t;
}

std::string random_bytes(size_t count) {
    std::random_device rd;
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<char>(rd() & 0xFF);
    return out;
}

bool equal_constant_time(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Differences are gathered with OR instead of returning at the first one, so the loop covers
    // the full length wherever the strings differ.
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace db

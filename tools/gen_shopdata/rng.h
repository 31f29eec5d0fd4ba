#pragma once
// The generator's random source: a seeded xoshiro256** stream whose draws are the same on every
// platform and standard library (no std:: distributions), so one seed always gives one shop.

#include <cstdint>
#include <string_view>
#include <vector>

namespace shopdata {

class Rng {
public:
    // A stream of its own for each part of the shop: changing how one table is drawn leaves the
    // others as they were.
    Rng(std::uint64_t seed, std::string_view stream) {
        std::uint64_t x = seed;
        for (char c : stream)
            x = (x ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        for (auto& s : m_state)
            s = splitmix(x);
    }

    std::uint64_t next() {
        std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // 0 <= result < n (n > 0).
    std::uint64_t below(std::uint64_t n) {
        return next() % n; // the bias is below 2^-40 for the list sizes drawn from here
    }

    // lo <= result <= hi.
    std::int64_t range(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo) + 1));
    }

    // True with the given chance in percent.
    bool percent(int chance) { return static_cast<int>(below(100)) < chance; }

    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[below(items.size())];
    }

    // An index drawn by weight (weights not all zero).
    std::size_t weighted(const std::vector<int>& weights) {
        std::int64_t total = 0;
        for (int w : weights)
            total += w;
        std::int64_t r = range(0, total - 1);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            r -= weights[i];
            if (r < 0)
                return i;
        }
        return weights.size() - 1;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    std::uint64_t m_state[4];
};

} // namespace shopdata

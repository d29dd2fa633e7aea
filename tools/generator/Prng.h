#pragma once

#include <cstdint>
#include <span>
#include <utility>

// The generator's own random numbers (xoshiro256**, seeded through splitmix64), so that a seed
// gives the same lattice with every compiler and standard library.
class Prng {
public:
    explicit Prng(std::uint64_t seed);

    std::uint64_t next();

    // A number in [0, bound), without modulo bias; bound must not be 0.
    std::uint64_t below(std::uint64_t bound);

    // One step of Fisher-Yates: moves a random one of items[drawn..] to items[drawn] and returns
    // it. Drawing with drawn = 0, 1, 2, ... visits the items in a uniformly random order and
    // costs only as many steps as are taken, so a search that succeeds early stays cheap.
    template <typename T> T& drawFrom(std::span<T> items, std::size_t drawn) {
        const auto pick = drawn + static_cast<std::size_t>(below(items.size() - drawn));
        std::swap(items[drawn], items[pick]);
        return items[drawn];
    }

private:
    std::uint64_t m_state[4];
};

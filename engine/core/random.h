#pragma once
// The one seeded generator: integer ranges exclude the top, float ranges include both ends.

#include <cstdint>
#include <random>

namespace sp {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed) { engine_.seed(seed); seed_ = seed; }
    std::uint64_t seed() const { return seed_; }

    // [lo, hi); returns lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(engine_() % static_cast<std::uint64_t>(hi - lo));
    }
    // [lo, hi], either order.
    float range(float lo, float hi) {
        double u = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
        return static_cast<float>(lo + (hi - lo) * u);
    }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
    std::uint64_t seed_ = 1;
};

}  // namespace sp

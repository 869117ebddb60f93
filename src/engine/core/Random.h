#pragma once
// The seeded random source every game system draws from (tests fix the seed).
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed) {
        seed_ = seed;
        gen_.seed(seed);
    }
    uint64_t seed() const { return seed_; }

    // Integer in [min, max], both ends included; min > max swaps them.
    int64_t rangeInt(int64_t min, int64_t max);
    // Float in [min, max].
    double rangeFloat(double min, double max);
    // Float in [0, 1).
    double value();

    std::mt19937_64& generator() { return gen_; }

  private:
    uint64_t seed_ = 1;
    std::mt19937_64 gen_;
};

}  // namespace engine

/*
 * The methods share one generator, gen_, so for a given seed the order of calls decides which
 * values a caller gets.
 */
#include "engine/core/Random.h"

#include <utility>

namespace engine {

int64_t Random::rangeInt(int64_t min, int64_t max) {
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int64_t> d(min, max);
    return d(gen_);
}

double Random::rangeFloat(double min, double max) {
    if (min > max) std::swap(min, max);
    // Equal bounds return without a draw, so the sequence does not move on.
    if (min == max) return min;
    std::uniform_real_distribution<double> d(min, max);
    double v = d(gen_);
    return v > max ? max : v;
}

double Random::value() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(gen_);
}

}  // namespace engine

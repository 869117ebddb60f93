/*
 * Answers from the system clock and time zone, or from the override when one is set, which then
 * supplies both the time and the offset. Seconds are derived from nowUtcMillis, so the override
 * reaches them too.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
std::function<int64_t()>& overrideFn() {
    static std::function<int64_t()> fn;
    return fn;
}
int64_t& overrideOffset() {
    static int64_t off = 0;
    return off;
}
}  // namespace

int64_t WallClock::nowUtcMillis() {
    if (overrideFn()) return overrideFn()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t WallClock::nowUtcSeconds() {
    int64_t ms = nowUtcMillis();
    // Integer division truncates toward zero, so negative times are rounded down by hand: -1 ms
    // gives -1 and -1001 ms gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

int64_t WallClock::localOffsetSeconds() {
    if (overrideFn()) return overrideOffset();
    std::time_t t = static_cast<std::time_t>(nowUtcSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

void WallClock::setOverride(std::function<int64_t()> utcMillis, int64_t localOffset) {
    overrideFn() = std::move(utcMillis);
    overrideOffset() = localOffset;
}

void WallClock::clearOverride() {
    overrideFn() = nullptr;
    overrideOffset() = 0;
}

}  // namespace engine

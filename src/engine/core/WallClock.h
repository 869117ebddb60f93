#pragma once
// The local wall clock (calendar time), replaceable in tests.
#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
  public:
    // Seconds since the Unix epoch (UTC).
    static int64_t nowUtcSeconds();
    // Milliseconds since the Unix epoch (UTC).
    static int64_t nowUtcMillis();
    // Offset of local time from UTC in seconds at the current instant (0 when overridden without one).
    static int64_t localOffsetSeconds();
    // Local-clock seconds: UTC seconds plus the local offset; day boundaries fall at local midnight.
    static int64_t nowLocalSeconds() { return nowUtcSeconds() + localOffsetSeconds(); }

    // Tests pin the clock: millis since epoch (UTC) and a fixed local offset.
    static void setOverride(std::function<int64_t()> utcMillis, int64_t localOffset = 0);
    static void clearOverride();
};

}  // namespace engine

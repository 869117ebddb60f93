#pragma once
// A counter bumped by every change to what the frame's hooks reach: objects created, moved, reordered,
// shown, hidden or destroyed; components added, removed, enabled or disabled. While it stands still the
// scene's last list of live components is still exact.
#include <cstdint>

namespace engine {

inline uint64_t& sceneVersion() {
    static uint64_t version = 0;
    return version;
}
inline void sceneChanged() { ++sceneVersion(); }

}  // namespace engine

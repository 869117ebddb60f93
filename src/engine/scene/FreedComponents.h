#pragma once
// Components freed while the scene walks its list of live components (watchers > 0): a listed pointer
// found here no longer points at the listed component (its address may hold another one now).
#include <vector>

namespace engine {

struct FreedComponents {
    std::vector<const void*> list;
    int watchers = 0;
};
inline FreedComponents& freedComponents() {
    static FreedComponents freed;
    return freed;
}
inline void componentFreed(const void* c) {
    auto& f = freedComponents();
    if (f.watchers > 0) f.list.push_back(c);
}

}  // namespace engine

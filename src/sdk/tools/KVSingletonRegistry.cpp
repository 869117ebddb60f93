/*
 * Collects one destroy function per created singleton and runs them last to first, under its own
 * lock.
 */
#include <vector>

#include "sdk/tools/KVSingleton.h"

namespace KVSDK {
namespace {
std::vector<std::function<void()>>& destroyers() {
    static std::vector<std::function<void()>> list;
    return list;
}
std::mutex& registryLock() {
    static std::mutex m;
    return m;
}
}  // namespace

void KVSingletonRegistry::add(std::function<void()> destroy) {
    std::lock_guard<std::mutex> lock(registryLock());
    destroyers().push_back(std::move(destroy));
}

void KVSingletonRegistry::destroyAll() {
    std::vector<std::function<void()>> list;
    {
        std::lock_guard<std::mutex> lock(registryLock());
        // The list is taken out first, so destroyers run unlocked and one that creates a singleton
        // can still call add().
        list.swap(destroyers());
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace KVSDK

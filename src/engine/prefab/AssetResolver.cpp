/*
 * Holds one resolver function for the whole program and answers null when it is absent or throws a
 * std::exception.
 */
#include "engine/prefab/AssetResolver.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {
AssetResolver::Fn& current() {
    // Built on first use, so install() works whatever the start-up order.
    static AssetResolver::Fn fn;
    return fn;
}
}  // namespace

void AssetResolver::install(Fn fn) { current() = std::move(fn); }

AssetPtr AssetResolver::resolve(const std::string& key) {
    if (key.empty() || !current()) return nullptr;
    try {
        return current()(key);
    } catch (const std::exception& e) {
        Log::error(str("asset resolver threw for ", key, ": ", e.what()));
        return nullptr;
    }
}

}  // namespace engine

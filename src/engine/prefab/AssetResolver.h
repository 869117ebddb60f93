#pragma once
// Turns asset keys met in templates into loaded assets. The resource layer installs the function; the
// default resolves nothing.
#include <functional>
#include <string>

#include "engine/res/Asset.h"

namespace engine {

class AssetResolver {
  public:
    using Fn = std::function<AssetPtr(const std::string& key)>;
    static void install(Fn fn);
    // The asset under key, or null (no resolver, unknown key, not loaded).
    static AssetPtr resolve(const std::string& key);
};

}  // namespace engine

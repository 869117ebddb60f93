#pragma once
// A field that names an asset by key ("Assets/Artist/fx/hit.prefab") and holds it once resolved.
// Templates resolve keys through the installed AssetResolver; without one (or when the asset is not
// loaded) only the key is kept and the owner may load it itself.
#include <memory>
#include <string>

namespace engine {

template <class A>
struct AssetRef {
    std::string key;
    std::shared_ptr<A> asset;

    A* get() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
    bool empty() const { return key.empty(); }
};

}  // namespace engine

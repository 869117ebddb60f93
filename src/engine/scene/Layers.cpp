/*
 * Keeps one process-wide table of 32 layer names in which an empty string marks a free index.
 * Lookups scan from 0 and return the first match, so a name defined twice resolves to the lower
 * index.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {

namespace {
using Names = std::array<std::string, Layers::kCount>;
void fillBuiltIns(Names& a) {
    for (auto& s : a) s.clear();
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
}
Names& names() {
    static Names n = [] {
        Names a;
        fillBuiltIns(a);
        return a;
    }();
    return n;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // Without this an empty name would match the first free index, which is 3 in the built-in
    // table.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    return layer >= 0 && layer < kCount ? names()[layer] : std::string();
}

// Overwrites any name already there, built-in ones included; an empty name frees the index.
bool Layers::define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    names()[layer] = std::move(name);
    return true;
}

int Layers::getOrAdd(std::string_view name) {
    int l = nameToLayer(name);
    if (l >= 0 || name.empty()) return l;
    auto& n = names();
    // User layers start at 8, as the built-in range is kept free.
    for (int i = 8; i < kCount; ++i) {
        if (n[i].empty()) {
            n[i] = std::string(name);
            return i;
        }
    }
    return -1;
}

// "UI" at index 5 gives 1 << 5 = 32; an unknown name gives no bits.
unsigned Layers::mask(std::string_view name) {
    int l = nameToLayer(name);
    return l < 0 ? 0u : (1u << l);
}

void Layers::reset() { fillBuiltIns(names()); }

}  // namespace engine

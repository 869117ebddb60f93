#pragma once
// Named object layers (0..31). "Default" is 0; games name the rest at start-up or templates add them.
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    // Index of a named layer, or -1.
    static int nameToLayer(std::string_view name);
    // Name of a layer, or "" when unnamed.
    static std::string layerToName(int layer);
    // Names a layer; false when the index is out of range.
    static bool define(int layer, std::string name);
    // Index of the layer, naming the first free index when it is new; -1 when all are taken.
    static int getOrAdd(std::string_view name);
    static unsigned mask(std::string_view name);
    // Back to only the built-in names.
    static void reset();
};

}  // namespace engine

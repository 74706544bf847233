#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of physics layers (bit n = layer n, layers 0..31), convertible to and from int.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    /// The bit of `layer`, 0 outside 0..31.
    static constexpr int Bit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The layer's name, empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer in the project's layer table (an empty name clears it).
    static void SetLayerName(int layer, std::string name);
};

} // namespace engine

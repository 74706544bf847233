/*
 * Translates between layer names, indices and bit masks through one table of 32 names, so a rename
 * shows in later lookups in both directions.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/ProcessState.h"

#include <array>

namespace engine {

namespace {

// The project's layer table: the engine's built-in layers plus the game's own.
std::array<std::string, 32>& Names() {
    static ProcessState<std::array<std::string, 32>> names{"engine::LayerMask::Names", [] {
                                                               std::array<std::string, 32> table;
                                                               table[0] = "Default";
                                                               table[1] = "TransparentFX";
                                                               table[2] = "Ignore Raycast";
                                                               table[4] = "Water";
                                                               table[5] = "UI";
                                                               table[8] = "Air";
                                                               return table;
                                                           }()};
    return *names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 in the initial table.
    if (name.empty()) {
        return -1;
    }
    auto& names = Names();
    for (int i = 0; i < 32; ++i) {
        // Names are not kept unique; the lowest layer wins on a duplicate.
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) {
        return {};
    }
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        // An unknown name gives -1, which Bit turns into 0. With the initial table, "Water" and
        // "UI" give 16 | 32 = 48.
        mask |= Bit(NameToLayer(name));
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    // An index out of range is ignored without any report.
    if (layer >= 0 && layer < 32) {
        Names()[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

} // namespace engine

/*
 * Maps an element's numeric value to its position in AllElements through a table built once, on
 * the first call.
 */
#include "game/field/bubbles/BubbleElementExtension.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace game::BubbleElementExtension {

int Index(BubbleElement element) {
    // The values have gaps, so they cannot index an array directly: 32 is found at 1, 64 at 2, and
    // 3 has no entry and throws.
    static const std::unordered_map<int, int> indexes = [] {
        std::unordered_map<int, int> map;
        for (std::size_t i = 0; i < AllElements.size(); ++i) {
            map.emplace(Value(AllElements[i]), static_cast<int>(i));
        }
        return map;
    }();
    auto it = indexes.find(Value(element));
    if (it == indexes.end()) {
        throw std::out_of_range("The given key '" + std::to_string(Value(element)) +
                                "' was not present in the dictionary.");
    }
    return it->second;
}

} // namespace game::BubbleElementExtension

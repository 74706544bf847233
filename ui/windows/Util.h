#pragma once

#include "engine/scene/Color.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game::ui {

/// Small helpers of the windows: coin amounts on labels, and three list and colour operations.
struct Util {
    static constexpr engine::Color TransparentColor{1, 1, 1, 0};

    /// Below 1000 the plain number; else thousands with one decimal (ties to even) and "K":
    /// 1250 gives "1.2K", 1350 "1.4K", 999999 "1000K".
    static std::string GetCoinStr(int value);
    /// A whole number with "," between groups of three digits: 1234567 gives "1,234,567".
    static std::string FormatN0(int value);

    template <typename T>
    static void AddNonRedundant(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
    /// A uniformly drawn element; the list must not be empty.
    template <typename T>
    static const T& GetRandomItem(const std::vector<T>& list) {
        return list[RandomIndex(list.size())];
    }
    static void SetSpriteTransparency(engine::SpriteRenderer& spriteRenderer);

private:
    static std::size_t RandomIndex(std::size_t count);
};

} // namespace game::ui

#pragma once

#include "engine/scene/Color.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// Linear blend between the keys around `time`; the end keys hold beyond them.
template <typename Key, typename Get>
auto Blend(const std::vector<Key>& keys, float time, Get get) {
    if (time <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float t = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
        }
    }
    return get(keys.back());
}
} // namespace detail

/// A colour ramp over 0..1: colour keys and alpha keys, each sorted by time, blended linearly.
struct Gradient {
    struct ColorKey {
        Color color;
        float time = 0;
        bool operator==(const ColorKey&) const = default;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
        bool operator==(const AlphaKey&) const = default;
    };

    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
        colorKeys = std::move(colors);
        alphaKeys = std::move(alphas);
        std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
        std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }

    /// The colour at `time`; white without colour keys, opaque without alpha keys.
    Color Evaluate(float time) const {
        Color rgb = colorKeys.empty() ? Color::white()
                                      : detail::Blend(colorKeys, time, [](const ColorKey& k) { return k.color; });
        const float alpha =
            alphaKeys.empty() ? 1.0f : detail::Blend(alphaKeys, time, [](const AlphaKey& k) { return k.alpha; });
        rgb.a = alpha;
        return rgb;
    }

    bool operator==(const Gradient&) const = default;
};

} // namespace engine

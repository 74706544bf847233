#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Vector.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class BubbleTable;

/// Where every bullet's colour comes from. The standard draw favours the colours of the field's
/// bottom rows, weighted by row, and keeps the waiting next bullet while it can still match; a
/// level may fix its first bullets in advance. One instance of state for the process; main thread.
///
/// The float draws go through an injectable source so a play can be repeated from a seed; the
/// field's own colour picker (`BubbleTable::RandomColor`) draws from FieldRandom.
class BulletFactory {
public:
    /// A uniform float in [min, max].
    using FloatSource = std::function<float(float min, float max)>;

    static inline engine::ProcessState<int> BulletIndex{"game::BulletFactory::BulletIndex"};
    static inline engine::ProcessState<bool> TestPreset{"game::BulletFactory::TestPreset"};
    static inline engine::ProcessState<float> ValidPercent{"game::BulletFactory::ValidPercent"};
    static inline engine::ProcessState<std::vector<float>> RowWeight{"game::BulletFactory::RowWeight"};
    /// Default row weights, bottom row first.
    static constexpr std::array<float, 11> EasyRowWeight{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f,
                                                         0.4f, 0.3f, 0.2f, 0.2f, 0.2f};
    static constexpr const char* RangeWarning = "[v1.2.1Bullet]子弹生成算法有误，请核验！";

    /// A new level: the preset list starts again. The draws read the field of the current play
    /// (FieldContext::CurrentTable), so they never outlive it.
    static void OnNewLevelLoaded(bool test);

    /// The standard draw: the next bullet's colour; may replace `currentColor`.
    static int Product(int& currentColor, int nextColor);
    /// The path-aware draw: sweeps the aim range from `start` (`angle` to 180 − `angle` degrees, one
    /// cast a degree, direct or after one side-wall bounce) and prefers colours that would join a
    /// group of at least 2 same-colour bubbles, avoiding the current colour when another matches.
    /// May replace `currentColor`. The side walls are found by the casts, so the list is not read.
    static int newProductBubble(int& currentColor, int nextColor, engine::Vector2 start, int raycastLayerMask,
                                float angle);
    /// The colour of the last bullet of a play.
    static int CheckCurrentBullet(int currentColor);
    /// The level's preset bullets, or nullptr (also while TestPreset is set).
    static const std::vector<std::int32_t>* GetPresetBullet(int level);
    static std::vector<float> GetWeightArray();
    /// The colour whose band of the cumulative weights holds `value`; a zero-weight colour is
    /// never answered. No band: the warning and the largest entry's colour.
    static int GetRangeType(float value, const std::array<float, 8>& colorsWeights);
    /// A colour chosen by the dynamic difficulty, or −1 (it is never switched on in this game).
    static int GetValidColor();

    /// Utilities the play flow does not call.
    static int FirstLevelFirstBullet(const BubbleTable& table);
    static std::array<int, 2> Level2Bullets(const BubbleTable& table);

    static void Seed(std::uint32_t seed);
    /// Replaces the float source; an empty one restores the built-in generator.
    static void SetFloatSource(FloatSource source);
    /// A uniform float in [min, max]; min when the range is empty.
    static float RandomRange(float min, float max);

private:
    /// The next preset entry above 0, or 0; consumes one entry either way.
    static int TakePreset();
    /// A draw from the cumulative weights in [0.02, total − 0.0001].
    static int DrawWeighted(const std::array<float, 8>& cw);
};

} // namespace game

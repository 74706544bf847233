#pragma once

#include <cstdint>
#include <functional>

namespace game {

/// The uniform random generator the field's pickers draw from (the engine's integer form: the
/// upper bound is excluded). Main thread only. Tests replace the source to script the draws.
class FieldRandom {
public:
    /// A source answering a uniform integer in [min, maxExclusive).
    using Source = std::function<int(int min, int maxExclusive)>;

    /// A uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);

    /// Restarts the built-in generator from a seed (the app's --seed).
    static void Seed(std::uint32_t seed);
    /// Replaces the generator; an empty source restores the built-in one.
    static void SetSource(Source source);
};

} // namespace game

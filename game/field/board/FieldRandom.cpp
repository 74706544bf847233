/*
 * Draws integers for the field from a replaceable source, or from a Mersenne Twister when none is
 * set.
 */
#include "game/field/board/FieldRandom.h"

#include "engine/core/ProcessState.h"

#include <random>

namespace game {

namespace {

std::mt19937& Engine() {
    static engine::ProcessState<std::mt19937> generator{"game::FieldRandom::Engine",
                                                        std::mt19937{std::random_device{}()}};
    return *generator;
}

FieldRandom::Source& Override() {
    static engine::ProcessState<FieldRandom::Source> source{"game::FieldRandom::Override"};
    return *source;
}

} // namespace

int FieldRandom::Range(int min, int maxExclusive) {
    // An empty range returns before any draw, so it uses up no scripted value and leaves the
    // generator's sequence untouched.
    if (maxExclusive <= min) {
        return min;
    }
    if (Override()) {
        return Override()(min, maxExclusive);
    }
    // The distribution includes both bounds, hence the − 1: Range(0, 5) yields 0 to 4.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Engine());
}

void FieldRandom::Seed(std::uint32_t seed) { Engine().seed(seed); }

void FieldRandom::SetSource(Source source) { Override() = std::move(source); }

} // namespace game

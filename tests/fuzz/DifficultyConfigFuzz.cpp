// libFuzzer target for the dynamic difficulty's tuning "dda_config", a remote value: any text gives
// the tuning or nothing with a logged reason, never a crash, and tuning given holds what its users
// rely on: the score bounds around 0, a cap of 0 or more, finite weights and, while the bullet
// weighting is on, both weight lists filled. Seeds: tests/fuzz/corpus/ddaconfig.
#include "engine/core/Console.h"
#include "game/play/difficulty/DynamicDifficultyConfig.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

bool AllFinite(const std::vector<float>& list) {
    for (const float value : list) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = game::play::DynamicDifficultyConfig::Parse(text);
    if (!config) {
        if (!quiet->Contains(engine::LogType::Warning, "dda_config rejected: ")) {
            std::abort(); // a refusal says why
        }
        return 0;
    }
    const bool sound = config->min_score < 0 && config->max_score >= 0 && config->map_adj_conn_max >= 0 &&
                       std::isfinite(config->bullet_adj_next_bullet) && AllFinite(config->bullet_adj_base_weight) &&
                       AllFinite(config->bullet_adj_hard_weight) &&
                       (!config->bullet_adj_open ||
                        (!config->bullet_adj_base_weight.empty() && !config->bullet_adj_hard_weight.empty()));
    if (!sound) {
        std::abort();
    }
    return 0;
}

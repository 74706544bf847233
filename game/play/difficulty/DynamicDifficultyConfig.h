#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace game::play {

/// The dynamic difficulty's tuning, read from JSON with these member names.
struct DynamicDifficultyConfig {
    int dda_start = 0;
    int win_base = 0;
    int win_score_inc_delta = 0;
    int fail_base = 0;
    int fail_score_dec_delta = 0;
    int min_score = 0;
    int max_score = 0;
    bool bullet_adj_open = false;
    std::vector<float> bullet_adj_base_weight;
    std::vector<float> bullet_adj_hard_weight;
    float bullet_adj_next_bullet = 0;
    bool map_adj_open = false;
    int map_adj_extra_reset = 0;
    int map_adj_extra_inc = 0;
    int map_adj_conn_max = 0;
    int map_adj_conn_times = 0;
    bool score_reset_open = false;
    int score_reset_threshold = 0;
    int score_reset_times = 0;

    /// The tuning the text holds, or nothing (logged) when it is not a JSON object of these
    /// members or fails the checks: every number finite, `min_score` < 0 ≤ `max_score`,
    /// `map_adj_conn_max` ≥ 0, and non-empty weight lists while `bullet_adj_open` is set.
    static std::optional<DynamicDifficultyConfig> Parse(std::string_view text);
};

} // namespace game::play

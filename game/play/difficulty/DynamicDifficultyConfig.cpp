/*
 * Builds the tuning from JSON text in two passes: Reader copies the known members into a config
 * that starts at its defaults, then Parse tests the rules that tie values together. A missing
 * member keeps its default, one of the wrong type spoils the whole text, and unknown members are
 * ignored. Reader notes the first problem and carries on, so Parse looks at the failure once,
 * after the last read.
 */
#include "game/play/difficulty/DynamicDifficultyConfig.h"

#include "engine/core/Console.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace game::play {

namespace {

/// Larger texts are not tuning.
constexpr std::size_t MaxTextBytes = 64 * 1024;

// Refers to the parsed object without owning it, so it must not outlive that object. `failure`
// stays empty as long as the reads succeed.
struct Reader {
    const nlohmann::json& object;
    std::string failure;

    void Int(const char* name, int& field) {
        auto found = object.find(name);
        if (found == object.end()) {
            return;
        }
        // The range is tested in 64 bits before narrowing, so 2147483648 is refused and not
        // wrapped. The parser keeps 3.0 as a floating-point number, so that is refused too.
        if (!found->is_number_integer() || found->get<std::int64_t>() < std::numeric_limits<int>::min() ||
            found->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            Fail(name);
            return;
        }
        field = found->get<int>();
    }
    void Bool(const char* name, bool& field) {
        auto found = object.find(name);
        if (found == object.end()) {
            return;
        }
        if (!found->is_boolean()) {
            Fail(name);
            return;
        }
        field = found->get<bool>();
    }
    bool Finite(const nlohmann::json& value, float& out) {
        if (!value.is_number()) {
            return false;
        }
        const double v = value.get<double>();
        // 1e39 is a finite double but too large for a float, so it is refused before the cast.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    void Float(const char* name, float& field) {
        auto found = object.find(name);
        if (found != object.end() && !Finite(*found, field)) {
            Fail(name);
        }
    }
    void Floats(const char* name, std::vector<float>& field) {
        auto found = object.find(name);
        if (found == object.end()) {
            return;
        }
        if (!found->is_array()) {
            Fail(name);
            return;
        }
        // The list replaces the default and does not extend it. A bad item leaves it partly
        // filled, which does not get out, because the failure makes Parse drop the whole config.
        field.clear();
        for (const auto& item : *found) {
            float v = 0;
            if (!Finite(item, v)) {
                Fail(name);
                return;
            }
            field.push_back(v);
        }
    }
    void Fail(const char* name) {
        if (failure.empty()) {
            failure = std::string(name) + " is malformed";
        }
    }
};

} // namespace

std::optional<DynamicDifficultyConfig> DynamicDifficultyConfig::Parse(std::string_view text) {
    auto reject = [](const std::string& why) {
        engine::Console::LogWarning("[v1.2.1Dynamic]dda_config rejected: " + why);
        return std::nullopt;
    };
    if (text.size() > MaxTextBytes) {
        return reject("too long");
    }
    // With exceptions turned off, a syntax error comes back as a discarded value for the next
    // check to catch.
    nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        return reject("not a JSON object");
    }
    DynamicDifficultyConfig c;
    Reader r{object, {}};
    r.Int("dda_start", c.dda_start);
    r.Int("win_base", c.win_base);
    r.Int("win_score_inc_delta", c.win_score_inc_delta);
    r.Int("fail_base", c.fail_base);
    r.Int("fail_score_dec_delta", c.fail_score_dec_delta);
    r.Int("min_score", c.min_score);
    r.Int("max_score", c.max_score);
    r.Bool("bullet_adj_open", c.bullet_adj_open);
    r.Floats("bullet_adj_base_weight", c.bullet_adj_base_weight);
    r.Floats("bullet_adj_hard_weight", c.bullet_adj_hard_weight);
    r.Float("bullet_adj_next_bullet", c.bullet_adj_next_bullet);
    r.Bool("map_adj_open", c.map_adj_open);
    r.Int("map_adj_extra_reset", c.map_adj_extra_reset);
    r.Int("map_adj_extra_inc", c.map_adj_extra_inc);
    r.Int("map_adj_conn_max", c.map_adj_conn_max);
    r.Int("map_adj_conn_times", c.map_adj_conn_times);
    r.Bool("score_reset_open", c.score_reset_open);
    r.Int("score_reset_threshold", c.score_reset_threshold);
    r.Int("score_reset_times", c.score_reset_times);
    if (!r.failure.empty()) {
        return reject(r.failure);
    }
    // The bullet weights divide by both bounds and index both weight lists.
    if (!(c.min_score < 0 && c.max_score >= 0)) {
        // An empty object ends here, as min_score keeps its default of 0. The manager also relies
        // on 0 lying within the bounds, because it resets the score to 0.
        return reject("min_score must be below 0 and max_score at least 0");
    }
    // OnFailed adds at most this many groups to a level's entry, so a negative cap would lower the
    // entry on a loss.
    if (c.map_adj_conn_max < 0) {
        return reject("map_adj_conn_max is negative");
    }
    // Empty lists are accepted while the switch is off.
    if (c.bullet_adj_open && (c.bullet_adj_base_weight.empty() || c.bullet_adj_hard_weight.empty())) {
        return reject("the bullet weight lists are empty");
    }
    return c;
}

} // namespace game::play

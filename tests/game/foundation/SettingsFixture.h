/*
 * Supplies a complete settings asset and a resettable environment for tests of the settings
 * managers. MinimalAsset gives JSON that a test may alter, and ParseAsset turns the result into a
 * GameSettings or throws. SettingsTest empties the process-wide managers and the listed
 * FoundationServices seams before and after each test, so tests sharing a process do not see each
 * other's settings. ScopedResources does the like for the resource cache and path, but for the
 * length of one scope.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/Quenmark.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace game::testing {

/// The smallest asset every manager of this layer accepts; tests change pieces of it.
inline nlohmann::json MinimalAsset() {
    // Parsed anew on each call, so a test can edit its copy freely. The text mixes accepted
    // spellings: a bubble as a name or a number, a colour of three or four components, a null
    // among the shake entries, a dynamic bubble without a prefab. Trimming them narrows what a
    // plain parse of this asset covers.
    return nlohmann::json::parse(R"({
        "raycastMaxDistance": 30, "shootSpeed": 28.5, "rocketSpeed": 18,
        "bubblePrefab": "prefab_Bubble",
        "boomSettings": {"defaultExplosionPrefab": "prefab_fx_explosion_default"},
        "extrusionSettings": {"extrusionConditions": [
            {"layer": 0, "distance": 0.12}, {"layer": 1, "distance": 0.08}, {"layer": 2, "distance": 0.04}]},
        "fallingSettings": {"collectMaxCountInRound": 3},
        "staticBubblesOpt": {"staticBubbles": [
            {"bubble": "RED", "sprite": "bubble_red", "color": [1, 0, 0, 1], "explosePrefab": "prefab_fx_red"},
            {"bubble": 3, "sprite": "bubble_blue", "color": [0, 0, 1]},
            {"bubble": "BOOM", "sprite": "bubble_boom_static"}]},
        "dynamicBubbles": {"dynamicBubbles": [
            {"bubble": "BOOM", "prefab": "prefab_bubble_boom"},
            {"bubble": "HLASER"}]},
        "taichiBubblesOpt": {"taichiErasePrefab": "prefab_fx_taiji_erase", "taichiBubbles": [
            {"bubble": "BLUE", "composeBubble": "ORANGE", "sprite": "taiji_3_5"},
            {"bubble": 5, "composeBubble": 3, "sprite": "taiji_5_3"}]},
        "attachments": {"attachments": [{"attachment": "ICE", "prefab": "prefab_attach_ice"}]},
        "treasures": {"treasurePrefab": "prefab_treasure", "treasures": [
            {"treasure": "DIAMOND_RED", "sprite": "gem_red", "spritebg": "gem_red_bg"}]},
        "decorators": {"decorators": [{"type": "FirePower", "prefab": "prefab_firepower"}]},
        "specialElements": {"dragonEggPrefab": "prefab_egg"},
        "propSettings": {"selection": "prefab_selection", "clickEffect": "prefab_click", "props": [
            {"type": "Bomb", "entryAnimations": ["bomb_in_1", "bomb_in_2"], "loop": "bomb_loop"}]},
        "shakeSettings": {"shakeConfigs": [
            {"strength": [0.1, 0.1, 0], "duration": 0.2},
            {"strength": [0.2, 0.2, 0], "duration": 0.3},
            null,
            {"strength": [0.3, 0.3, 0], "duration": 0.5}]},
        "startAnimationSetting": {"delay": 0.15, "condition": {"size2": 1.1}, "conditionSpecial": {"size2": 1.2}},
        "killSetting": {"BGFXPrefab": "prefab_kill_bg"},
        "bubbleSpriteSettings": {"bubbles": [{"color": "RED", "sprite": "guide_red"}],
            "attachs": [{"attachment": "ICE", "sprite": "guide_ice"}],
            "firePower": "guide_firepower", "taiji": "guide_taiji", "kill": "guide_kill"},
        "attackWeightSettings": {"bulletAttackCount": 2, "firePower": 5},
        "abilityEvaluation10Settings": {},
        "ddaConfig10Settings": {},
        "taskConfigSettings": {},
        "levelHardSettings": {"levelIds": [7, 3, 1]}
    })");
}

inline GameSettings ParseAsset(const nlohmann::json& asset) {
    auto settings = GameSettings::FromJson(asset);
    // A gtest ASSERT cannot be used in a function that returns a value, so an unreadable asset
    // throws and fails the calling test that way.
    if (!settings) {
        throw std::logic_error("fixture asset does not read");
    }
    return *settings;
}

/// Built-in resources read afresh; with `empty`, from an empty folder of their own. The shipped
/// resources and nothing else come back afterwards.
class ScopedResources {
public:
    explicit ScopedResources(bool empty = false) {
        // Dropped before the path changes, so a resource cached earlier cannot answer for the new
        // folder.
        engine::Resources::UnloadAll();
        if (empty) {
            // The process id and test name keep parallel runs apart, for example
            // bubble-resources-4711-Name. current_test_info() is null outside a running test, so
            // `empty` may only be used inside one.
            m_dir = std::filesystem::temp_directory_path() /
                    ("bubble-resources-" + std::to_string(::getpid()) + "-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
            std::filesystem::create_directories(m_dir);
            engine::Application::SetResourcesPath(m_dir);
        }
    }
    ~ScopedResources() {
        // Unloaded first, so nothing read from the temporary folder stays cached after it is gone.
        // An empty m_dir means the path was left alone and there is nothing to undo.
        engine::Resources::UnloadAll();
        if (!m_dir.empty()) {
            engine::Application::SetResourcesPath({});
            std::error_code error;
            // The error_code overload reports a failed removal without throwing; an exception
            // leaving a destructor would end the process.
            std::filesystem::remove_all(m_dir, error);
        }
    }
    // A copy would reset the path and delete the folder while the other object still relies on
    // them.
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;

private:
    std::filesystem::path m_dir;
};

/// What a call raised, or "" when it raised nothing.
template <typename Fn>
std::string ErrorOf(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        // Only std::exception and its descendants are turned into text; anything else thrown
        // passes on to the caller.
        return error.what();
    }
    return {};
}

/// Every manager of this layer empty, no savers, debug logs on, console captured.
struct SettingsTest : ::testing::Test {
    engine::ConsoleCapture console;

    void SetUp() override {
        engine::Application::SetIdentifier("com.bubble.shooter.test");
        Quenmark::Log::Reinitialize();
        Reset();
    }
    // Run here too because a seam set by a test may capture that test's fixture, which is about to
    // be destroyed.
    void TearDown() override { Reset(); }
    using SettingsPlace = hooks::Seam<void(const GameSettings*)> FoundationServices::*;
    /// The places of the higher layers' managers in the flush, in its order.
    static std::array<SettingsPlace, 6> SettingsPlaces() {
        // Pointers to members, so Reset() can clear each place in a loop on the object that
        // FoundationServices::Get() returns.
        return {&FoundationServices::SaveDailyTaskSettings,         &FoundationServices::SaveBoomSettings,
                &FoundationServices::SaveFallingSettings,           &FoundationServices::SaveAttackWeightSettings,
                &FoundationServices::SaveAbilityEvaluationSettings, &FoundationServices::SaveDifficultySettings};
    }
    /// Also within a test: every manager empty again, as before a first flush.
    static void Reset() {
        Quenmark::ResetSettingsForTests();
        for (auto place : SettingsPlaces()) {
            FoundationServices::Get().*place = nullptr;
        }
    }
};

} // namespace game::testing

/*
 * Holds the boosters' records and two shared templates in one process-wide state. SaveSettings
 * fills it piece by piece, the accessors hand out references or pointers into it, and
 * ResetForTests empties it.
 */
#include "game/foundation/settings/PropsManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/settings/SettingsCheck.h"

namespace game {

namespace {

struct State {
    std::map<BubbleProp, PropConfig> configs;
    PrefabRef selection;
    PrefabRef commonClick;
};

State& S() {
    static State state;
    return state;
}

} // namespace

void PropsManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    const auto& piece = Require(gs.propSettings, "PropSettings");
    State& s = S();
    // Each piece is stored before it is checked. A missing selection therefore raises with the
    // selection cleared, while the click effect and the records keep their earlier values.
    s.selection = piece.selection;
    if (s.selection.empty()) {
        ThrowMissing("SelectionPrefab");
    }
    s.commonClick = piece.clickEffect;
    if (s.commonClick.empty()) {
        ThrowMissing("CommonClickPrefab");
    }
    const auto& list = Require(piece.props, "props");
    s.configs.clear();
    for (const PropConfig& record : list) {
        // A type listed twice keeps its last record.
        s.configs[record.type] = record;
    }
}

const PropConfig* PropsManager::Config(int prop) {
    auto& configs = S().configs;
    // A lookup with find adds no entry for an unknown number. The pointer returned holds until the
    // records are cleared by the next save or reset.
    auto it = configs.find(static_cast<BubbleProp>(prop));
    return it == configs.end() ? nullptr : &it->second;
}

const PrefabRef& PropsManager::SelectionPrefab() noexcept { return S().selection; }

const PrefabRef& PropsManager::CommonClickPrefab() noexcept { return S().commonClick; }

const std::map<BubbleProp, PropConfig>& PropsManager::Configs() noexcept { return S().configs; }

void PropsManager::ResetForTests() {
    State& s = S();
    s.configs.clear();
    s.selection.clear();
    s.commonClick.clear();
}

namespace {
const engine::ResetOnce resetPropsManager{"game::PropsManager", [] { PropsManager::ResetForTests(); }};
} // namespace

} // namespace game

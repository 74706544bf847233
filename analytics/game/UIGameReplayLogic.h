#pragma once

#include "analytics/game/GameReplayManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/hub/LogicBase.h"
#include "ui/widgets/ScrollList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

/// One row of the replay window: a recorded level with a button that replays it.
class ReplayItem : public ui::ScrollListItem<GameReplayManager::LevelData> {
public:
    /// The recorded level the row shows.
    GameReplayManager::LevelData data;
    /// The row's text, set in the row template.
    engine::Handle<engine::Text> label;

    /// Subscribes OnPlay to the click of the button on the row's object.
    void Awake() override;
    /// "<level>   <group letter>   True|False" (whether the level's input was trimmed).
    void SetData(const GameReplayManager::LevelData& level);
    /// Replays the row's level and closes the replay window.
    void OnPlay();

    static std::string RowText(const GameReplayManager::LevelData& level);
};

/// The list of the replay window, on its scroll area: rows made from the row template, top padding 60.
class ReplayListView : public engine::Behaviour {
public:
    using List = ui::VerticalScrollList<GameReplayManager::LevelData>;
    using Render = std::function<void(ReplayItem* item, const GameReplayManager::LevelData& level)>;

    /// The row template's key (a layout file).
    std::string itemPrefab;

    void SetPreparedListener(std::function<void()> listener);
    void AddRenderCallback(Render callback);
    /// Empties the list, then adds the levels in order.
    void SetData(const std::vector<GameReplayManager::LevelData>& levels);
    float ContentHeight();
    /// The list itself, made over the scroll area on first use.
    List& list();

    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<List> _listView;
    engine::Handle<engine::SceneObject> m_template;
};

/// The developer replay window "UI-GameReplay": the levels of the imported dump, one row each.
class UIGameReplayLogic final : public LogicBase {
public:
    static constexpr const char* WindowName = "UI-GameReplay";

    engine::Handle<ReplayListView> listView;
    engine::Handle<engine::Button> closeButton; ///< leaves without replaying a level

    /// Registers "game::UIGameReplayLogic", "game::ReplayListView" and "game::ReplayItem".
    static void RegisterLayoutKinds();

protected:
    void OnLoad(LogicData& data) override;
};

} // namespace game

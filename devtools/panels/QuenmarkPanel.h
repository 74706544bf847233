#pragma once

#include "devtools/overlay/IDebugPanel.h"
#include "engine/ui/Gui.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devtools {

/// The game's own page of the overlay: one-click cheats and language switches, the bullet-colour
/// switch, and the rows that start a chosen level and fill the level records. Every cheat goes
/// through the game's ordinary services, so the game reacts as in play; the page stores nothing.
class QuenmarkPanel : public IDebugPanel {
public:
    struct Menu {
        std::string Title;
        std::function<void()> Action;
    };

    static constexpr const char* Checked = "☑";
    static constexpr const char* UnChecked = "☐";

    std::string Title() const override { return "调试面板"; }
    int Priority() const override { return 90; }
    int Height() const override { return 500; }
    bool InterceptTouchEvent() const override { return true; }
    void OnInitialized() override;
    void OnEnable() override {}
    void OnDraw() override;
    void OnDisable() override {}
    void OnDestroy() override {}

    const std::vector<std::string>& Titles() const noexcept { return _titles; }
    /// Runs the grid cell's action, as a click on it does.
    void Click(int index);
    int TargetLevel() const noexcept { return _targetLevel; }
    int TargetFillCount() const noexcept { return _targetFillCount; }
    /// What the level field does with typed text: a whole number replaces the target, anything else keeps it.
    void TypeTargetLevel(std::string_view text) { _targetLevel = ParseNumber(text, _targetLevel); }
    void TypeTargetFillCount(std::string_view text) { _targetFillCount = ParseNumber(text, _targetFillCount); }
    /// The "进入游戏" button.
    void EnterGame();
    /// The "补足关卡记录" button.
    void FillLevelRecords();
    /// The price-tier button: its caption, and a click.
    static std::string RankCaption();
    static void NextRank();

    static int ParseNumber(std::string_view text, int previous);

private:
    void CreateLanguageMenu();
    void BuildStyles();
    void NumberRow(int& value);

    std::vector<Menu> _menus;
    std::vector<std::string> _titles;
    int _selected = -1;
    std::optional<engine::GuiStyle> _labelStyle;
    engine::GuiStyle _buttonStyle;
    engine::GuiStyle _textStyle;
    int _targetLevel = 1;
    int _targetFillCount = 40;
};

} // namespace devtools

#pragma once

#include "devtools/overlay/IDebugPanel.h"
#include "engine/scene/Vector.h"

#include <string>
#include <vector>

namespace Kelvra {
class IExperiment;
}

namespace devtools {

/// The overlay's page of the experiment client's opened experiments: their groups and where the
/// groups come from, with forcing, un-forcing and clearing an experiment's stored grouping.
class ExperimentPanel : public IDebugPanel {
public:
    /// An experiment of the list, by name: the client owns the objects, and one closed elsewhere
    /// simply leaves the page.
    struct ExperimentModel {
        std::string Name;
    };

    static constexpr const char* ClearArchiveWarning =
        "请注意:执行此操作将会清除该游戏实验分组存档数据.并且不会真正移除实验，实验将在下次游戏启动时重新创建分组信息("
        "如需移除实验，请前往ODB/实验/设置)。是否继续";

    std::string Title() const override { return "分组实验"; }
    int Priority() const override { return 70; }
    int Height() const override { return 600; }
    bool InterceptTouchEvent() const override { return true; }
    void OnInitialized() override { ReloadExperiments(); }
    void OnEnable() override { ReloadExperiments(); }
    void OnDraw() override;
    void OnDisable() override {}
    void OnDestroy() override {}

    void ReloadExperiments();
    const std::vector<ExperimentModel>& Models() const noexcept { return _models; }
    /// "当前分组:{0}【分组数：{1}】【来源:{2}】" of the experiment.
    static std::string GroupLine(const Kelvra::IExperiment& experiment);

private:
    void DrawExperiment(Kelvra::IExperiment& experiment);

    std::vector<ExperimentModel> _models;
    engine::Vector2 _scrollPosition{};
};

} // namespace devtools

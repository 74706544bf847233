/*
 * Lists the experiments the client has opened and lets the tester force a group, undo that, or
 * close an experiment. The page keeps only names; every draw looks each name up in the client
 * again, so it never holds a pointer to an experiment that has since been closed. A name no longer
 * found triggers a reload of the list after the loop. Group changes go to the client or its
 * helpers, and the next draw shows their result.
 */
#include "devtools/panels/ExperimentPanel.h"

#include "analytics/experiments/ExperimentClient.h"
#include "analytics/experiments/ExperimentHelpers.h"
#include "analytics/experiments/Experiments.h"
#include "devtools/overlay/DebugBox.h"
#include "devtools/overlay/DebugInjector.h"
#include "engine/ui/Gui.h"

#include <fmt/format.h>

namespace devtools {

BUBBLE_DEBUG_INJECTOR(ExperimentPanel);

namespace {

using Kelvra::ExperimentClient;
using Kelvra::IExperiment;

// Searches the opened experiments in order and returns the first with this name, or null when it
// is closed. The pointer belongs to the client and is meant for the current draw only.
Kelvra::IExperiment* Opened(const std::string& name) {
    for (IExperiment* experiment : ExperimentClient::GetAllOpenedExperiments()) {
        if (experiment != nullptr && experiment->Name() == name) {
            return experiment;
        }
    }
    return nullptr;
}

// An experiment without a valid group shows "-" in place of a group name.
std::string Letter(Kelvra::ExperimentGroup group) {
    return group == Kelvra::ExperimentGroup::Invalidate ? "-" : Kelvra::GroupName(group);
}

} // namespace

void ExperimentPanel::ReloadExperiments() {
    _models.clear();
    for (IExperiment* experiment : ExperimentClient::GetAllOpenedExperiments()) {
        if (experiment != nullptr) {
            _models.push_back({experiment->Name()});
        }
    }
}

std::string ExperimentPanel::GroupLine(const Kelvra::IExperiment& experiment) {
    return fmt::format("当前分组:{0}【分组数：{1}】【来源:{2}】", Letter(experiment.Group()), experiment.GroupCount(),
                       Kelvra::ToString(experiment.GroupSource()));
}

void ExperimentPanel::OnDraw() {
    using engine::Gui;
    if (!ExperimentClient::IsInitialized()) {
        Gui::Label("分组实验还未初始化成功...");
        return;
    }
    // An empty list is not refilled by drawing; OnInitialized and OnEnable reload it.
    if (_models.empty()) {
        Gui::Label("分组实验为空...");
        return;
    }
    _scrollPosition = Gui::BeginScrollView(_scrollPosition, 0, false, true);
    // A copy: the buttons reload the list while it is drawn.
    const std::vector<ExperimentModel> models = _models;
    bool closed = false;
    for (const ExperimentModel& model : models) {
        if (IExperiment* experiment = Opened(model.Name)) {
            DrawExperiment(*experiment);
        } else {
            // Only noted here, so one reload after the loop serves however many names have gone.
            closed = true;
        }
    }
    if (closed) {
        ReloadExperiments();
    }
    Gui::EndScrollView();
}

void ExperimentPanel::DrawExperiment(Kelvra::IExperiment& experiment) {
    using engine::Gui;
    const std::string name = experiment.Name();
    const bool remote = experiment.ExperimentMode() == Kelvra::ExperimentMode::Remote;
    Gui::BeginHorizontal();
    Gui::Space(5);
    Gui::BeginVertical();

    Gui::BeginHorizontal();
    Gui::Label("实验名:" + name);
    Gui::Label(remote ? "远程" : "本地");
    Gui::EndHorizontal();
    Gui::Label("实验Id:" + std::to_string(experiment.Id()));

    Gui::BeginHorizontal();
    Gui::Label(GroupLine(experiment));
    // The mode is tested first, so the button appears for remote experiments only. The static cast
    // below relies on that mode meaning a RemoteExperiment.
    if (remote && Gui::Button("配置详情")) {
        DebugBox::Alert("配置详情为:" + static_cast<Kelvra::RemoteExperiment&>(experiment).GetEntriesDesc(),
                        MessageType::Info);
    }
    if (experiment.GroupSource() == Kelvra::GroupSource::ForceGroup && Gui::Button("取消强制分组")) {
        // Local and remote experiments have separate helpers, so the concrete type picks the one
        // that clears the forced group.
        if (auto* local = dynamic_cast<Kelvra::LocalExperiment*>(&experiment)) {
            Kelvra::LocalExperimentHelper::ClearForceGroup(*local);
        } else if (auto* remoteExperiment = dynamic_cast<Kelvra::RemoteExperiment*>(&experiment)) {
            Kelvra::RemoteExperimentHelper::ClearForceGroup(*remoteExperiment);
        }
        DebugBox::Alert("操作成功！", MessageType::Info);
        ReloadExperiments();
    }
    Gui::EndHorizontal();

    Gui::BeginHorizontal();
    Gui::Label("强制切换分组为:");
    // Read after the un-force button, so a group it has just cleared is not marked as current.
    const auto current = experiment.Group();
    // Group values start at 1 and at most 26 are offered: 3 groups give three toggles, 30 give 26.
    for (int g = 1; g <= experiment.GroupCount() && g <= 26; ++g) {
        const auto group = static_cast<Kelvra::ExperimentGroup>(g);
        // The current group's toggle is drawn as on and reports true on each draw. The second test
        // keeps that from forcing the same group again and again; switching the current toggle off
        // has no effect.
        if (Gui::Toggle(current == group, Kelvra::GroupName(group)) && current != group) {
            ExperimentClient::SwitchExperimentIntoGroupForce(name, group, true);
            // A distributed group outranks a forced one.
            if (experiment.GroupSource() == Kelvra::GroupSource::DistributeGroup) {
                DebugBox::Alert("切换分组已成功，但当前分组来源为更高优先级的远程下发，目前将无法生效。",
                                MessageType::Info);
            }
        }
    }
    Gui::FlexibleSpace();
    if (Gui::Button("清除实验存档")) {
        // The closed experiment leaves the page at once: the list draws only opened experiments,
        // so the message holds nothing of the page (which may be gone when it is answered).
        MessageSlice message(MessageType::Warning, ClearArchiveWarning, "继续", [name] {
            ExperimentClient::CloseExperiment(name);
            DebugBox::Alert("清除实验存档成功!", MessageType::Info);
        });
        message.AddMenu("取消", {});
        DebugBox::Message(message);
    }
    Gui::EndHorizontal();

    Gui::EndVertical();
    Gui::EndHorizontal();
    Gui::Space(10);
}

} // namespace devtools

/*
 * Connects the wheel's home button to the spin count, the wheel window and the level-list guides.
 * Awake hooks up the tap, the state event and a guide row; enabling the button or receiving the
 * event checks the count again. The guide manager is given a separate row object that reaches the
 * button through a handle, so the row's lifetime does not depend on the button's.
 */
#include "progression/wheel/TurnTableChecker.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "progression/wheel/TurnTableManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

namespace game::progression {

namespace {

/// Answers for the checker while it lives, and as it would (never) once it is gone.
class GuideRow final : public IGuideAction {
public:
    // The handle does not keep the checker alive. Each call resolves it again, which is why a row
    // still held after the button's destruction can answer without touching freed memory.
    explicit GuideRow(engine::Handle<TurnTableChecker> checker) : m_checker(checker) {}
    bool ShouldGuide(const GuideArgs& args) override {
        TurnTableChecker* alive = m_checker.Get();
        return alive != nullptr && alive->ShouldGuide(args);
    }
    bool Recursion() override { return true; }
    int Priority() override { return TurnTableChecker::GuidePriority; }
    void StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) override {
        if (TurnTableChecker* alive = m_checker.Get()) {
            alive->StartGuide(std::move(completedGuide), args);
        } else if (completedGuide) {
            // Reporting false ends the guide step, so a sequence is not left waiting for a button
            // that has gone.
            completedGuide(false);
        }
    }
    void OnGuideCompleted() override {}

private:
    engine::Handle<TurnTableChecker> m_checker;
};

} // namespace

void TurnTableChecker::Awake() {
    _actionButton = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* button = _actionButton.Get()) {
        button->onClick.AddListener([this] { ShowTurnTable(); });
    }
    // The wheel window posts this event as it unloads, which is when a freshly used second spin
    // hides the button.
    m_stateChanged = EventBus::Instance().Register<>(Events::ID_TURN_TABLE_STATE,
                                                     EventCallback<>::From([this] { CheckTurnTable(); }));
    m_guideRow = std::make_shared<GuideRow>(engine::Handle<TurnTableChecker>(this));
    GuideManager::Instance().RegisterGuideAction(GuideTrigger::LEVEL_LIST, m_guideRow);
}

// Runs at each activation, so showing the button again after both spins are used hides it straight
// away.
void TurnTableChecker::OnEnable() { CheckTurnTable(); }

void TurnTableChecker::OnDestroy() {
    if (m_guideRow) {
        // Unregistering takes the same shared pointer that was registered, so it must come before
        // the reset.
        GuideManager::Instance().UnregisterGuideAction(GuideTrigger::LEVEL_LIST, m_guideRow);
        m_guideRow.reset();
    }
    // Only this button's listener goes: other listeners of the id are not the button's to drop.
    m_stateChanged.Disconnect();
}

void TurnTableChecker::CheckTurnTable() {
    if (TurnTableManager::GetTurnTableCount() > 1) {
        gameObject()->SetActive(false);
    }
}

void TurnTableChecker::ShowTurnTable() {
    // The pulse comes before the unlock test, so a tap on a locked wheel is still felt.
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    if (TurnTableManager::UnlockedTurnTable()) {
        ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_BigTurnTable);
    }
}

void TurnTableChecker::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<TurnTableChecker>(
        "TurnTableChecker", [](TurnTableChecker& c, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(c, f,
                                        {
                                            {"turnTableTipObject", &TurnTableChecker::turnTableTipObject},
                                            {"windowParent", &TurnTableChecker::windowParent},
                                            {"tra", &TurnTableChecker::tra},
                                        });
        });
}

} // namespace game::progression

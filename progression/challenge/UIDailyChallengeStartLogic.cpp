/*
 * Runs a two-button invitation window that ends either in Enter, which starts today's challenge,
 * or in CloseDialog, which declines it. Both set m_done as they begin, so whichever runs first
 * wins and later taps do nothing. CloseAction comes from the window's data on load and may be
 * empty, so both paths test it before the call.
 */
#include "progression/challenge/UIDailyChallengeStartLogic.h"

#include "engine/io/Layout.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "ui/windows/LayoutNodes.h"

#include <utility>

namespace game::progression {

namespace {
void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }
} // namespace

void UIDailyChallengeStartLogic::OnLoad(LogicData& data) {
    CloseAction = data.actionBool;
    if (engine::Button* button = closeBtn.Get()) {
        button->onClick.AddListener([this] { OnClose(); });
    }
    if (engine::Button* button = startBtn.Get()) {
        button->onClick.AddListener([this] { Enter(); });
    }
    DailyChallengeManager::SendDailyChallenge_popup_pv();
}

void UIDailyChallengeStartLogic::Enter() {
    // The old value decides: the first call reads false and goes on, a second reads true and
    // leaves, so a double tap starts one game.
    if (std::exchange(m_done, true)) {
        return;
    }
    Haptic();
    DailyChallengeManager::SetChallengeDate(DailyChallengeManager::Today());
    if (CloseAction) {
        CloseAction(false);
    }
    DailyChallengeManager::StartGame();
    DailyChallengeManager::SendDailyChallenge_popup_done(1);
    CloseWindow();
}

void UIDailyChallengeStartLogic::OnClose() {
    // Reads the flag without setting it, because CloseDialog sets it; setting it here would make
    // CloseDialog return early and leave the window open.
    if (m_done) {
        return;
    }
    DailyChallengeManager::SendDailyChallenge_popup_done(0);
    CloseDialog();
}

void UIDailyChallengeStartLogic::CloseDialog() {
    if (std::exchange(m_done, true)) {
        return;
    }
    Haptic();
    CloseWindow();
    // The opener hears of a close after CloseWindow, while Enter tells it before StartGame and
    // CloseWindow.
    if (CloseAction) {
        CloseAction(true);
    }
}

LogicBase::Answer UIDailyChallengeStartLogic::PayingNothingAnswer() {
    return AnswerBy(AnswerKind::Decline, closeBtn.Get());
}

void UIDailyChallengeStartLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIDailyChallengeStartLogic>(
        "UIDailyChallengeStartLogic", [](UIDailyChallengeStartLogic& l, engine::LayoutFields& f) {
            game::ui::LayoutNodes::Bind(l, f,
                                        {
                                            {"closeBtn", &UIDailyChallengeStartLogic::closeBtn},
                                            {"startBtn", &UIDailyChallengeStartLogic::startBtn},
                                        });
        });
}

} // namespace game::progression

#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"

#include <functional>

namespace engine {
class Button;
}

namespace game::progression {

/// "UI-DailyChallengeStartDialog": invites the player to today's challenge. Start plays today's date
/// and reports false to the opener; close reports true.
class UIDailyChallengeStartLogic : public LogicBase {
public:
    engine::Handle<engine::Button> closeBtn, startBtn;
    std::function<void(bool)> CloseAction;

    void Enter();
    void OnClose();
    void CloseDialog();
    Answer PayingNothingAnswer() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    bool m_done = false;
};

} // namespace game::progression

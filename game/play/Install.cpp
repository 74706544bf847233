#include "game/play/Install.h"

#include "engine/core/ProcessState.h"
#include "game/field/FieldServices.h"
#include "game/foundation/hub/GameManager.h"
#include "game/play/difficulty/DifficultyInstall.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "runtime/core/Installation.h"

namespace game::play {

namespace {
engine::ProcessState<hooks::Installation> installed{"game::play::Install"};
} // namespace

void Install() {
    installed->Fill([] {
        InstallDifficulty();
        FieldServices::Get().GuideCounter = []() -> int* {
            if (auto* session = dynamic_cast<Session*>(GameManager::Session()); session != nullptr) {
                return &session->GuideCounter();
            }
            // Outside a play the count has nowhere to go; it is thrown away.
            static int discarded = 0;
            discarded = 0;
            return &discarded;
        };
        // The falling bubbles' trails to the bomb arc through the height the bullets swap at.
        FieldServices::Get().BulletSwitchY = []() -> float {
            auto* session = dynamic_cast<Session*>(GameManager::Session());
            const BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
            return shooter != nullptr ? shooter->GetTargetBulletPos(1) : 0.0f;
        };
    });
}

void Uninstall() { installed->Clear(); }

} // namespace game::play

// The window and sound functions the lower layers call, answered by the window manager and the
// sound component. A sound asked for before the sound component exists plays nothing.
#include "ui/UiInstall.h"

#include "game/effects/EffectsContext.h"
#include "game/effects/attachments/AttachmentKinds.h"
#include "game/field/BubbleFallingAnimator.h"
#include "game/field/FallingMonitor.h"
#include "game/field/FieldContext.h"
#include "game/foundation/WindowUIManager.h"
#include "game/play/session/Session.h"
#include "game/play/session/SessionServices.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

namespace {

/// A sound operation of the sound component, as a function without arguments.
template <void (AudioManager::*Operation)()>
std::function<void()> Sound() {
    return [] {
        if (AudioManager* audio = AudioManager::Default()) {
            (audio->*Operation)();
        }
    };
}

} // namespace

void InstallWindowAndSoundSeams() {
    auto& windows = game::WindowUIManager::Instance();
    windows.OpenWindowHandler = [](const std::string& name, std::shared_ptr<LogicData> data,
                                   std::function<void(LogicBase*)> loaded) {
        WindowUIManager::Instance().OpenWindow(name, std::move(data), std::move(loaded));
    };
    windows.CloseWindowHandler = [](std::string_view name) { WindowUIManager::Instance().CloseWindow(name); };

    auto& play = play::Session::Services();
    play.Lock = [] { WindowUIManager::Instance().Lock(); };
    play.UnLock = [] { WindowUIManager::Instance().UnLock(); };
    play.OpenLoadUI = [](std::function<void()> action) { WindowUIManager::Instance().OpenLoadUI(std::move(action)); };
    play.CloseLoadUI = [](std::function<void()> action) { WindowUIManager::Instance().CloseLoadUI(std::move(action)); };
    play.IsLoadUIShown = [] {
        const WindowUIManager* manager = WindowUIManager::Existing();
        return manager != nullptr && manager->isLoad;
    };
    play.ChangeBgMusic = [](bool isBattle) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->ChangeBgMusic(isBattle);
        }
    };
    play.OnLevelMessageBubble = Sound<&AudioManager::OnLevelMessageBubble>();
    play.OnBubbleEmission = Sound<&AudioManager::OnBubbleEmission>();
    play.OnBmobSkillTouch = Sound<&AudioManager::OnBmobSkillTouch>();
    play.OnRainbowSkillTouch = Sound<&AudioManager::OnRainbowSkillTouch>();
    play.OnHLaserTouch = Sound<&AudioManager::OnHLaserTouch>();
    play.OnHLaserShoot = Sound<&AudioManager::OnHLaserShoot>();
    play.OnRocketTouch = Sound<&AudioManager::OnRocketTouch>();
    play.OnRocketShoot = Sound<&AudioManager::OnRocketShoot>();
    play.OnRocketFly = Sound<&AudioManager::OnRocketFly>();
    play.OnIceWave = Sound<&AudioManager::OnIceWave>();
    play.OnStoneWave = Sound<&AudioManager::OnStoneWave>();
    play.OnBubbleWave = Sound<&AudioManager::OnBubbleWave>();
    play.OnSuccessFulCustoms = Sound<&AudioManager::OnSuccessFulCustoms>();
    play.OnVictoryTextreMinder = Sound<&AudioManager::OnVictoryTextreMinder>();
    play.OnDefeat = Sound<&AudioManager::OnDefeat>();

    BubbleServices bubbles;
    bubbles.OnBubbleExplose = [](BubbleColor colour, int turnInRound) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->OnBubbleExplose(static_cast<int>(colour), turnInRound);
        }
    };
    FieldContext::SetBubbleServices(std::move(bubbles));
    FallingMonitor::SetFallSound(Sound<&AudioManager::OnBubbleFalled>());
    auto& falling = BubbleFallingAnimator::Callbacks();
    falling.LockInput = [] { WindowUIManager::Instance().Lock(); };
    falling.UnlockInput = [] { WindowUIManager::Instance().UnLock(); };
    falling.PlayBombCharge = [](int index) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->OnBoomCollect(index);
        }
    };
    EffectsContext::SetAttachmentDetachSound([](BubbleAttachment kind) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->OnAttachmentDetach(static_cast<int>(kind));
        }
    });
    SnowAttachment::SnowSound = Sound<&AudioManager::OnSnowFall>();
}

} // namespace game::ui

// The window and sound seams of the lower layers, answered by the window manager and the sound
// component. A sound asked for before the sound component exists plays nothing.
#include "game/effects/EffectsServices.h"
#include "game/field/FieldServices.h"
#include "game/field/motion/FallingMonitor.h"
#include "game/foundation/FoundationServices.h"
#include "game/play/PlayServices.h"
#include "ui/UiInstall.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

namespace {

/// A sound operation of the sound component, as a function without arguments.
template <void (AudioManager::*Operation)()>
auto Sound() {
    return [] {
        if (AudioManager* audio = AudioManager::Default()) {
            (audio->*Operation)();
        }
    };
}

void Lock() { WindowUIManager::Instance().Lock(); }
void UnLock() { WindowUIManager::Instance().UnLock(); }

} // namespace

void InstallWindowAndSoundSeams() {
    auto& foundation = FoundationServices::Get();
    foundation.OpenWindow = [](const std::string& name, std::shared_ptr<LogicData> data,
                               std::function<void(LogicBase*)> loaded) {
        WindowUIManager::Instance().OpenWindow(name, std::move(data), std::move(loaded));
    };
    foundation.CloseWindow = [](std::string_view name) { WindowUIManager::Instance().CloseWindow(name); };

    auto& play = play::PlayServices::Get();
    play.Lock = Lock;
    play.UnLock = UnLock;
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
    play.OnBmobSkillExplose = Sound<&AudioManager::OnBmobSkillExplose>();
    play.OnHLaserBoom = Sound<&AudioManager::OnHLaserBoom>();
    play.SoundEnable = [] { return AudioManager::SoundEnable(); };

    auto& field = FieldServices::Get();
    field.OnBubbleExplose = [](BubbleColor colour, int turnInRound) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->OnBubbleExplose(static_cast<int>(colour), turnInRound);
        }
    };
    field.OnRainbowSkillExplose = Sound<&AudioManager::OnRainbowSkillExplose>();
    field.LockInput = Lock;
    field.UnlockInput = UnLock;
    field.PlayBombCharge = [](int index) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->OnBoomCollect(index);
        }
    };
    field.OnBubbleFalled = Sound<&AudioManager::OnBubbleFalled>();

    auto& effects = EffectsServices::Get();
    effects.OnAttachmentDetach = [](BubbleAttachment kind) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->OnAttachmentDetach(static_cast<int>(kind));
        }
    };
    effects.SnowSound = Sound<&AudioManager::OnSnowFall>();
    // A treasure flying to its goal sounds as a gem does.
    effects.TreasureFlightSound = [] {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->OnBubbleExplose(static_cast<int>(BubbleColor::TREASURE), -1);
        }
    };
    effects.FirePowerSound = Sound<&AudioManager::OnFirePower>();
    effects.FirePowerReleaseSound = Sound<&AudioManager::OnFirePowerRelease>();
    effects.ChainlightFlySound = Sound<&AudioManager::OnChainlightFly>();
    effects.NestRoundSound = Sound<&AudioManager::OnNestPlayRound>();
    effects.BigCoinBoomSound = Sound<&AudioManager::OnBigCoinBoom>();
    effects.QuickSandSound = Sound<&AudioManager::OnSanQuickBubbleExplosion>();
    effects.ThreeShootsKilledSound = Sound<&AudioManager::OnThreeShootsKilled>();
}

} // namespace game::ui

// The window and sound seams of the lower layers, answered by the window manager and the sound
// component. A sound asked for before the sound component exists plays nothing.
#include "game/field/FieldServices.h"
#include "game/field/motion/FallingMonitor.h"
#include "game/foundation/FoundationServices.h"
#include "game/play/PlayServices.h"
#include "ui/Install.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/WindowUIManager.h"

namespace game::ui {

namespace {

/// The sound component's operation for each sound the lower layers ask for.
void PlaySound(SoundId sound, int value, int turnInRound) {
    // Looked up at each call rather than kept, so a sound component that appears or goes away
    // later is noticed.
    AudioManager* audio = AudioManager::Default();
    if (audio == nullptr) {
        return;
    }
    // There is no default branch, so a sound without a case here is silent. A new SoundId needs
    // its own line.
    switch (sound) {
    case SoundId::LevelMessageBubble: audio->OnLevelMessageBubble(); break;
    case SoundId::BubbleEmission: audio->OnBubbleEmission(); break;
    case SoundId::BmobSkillTouch: audio->OnBmobSkillTouch(); break;
    case SoundId::RainbowSkillTouch: audio->OnRainbowSkillTouch(); break;
    case SoundId::HLaserTouch: audio->OnHLaserTouch(); break;
    case SoundId::HLaserShoot: audio->OnHLaserShoot(); break;
    case SoundId::RocketTouch: audio->OnRocketTouch(); break;
    case SoundId::RocketShoot: audio->OnRocketShoot(); break;
    case SoundId::RocketFly: audio->OnRocketFly(); break;
    case SoundId::IceWave: audio->OnIceWave(); break;
    case SoundId::StoneWave: audio->OnStoneWave(); break;
    case SoundId::BubbleWave: audio->OnBubbleWave(); break;
    case SoundId::SuccessFulCustoms: audio->OnSuccessFulCustoms(); break;
    case SoundId::VictoryTextreMinder: audio->OnVictoryTextreMinder(); break;
    case SoundId::Defeat: audio->OnDefeat(); break;
    case SoundId::BmobSkillExplose: audio->OnBmobSkillExplose(); break;
    case SoundId::HLaserBoom: audio->OnHLaserBoom(); break;
    // One of the few sounds that use the extra arguments: both go through here, only value for
    // BoomCollect and AttachmentDetach, and the other sounds ignore them.
    case SoundId::BubbleExplose: audio->OnBubbleExplose(value, turnInRound); break;
    case SoundId::RainbowSkillExplose: audio->OnRainbowSkillExplose(); break;
    case SoundId::BoomCollect: audio->OnBoomCollect(value); break;
    case SoundId::BubbleFalled: audio->OnBubbleFalled(); break;
    case SoundId::AttachmentDetach: audio->OnAttachmentDetach(value); break;
    case SoundId::SnowFall: audio->OnSnowFall(); break;
    // A treasure flying to its goal sounds as a gem does.
    case SoundId::TreasureFlight: audio->OnBubbleExplose(static_cast<int>(BubbleColor::TREASURE), -1); break;
    case SoundId::FirePower: audio->OnFirePower(); break;
    case SoundId::FirePowerRelease: audio->OnFirePowerRelease(); break;
    case SoundId::ChainlightFly: audio->OnChainlightFly(); break;
    case SoundId::NestPlayRound: audio->OnNestPlayRound(); break;
    case SoundId::BigCoinBoom: audio->OnBigCoinBoom(); break;
    case SoundId::SanQuickBubbleExplosion: audio->OnSanQuickBubbleExplosion(); break;
    case SoundId::ThreeShootsKilled: audio->OnThreeShootsKilled(); break;
    }
}

// Plain functions, so that they can be assigned to the field seams by name below. The lock itself
// is kept by the window manager.
void Lock() { WindowUIManager::Instance().Lock(); }
void UnLock() { WindowUIManager::Instance().UnLock(); }

} // namespace

// Fills three service tables, one for each lower layer. Each entry finds its manager when it is
// called, not now, so this can run before any window or sound component exists.
void InstallWindowAndSoundSeams() {
    auto& foundation = FoundationServices::Get();
    // The data and the loaded callback are taken by value and moved on, so the window manager
    // receives them without a further copy.
    foundation.OpenWindow = [](const std::string& name, std::shared_ptr<LogicData> data,
                               std::function<void(LogicBase*)> loaded) {
        WindowUIManager::Instance().OpenWindow(name, std::move(data), std::move(loaded));
    };
    // The name arrives as a view and is passed straight on, so the caller's string has to last for
    // the length of the call.
    foundation.CloseWindow = [](std::string_view name) { WindowUIManager::Instance().CloseWindow(name); };

    auto& play = play::PlayServices::Get();
    // Opening and closing the load window both take an action, which is handed to the manager
    // untouched; when it runs is the manager's decision.
    play.OpenLoadUI = [](std::function<void()> action) { WindowUIManager::Instance().OpenLoadUI(std::move(action)); };
    play.CloseLoadUI = [](std::function<void()> action) { WindowUIManager::Instance().CloseLoadUI(std::move(action)); };
    // Uses Existing instead of Instance because this is only a question: with no manager there can
    // be no load window, and the answer is false.
    play.IsLoadUIShown = [] {
        const WindowUIManager* manager = WindowUIManager::Existing();
        return manager != nullptr && manager->isLoad;
    };
    // With no sound component the request is dropped, not remembered, so music asked for too early
    // has to be asked for again.
    play.ChangeBgMusic = [](bool isBattle) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->ChangeBgMusic(isBattle);
        }
    };
    // A static query, so it needs no sound component and has no null check, unlike the music
    // change above.
    play.SoundEnable = [] { return AudioManager::SoundEnable(); };

    auto& field = FieldServices::Get();
    // The field layer's sounds all pass through the one switch above.
    field.PlaySound = PlaySound;
    field.Lock = Lock;
    field.UnLock = UnLock;
}

} // namespace game::ui

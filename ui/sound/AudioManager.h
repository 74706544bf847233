#pragma once

#include "engine/core/Routine.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game::ui {

/// The game's one sound component, made from the template "AudioManager" at start-up: the
/// background music on one source with its fades, the music and sound switches (stored as
/// "MusicEnable" and "SoundEnable"), a pool of effect sources, and one operation per game sound.
/// Effects load "sound_" + name; each key is loaded once and kept. Main thread only.
class AudioManager : public engine::Behaviour {
public:
    struct AudioComponent {
        std::int32_t id = 0;
        engine::Handle<engine::AudioSource> audioSource;
        bool importance = false;
        engine::RoutineHandle routine; ///< the recycle routine, until it ends or the effect is cut
    };

    static constexpr int MAXPoolSize = 10;
    static constexpr float DefaultVolume = 0.5f;
    static constexpr float FadeSeconds = 0.4f;

    // Set in the template.
    engine::Handle<engine::AudioSource> AmbientSource;
    engine::Handle<engine::SceneObject> AudioPool;

    std::vector<engine::Handle<engine::AudioSource>> _audioPools; ///< idle sources, a stack
    std::list<std::shared_ptr<AudioComponent>> _workingPools;     ///< playing, oldest first
    std::set<std::int32_t> _playingClips;                         ///< clips under the no-overlap rule
    engine::AudioClipRef bgAudio;
    engine::AudioClipRef battleBgAudio;
    bool isPlayBg = false;
    bool popFlag = false;
    float BubbleFalled = 0;

    static inline bool soundEnable = true;
    static inline bool musicEnable = true;
    static inline float lastBubbleExploseTime = 0;
    static inline std::map<std::string, float> times; ///< clip key to the time it last played

    /// The instance, or nullptr before it was made (or after it was destroyed).
    static AudioManager* Default();

    // The switches.
    static bool MusicEnable() noexcept { return musicEnable; }
    /// A new value is stored ("MusicEnable" 1 or 0) and starts or stops the music; the same value does nothing.
    static void MusicEnable(bool value);
    static bool SoundEnable() noexcept { return soundEnable; }
    /// A new value is stored ("SoundEnable") and posts ID_SOUND_CHANGED; the same value does nothing.
    static void SoundEnable(bool value);

    // Music.
    void PlayBackgroundMusic();
    void StopBackgroundMusic();
    void ChangeBgMusic(bool isBattle);
    void DepressedMusic();
    void RecoveryMusic();
    void CheckingAmbient();

    // Effects.
    void LoadPlayEffect(const std::string& name, bool important, int priority = 128, bool isOnce = false);
    /// Plays a loaded clip on a pooled source; a clip named only by its key is loaded first.
    void PlayEffect(const engine::AudioClipRef& clip, bool important, int priority = 128, bool isOnce = false);

    // The game's sounds.
    void OnDialogShowOrNot() { LoadPlayEffect("dialog", false); }
    void OnBulletSwitched() { LoadPlayEffect("se_st_exchange", false); }
    void OnLevelMessageBubble() { LoadPlayEffect("level_message_bubble", false); }
    void OnLevelMessageTreasure() { LoadPlayEffect("level_message_treasure", false); }
    void OnBubbleHitWall();
    void OnThreeShootsKilled() { LoadPlayEffect("se_st_trilight_done", false); }
    void OnThreeShootsExplode() { LoadPlayEffect("se_st_trilight_explode", false); }
    void OnChainlightFly() { LoadPlayEffect("se_st_chainlight_fly", false); }
    void OnBubbleBeHit() { LoadPlayEffect("bubble_be_hit", false); }
    void OnBubbleWave() { LoadPlayEffect("se_st_bub_impact", false); }
    void OnStoneWave() { LoadPlayEffect("se_st_stone", false); }
    void OnIceWave() { LoadPlayEffect("se_st_iceshell", false); }
    void OnBubbleDrop() { LoadPlayEffect("bubble_drop", false); }
    void OnFirePowerRelease() { LoadPlayEffect("fire_power_release", true); }
    void OnGemCollected() { LoadPlayEffect("gem_collected", true); }
    void OnStarCollected() { LoadPlayEffect("star_collected", true); }
    void OnMessageShown() { LoadPlayEffect("se_st_rocket_accumulate", true); }
    void OnRocketAccumulate() { LoadPlayEffect("se_st_rocket_accumulate", true); }
    void OnRocketTouch() { LoadPlayEffect("se_st_rocket_touch", true); }
    void OnRocketShoot() { LoadPlayEffect("se_st_rocket_shoot", true); }
    void OnRocketFly() { LoadPlayEffect("se_st_rocket_fly", true); }
    void OnBmobSkillExplose() { LoadPlayEffect("se_st_bomb_explode", true); }
    void OnBmobSkillTouch() { LoadPlayEffect("se_st_bomb_touch", true); }
    void OnBmobSkillShoot() {}
    void OnDefeat() { LoadPlayEffect("defeat", true); }
    void OnVictory() {}
    void LeastBulletBoom() { LoadPlayEffect("least_bullet_boom", true); }
    void VictoryStar(int index) { LoadPlayEffect("se_st_settlement_star" + std::to_string(index), true); }
    void OnBoxOpen() { LoadPlayEffect("box_open", true); }
    void OnLeastFiveBullet() { LoadPlayEffect("bullet_5_left", true); }
    void OnHLaserBoom() { LoadPlayEffect("se_st_lighting", true, 130); }
    void OnHLaserTouch() { LoadPlayEffect("se_st_laserbub_touch", true); }
    void OnHLaserShoot() { LoadPlayEffect("se_st_laserbub_shoot", true); }
    void OnRainbowBoom() { LoadPlayEffect("rainbow_boom", true, 130); }
    /// The attachment kind's configured detach clip: important, priority 130, never overlapping itself.
    void OnAttachmentDetach(int attachment);
    void OnRainbowSkillExplose() { LoadPlayEffect("se_st_colorbomb_explode", true); }
    void OnRainbowSkillTouch() { LoadPlayEffect("se_st_colorbomb_touch", true); }
    void OnFirePower() { LoadPlayEffect("firepower", true); }
    void OnGood() { LoadPlayEffect("good", true); }
    void OnExcellent() { LoadPlayEffect("excellent", true); }
    void OnBoxCollected() { LoadPlayEffect("box_sound", true); }
    void OnNestPlayRound() {}
    void OnHurricane() { LoadPlayEffect("Hurricane", true); }
    void OnTimeBombReady() { LoadPlayEffect("TimeBombReady", true); }
    void OnTurnTableRun() { LoadPlayEffect("turn_table_run", true); }
    void OnTurnTableResult() { LoadPlayEffect("reward_get", true); }
    void OnPropCollected() { LoadPlayEffect("prop_collected", true); }
    void OnGoldCollected() { LoadPlayEffect("gold_collected", true); }
    void OnButtonClicked() { LoadPlayEffect("button_click", true); }
    void OnButtonClickedUnable() { LoadPlayEffect("button_unable", true); }
    void OnButtonBack() { LoadPlayEffect("button_back", true); }
    void OnRewardGet() { LoadPlayEffect("reward_get", true); }
    void OnMetalOpen() { LoadPlayEffect("MetalOpen", true); }
    void OnMetalClose() { LoadPlayEffect("etfx_explosion_rocket", true); }
    void OnSnowFall() { LoadPlayEffect("snow", true); }
    void OnMissile() { LoadPlayEffect("missile", true); }
    void OnShowPiggyBank() { LoadPlayEffect("Piglets_appear", true); }
    void OnPigFull() { LoadPlayEffect("pigfull", true); }
    void OnPigNotFull() { LoadPlayEffect("pignotfull", true); }
    void OnMeteorExplode() { LoadPlayEffect("meteor_explode", true); }
    void OnSeasonStarted() { LoadPlayEffect("season_start", true); }
    void OnGreat() { LoadPlayEffect("great", true); }
    void OnUnbelievable() { LoadPlayEffect("unbelievable", true); }
    void OnDragonBossBeat() { LoadPlayEffect("dragon_boss_beat", true); }
    void OnEnergyFly() { LoadPlayEffect("energy_fly", true); }
    void OnEnergyHit() { LoadPlayEffect("energy_beat", true); }
    void OnDragonEggPop();
    void OnDragonEggPopLong();
    void OnBubbleEmission() { LoadPlayEffect("se_st_shoot", true); }
    void OnBubbleFalling() { LoadPlayEffect("BubbleFalling", true); }
    /// At most once per 0.1 s of game time.
    void OnBubbleFalled();
    void OnBoomShow() { LoadPlayEffect("boomshow", true); }
    /// Nothing above 5.
    void OnBoomCollect(int index);
    void OnVictoryTextreMinder() { LoadPlayEffect("victorytextreminder", true); }
    void OnSuccessFulCustoms() { LoadPlayEffect("successfulcustomsclearance", true); }
    void OnSanQuickBubbleExplosion() { LoadPlayEffect("SanQuickBubbleexplosion", true); }
    void OnLightningchain() { LoadPlayEffect("Lightningchain", true); }
    void OnLoadTransStart() { LoadPlayEffect("se_st_trans1", true); }
    void OnLoadTransEnd() { LoadPlayEffect("se_st_trans2", true); }
    void OnTaskCompleted() { LoadPlayEffect("task_completed", true); }
    void OnBoxShow() { LoadPlayEffect("bubble_show_box", true); }
    void OnBoxCollect() { LoadPlayEffect("bubble_collect", true); }
    void OnBigCoinBoom() { LoadPlayEffect("bigcoin", true); }
    void OnHitGems() {}
    /// The colour's configured clip (once per 0.15 s per clip) or a default clip by the ring rule.
    void OnBubbleExplose(int color, int turnInRound);

    /// Every clip name the operations above can load (the clip tool writes one file for each).
    static const std::vector<std::string>& ClipNames();

    void Awake() override;
    void OnDestroy() override;

    /// Registers the layout kind "AudioManager": {"type": "AudioManager", "AmbientSource": PATH, "AudioPool": PATH}.
    static void RegisterLayoutKind();
    /// The switches and timing statics back to their start values.
    static void ResetStatics();

private:
    engine::AudioSource* GetAudioSource(bool important);
    std::shared_ptr<AudioComponent> PopOldestNoImportantComponent();
    engine::AudioSource* ProductAudioSource();
    engine::Routine RecycleAudioSourceWhenFinish(std::shared_ptr<AudioComponent> component, bool once);
    engine::Routine Fade(float target);
    /// Calls back with the clip of the key, loading it once; a key that does not resolve is
    /// logged once and never calls back.
    void Load(const std::string& key, std::function<void(const engine::AudioClipRef&)> done);
    void LoadBgMusic();

    std::map<std::string, engine::AudioClipRef> m_clips;
    std::map<std::string, std::vector<std::function<void(const engine::AudioClipRef&)>>> m_loading;
    std::set<std::string> m_missing;
};

} // namespace game::ui

/*
 * Plays the game's music and sound effects through one current manager and keeps the player's
 * sound and music switches in PlayerPrefs. Music runs on a single ambient source, whose clip is
 * swapped between the normal and the battle track. An effect goes from a name or key through Load,
 * which caches clips and merges requests, to PlayEffect, which takes a source from a pool and
 * starts a coroutine that gives it back when the clip ends. Game events such as bubble bursts
 * enter through the On... methods, which choose the clip and thin out repeats. Clips arrive
 * asynchronously, so callbacks hold a handle and check that the manager still exists.
 */
#include "ui/sound/AudioManager.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/io/Addressables.h"
#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/cascade/BoomManager.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/settings/AttachmentsManager.h"
#include "game/foundation/settings/BubblesManager.h"
#include "ui/windows/ResourceLoad.h"

#include <algorithm>
#include <cstdio>

namespace game::ui {

namespace {

// A function-local static is built at first use, so the handle is ready whatever the order in
// which other statics are initialised.
engine::Handle<AudioManager>& DefaultHandle() {
    static engine::Handle<AudioManager> instance;
    return instance;
}

constexpr int BigCoinEdge = 51;
constexpr int SmallGoldCoinFirst = 40;
constexpr int SmallGoldCoinLast = 44;

} // namespace

AudioManager* AudioManager::Default() { return DefaultHandle().Get(); }

// Returns the shared state to its starting values, including the burst timestamps: old times
// compared with a restarted clock would hold back new sounds.
void AudioManager::ResetStatics() {
    DefaultHandle().Reset();
    soundEnable = true;
    musicEnable = true;
    lastBubbleExploseTime = 0;
    times.clear();
}

void AudioManager::MusicEnable(bool value) {
    // An unchanged value returns before the music is touched or the setting stored. Awake depends
    // on this and sets the flag to false first.
    if (value == musicEnable) {
        return;
    }
    musicEnable = value;
    // The switch can be changed without a manager; the flag and the stored setting are updated all
    // the same.
    if (AudioManager* manager = Default()) {
        if (value) {
            manager->PlayBackgroundMusic();
        } else {
            manager->StopBackgroundMusic();
        }
    }
    engine::PlayerPrefs::SetInt("MusicEnable", value ? 1 : 0);
}

void AudioManager::SoundEnable(bool value) {
    if (value == soundEnable) {
        return;
    }
    soundEnable = value;
    engine::PlayerPrefs::SetInt("SoundEnable", value ? 1 : 0);
    // Posted after the flag is set, so a listener that reads `soundEnable` sees the new value.
    EventBus::Instance().PostEvent<>(Events::ID_SOUND_CHANGED);
}

void AudioManager::Awake() {
    // The static makes the reset hook register once, however many managers wake up.
    static const engine::ResetOnce reset{"ui::AudioManager", [] { ResetStatics(); }};
    // Set before the music switch below, because MusicEnable finds its manager through Default.
    DefaultHandle() = this;
    soundEnable = engine::PlayerPrefs::GetInt("SoundEnable", 1) == 1;
    // Through the switch: on, it starts the (still silent) music source and stores 1 again.
    musicEnable = false;
    const bool music = engine::PlayerPrefs::GetInt("MusicEnable", 1) == 1;
    if (music) {
        MusicEnable(true);
    }
    // Off stays off without a store.
    VibratorHelper::vibratorEnable = engine::PlayerPrefs::GetInt("VibratorEnable", 1) == 1;
    if (GameManager* hub = GameManager::Instance(); hub != nullptr && hub->gameObject() != nullptr) {
        gameObject()->SetParent(hub->gameObject());
    }
    LoadBgMusic();
}

void AudioManager::OnDestroy() {
    // A newer manager may already have taken the handle, and destroying the older one must not
    // clear it.
    if (DefaultHandle().Get() == this) {
        DefaultHandle().Reset();
    }
}

// Awake may ask for music before the clip is there. `isPlayBg` remembers that request, and the
// callback starts the source once the clip has arrived.
void AudioManager::LoadBgMusic() {
    engine::Handle<AudioManager> self(this);
    Load("sound_background", [self](const engine::AudioClipRef& clip) {
        AudioManager* manager = self.Get();
        if (manager == nullptr) {
            return;
        }
        manager->bgAudio = clip;
        if (engine::AudioSource* source = manager->AmbientSource.Get()) {
            source->clip = clip;
            if (manager->isPlayBg) {
                source->Play();
            }
        }
    });
    Load("sound_battle_bg", [self](const engine::AudioClipRef& clip) {
        if (AudioManager* manager = self.Get()) {
            manager->battleBgAudio = clip;
        }
    });
}

void AudioManager::PlayBackgroundMusic() {
    isPlayBg = true;
    // A source that is already playing is left alone, so a repeated call does not start the track
    // again.
    if (engine::AudioSource* source = AmbientSource.Get(); source != nullptr && !source->isPlaying()) {
        source->Play();
    }
}

void AudioManager::StopBackgroundMusic() {
    isPlayBg = false;
    if (engine::AudioSource* source = AmbientSource.Get()) {
        source->Stop();
    }
}

void AudioManager::ChangeBgMusic(bool isBattle) {
    engine::AudioSource* source = AmbientSource.Get();
    if (source == nullptr) {
        return;
    }
    // The clip is swapped even with the music off, so turning it on later starts the track for the
    // current place.
    source->clip = isBattle ? battleBgAudio : bgAudio;
    if (isPlayBg) {
        source->Play();
    }
}

// Moves the volume in a straight line from its present value to `target` over FadeSeconds. Going
// from 0.8 to 0, the halfway point has t = 0.5 and a volume of 0.4. The cap of t at 1 makes the
// last step land on the target even after a long frame.
engine::Routine AudioManager::Fade(float target) {
    engine::Handle<engine::AudioSource> handle = AmbientSource;
    engine::AudioSource* source = handle.Get();
    if (source == nullptr) {
        co_return;
    }
    const float from = source->volume();
    float elapsed = 0;
    while (elapsed < FadeSeconds) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        // The source may have been destroyed while the coroutine was waiting, so the pointer is
        // fetched again after the yield.
        source = handle.Get();
        if (source == nullptr) {
            co_return;
        }
        const float t = std::min(elapsed / FadeSeconds, 1.0f);
        source->SetVolume(from + (target - from) * t);
    }
}

void AudioManager::DepressedMusic() { StartCoroutine(Fade(0)); }
void AudioManager::RecoveryMusic() { StartCoroutine(Fade(DefaultVolume)); }

void AudioManager::CheckingAmbient() {
    engine::AudioSource* source = AmbientSource.Get();
    const bool playing = source != nullptr && source->isPlaying();
    char volume[32];
    std::snprintf(volume, sizeof volume, "%g", source != nullptr ? source->volume() : 0.0f);
    Quenmark::Log::I(std::string("[AudioManager]:Background music is playing?(") + (playing ? "True" : "False") +
                     "), the volumn is (" + volume + ").");
}

// Calls `done` at once for a cached clip and later for one still loading. For a key that failed,
// `done` is never called and the load is not tried again, so callers must not wait on it to finish
// their own work.
void AudioManager::Load(const std::string& key, std::function<void(const engine::AudioClipRef&)> done) {
    if (auto it = m_clips.find(key); it != m_clips.end()) {
        done(it->second);
        return;
    }
    if (m_missing.contains(key)) {
        return;
    }
    auto& waiting = m_loading[key];
    waiting.push_back(std::move(done));
    // The first request starts the load; later ones for the same key just join the queue.
    if (waiting.size() > 1) {
        return; // one load per key
    }
    engine::Handle<AudioManager> self(this);
    engine::Addressables::LoadAudioClipAsync(
        key,
        [self, key](engine::AudioClipRef clip) {
            AudioManager* manager = self.Get();
            if (manager == nullptr) {
                return;
            }
            manager->m_clips.emplace(key, clip);
            // The clip is cached and the queue moved out before the callbacks run. A callback that
            // calls Load for the same key then gets the cached clip and cannot change the list
            // being walked.
            auto callbacks = std::move(manager->m_loading[key]);
            manager->m_loading.erase(key);
            for (auto& callback : callbacks) {
                callback(clip);
            }
        },
        [self, key](const std::string& reason) {
            AudioManager* manager = self.Get();
            if (manager == nullptr) {
                return;
            }
            // Remembering the key limits a missing clip to one warning, and the queued callbacks
            // are dropped uncalled.
            manager->m_missing.insert(key);
            manager->m_loading.erase(key);
            engine::Console::LogWarning("[AudioManager] " + reason);
        });
}

void AudioManager::LoadPlayEffect(const std::string& name, bool important, int priority, bool isOnce) {
    engine::Handle<AudioManager> self(this);
    // Adds the "sound_" prefix, so callers pass the bare name: "dialog" loads "sound_dialog".
    Load("sound_" + name, [self, important, priority, isOnce](const engine::AudioClipRef& clip) {
        if (AudioManager* manager = self.Get()) {
            manager->PlayEffect(clip, important, priority, isOnce);
        }
    });
}

void AudioManager::PlayEffect(const engine::AudioClipRef& clip, bool important, int priority, bool isOnce) {
    if (!clip) {
        return;
    }
    // An id of 0 marks a clip that carries just a name. The callback plays the loaded clip only if
    // its id is no longer 0, which keeps this method from calling itself without end.
    if (clip->id == 0) { // named by a setting: load it by its key first
        engine::Handle<AudioManager> self(this);
        Load(clip->name, [self, important, priority, isOnce](const engine::AudioClipRef& loaded) {
            if (AudioManager* manager = self.Get(); manager != nullptr && loaded && loaded->id != 0) {
                manager->PlayEffect(loaded, important, priority, isOnce);
            }
        });
        return;
    }
    // Checked when the clip is about to play and not when it was requested, so switching the sound
    // off also silences effects still loading.
    if (!soundEnable) {
        return;
    }
    // With `isOnce`, a clip that is already sounding is not started a second time; its id is
    // released when the recycle coroutine finishes its wait.
    if (isOnce) {
        if (_playingClips.contains(clip->id)) {
            return;
        }
        _playingClips.insert(clip->id);
    }
    engine::AudioSource* source = GetAudioSource(important);
    auto component = std::make_shared<AudioComponent>();
    component->id = clip->id;
    component->audioSource = source;
    component->importance = important;
    // Appending keeps the working list in order of start, which PopOldestNoImportantComponent
    // relies on.
    _workingPools.push_back(component);
    // Pooled sources are stored inactive, so the object is switched on before Play.
    source->gameObject()->SetActive(true);
    source->clip = clip;
    source->priority = priority;
    source->Play();
    component->routine = StartCoroutine(RecycleAudioSourceWhenFinish(component, isOnce));
}

// Tries an idle source first, then takes over the oldest unimportant one if the working list is
// full, and otherwise makes a new one. Important effects skip the takeover, so the number of
// working sources can go beyond MAXPoolSize.
engine::AudioSource* AudioManager::GetAudioSource(bool important) {
    while (!_audioPools.empty()) {
        engine::Handle<engine::AudioSource> top = _audioPools.back();
        _audioPools.pop_back();
        // Idle sources can be destroyed along with their scene objects, so dead entries are
        // dropped until a usable one turns up.
        if (engine::AudioSource* source = top.Get(); source != nullptr && !source->IsDestroying()) {
            return source;
        }
    }
    if (!important && static_cast<int>(_workingPools.size()) >= MAXPoolSize) {
        if (auto oldest = PopOldestNoImportantComponent()) {
            // The old coroutine must stop first. Left running, it would still act for the old clip
            // while the source is already playing the new one.
            StopCoroutine(oldest->routine);
            oldest->routine = {};
            if (engine::AudioSource* source = oldest->audioSource.Get()) {
                source->Stop();
                return source;
            }
        }
    }
    return ProductAudioSource();
}

std::shared_ptr<AudioManager::AudioComponent> AudioManager::PopOldestNoImportantComponent() {
    // The front of the list is the oldest, so the first unimportant entry found is the one to
    // take. Null means that everything playing is important.
    for (auto it = _workingPools.begin(); it != _workingPools.end(); ++it) {
        if (!(*it)->importance) {
            auto component = *it;
            _workingPools.erase(it);
            return component;
        }
    }
    return nullptr;
}

engine::AudioSource* AudioManager::ProductAudioSource() {
    engine::SceneObject* object = engine::SceneObject::Create("Effect");
    // Without a pool object from the layout, the sources hang under the manager itself.
    object->SetParent(AudioPool.Get() != nullptr ? AudioPool.Get() : gameObject());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->loop = false;
    source->playOnAwake = false;
    source->spatialBlend = 0;
    source->SetVolume(1);
    return source;
}

// Waits for the clip's length and then returns the source. The shared pointer keeps the record
// alive through the wait, even if it has left the working list by then.
engine::Routine AudioManager::RecycleAudioSourceWhenFinish(std::shared_ptr<AudioComponent> component, bool once) {
    engine::AudioSource* source = component->audioSource.Get();
    if (source == nullptr || !source->clip) {
        co_return;
    }
    co_yield engine::WaitForSeconds{source->clip->length};
    if (once) {
        _playingClips.erase(component->id);
    }
    component->routine = {};
    auto it = std::find(_workingPools.begin(), _workingPools.end(), component);
    // A record no longer in the working list has lost its source to another effect, so that source
    // must not go into the idle pool.
    if (it == _workingPools.end()) {
        co_return;
    }
    _workingPools.erase(it);
    source = component->audioSource.Get();
    if (source == nullptr) {
        co_return;
    }
    // The idle pool is capped as well: after a burst of important effects the surplus sources are
    // removed instead of stored.
    if (static_cast<int>(_audioPools.size()) >= MAXPoolSize) {
        ResourceLoad::RemoveSceneObject(source->gameObject());
    } else {
        source->gameObject()->SetActive(false);
        _audioPools.push_back(source);
    }
}

void AudioManager::OnBubbleHitWall() {
    // The clip list names the wall sounds 1 to 3, so the number drawn has to stay in that span.
    LoadPlayEffect("se_st_bub_wall" + std::to_string(FieldRandom::Range(1, 4)), false);
}

void AudioManager::OnAttachmentDetach(int attachment) {
    const AttachObject* config = nullptr;
    try {
        config = AttachmentsManager::Config(attachment);
    } catch (const std::exception&) {
        return;
    }
    if (config == nullptr || config->exploseAudio.empty()) {
        return;
    }
    engine::Handle<AudioManager> self(this);
    Load(config->exploseAudio, [self](const engine::AudioClipRef& clip) {
        if (AudioManager* manager = self.Get()) {
            // Many attachments can come off together, and the last argument keeps the same clip
            // from being stacked on itself.
            manager->PlayEffect(clip, true, 130, true);
        }
    });
}

void AudioManager::OnDragonEggPop() {
    // Both egg methods share one flag, so short and long pops take turns as a single sequence: a
    // short pop with clip 1 followed by a long one gives clip 4.
    LoadPlayEffect(popFlag ? "egg_pop_2" : "egg_pop_1", true);
    popFlag = !popFlag;
}

void AudioManager::OnDragonEggPopLong() {
    LoadPlayEffect(popFlag ? "egg_pop_4" : "egg_pop_3", true);
    popFlag = !popFlag;
}

void AudioManager::OnBubbleFalled() {
    const float now = engine::Time::time();
    // Bubbles often fall in groups, so after one sound the next has to wait more than 0.1 seconds.
    if (now - BubbleFalled > 0.1f) {
        BubbleFalled = now;
        LoadPlayEffect("se_st_bub_fall", true);
    }
}

void AudioManager::OnBoomCollect(int index) {
    // The clip list has five accumulate sounds; higher steps stay silent rather than ask for a
    // clip that is not there.
    if (index <= 5) {
        LoadPlayEffect("se_st_bomb_accumulate" + std::to_string(index), true);
    }
}

// Picks a sound by colour and by `turnInRound`, where -2 stands for a falling bubble. A colour
// with its own clip uses that unless it is falling; the others share a boom sound that is thinned
// out by ring and by time.
void AudioManager::OnBubbleExplose(int color, int turnInRound) {
    const Bubble* config = nullptr;
    try {
        config = BubblesManager::Config(color);
    } catch (const std::exception&) {
        return; // a colour without a record plays nothing
    }
    if (color == BigCoinEdge || config == nullptr) {
        return;
    }
    const float now = engine::Time::time();
    engine::Handle<AudioManager> self(this);
    auto play = [self](const engine::AudioClipRef& clip) {
        if (AudioManager* manager = self.Get()) {
            manager->PlayEffect(clip, false, 128);
        }
    };
    if (turnInRound != -2 && !config->exploseAudio.empty()) {
        const std::string& key = config->exploseAudio;
        // The limit is kept per clip key: a second burst with the same clip 0.1 seconds later is
        // dropped, while one with a different clip still sounds.
        if (auto it = times.find(key); it != times.end() && now - it->second <= 0.15f) {
            return;
        }
        times[key] = now;
        Load(key, play);
        return;
    }
    // Rings 1, 3 and 5 may sound and rings 0, 2 and 4 do not. Within a ring, bubbles bursting at
    // the same moment give one sound, because the first sets the time and the rest fall inside the
    // 0.01 second gap. Falling bubbles need a longer gap of 0.05 seconds.
    const bool oddRing = turnInRound >= 1 && turnInRound % 2 == 1 && now - lastBubbleExploseTime > 0.01f;
    const bool falling = turnInRound == -2 && now - lastBubbleExploseTime > 0.05f;
    if (!oddRing && !falling) {
        return;
    }
    lastBubbleExploseTime = now;
    // Both ends count, so colours 40 to 44 take the coin sound.
    const bool coin = color >= SmallGoldCoinFirst && color <= SmallGoldCoinLast;
    // The chosen clip may be known by name alone, in which case PlayEffect loads it first.
    PlayEffect(coin ? BoomManager::GetCoidBoomAudio() : BoomManager::GetDefaultBoomAudio(), false, 128);
}

// Names without the "sound_" prefix that LoadPlayEffect adds. The list is built on the first call
// and returned by reference, so callers share one copy.
const std::vector<std::string>& AudioManager::ClipNames() {
    static const std::vector<std::string> names{
        "dialog",
        "se_st_exchange",
        "level_message_bubble",
        "level_message_treasure",
        "se_st_bub_wall1",
        "se_st_bub_wall2",
        "se_st_bub_wall3",
        "se_st_trilight_done",
        "se_st_trilight_explode",
        "se_st_chainlight_fly",
        "bubble_be_hit",
        "se_st_bub_impact",
        "se_st_stone",
        "se_st_iceshell",
        "bubble_drop",
        "fire_power_release",
        "gem_collected",
        "star_collected",
        "se_st_rocket_accumulate",
        "se_st_rocket_touch",
        "se_st_rocket_shoot",
        "se_st_rocket_fly",
        "se_st_bomb_explode",
        "se_st_bomb_touch",
        "defeat",
        "least_bullet_boom",
        "se_st_settlement_star1",
        "se_st_settlement_star2",
        "se_st_settlement_star3",
        "box_open",
        "bullet_5_left",
        "se_st_lighting",
        "se_st_laserbub_touch",
        "se_st_laserbub_shoot",
        "rainbow_boom",
        "se_st_colorbomb_explode",
        "se_st_colorbomb_touch",
        "firepower",
        "good",
        "excellent",
        "box_sound",
        "Hurricane",
        "TimeBombReady",
        "turn_table_run",
        "reward_get",
        "prop_collected",
        "gold_collected",
        "button_click",
        "button_unable",
        "button_back",
        "MetalOpen",
        "etfx_explosion_rocket",
        "snow",
        "missile",
        "Piglets_appear",
        "pigfull",
        "pignotfull",
        "meteor_explode",
        "season_start",
        "great",
        "unbelievable",
        "dragon_boss_beat",
        "energy_fly",
        "energy_beat",
        "egg_pop_1",
        "egg_pop_2",
        "egg_pop_3",
        "egg_pop_4",
        "se_st_shoot",
        "BubbleFalling",
        "se_st_bub_fall",
        "boomshow",
        "se_st_bomb_accumulate1",
        "se_st_bomb_accumulate2",
        "se_st_bomb_accumulate3",
        "se_st_bomb_accumulate4",
        "se_st_bomb_accumulate5",
        "victorytextreminder",
        "successfulcustomsclearance",
        "SanQuickBubbleexplosion",
        "Lightningchain",
        "se_st_trans1",
        "se_st_trans2",
        "task_completed",
        "bubble_show_box",
        "bubble_collect",
        "bigcoin",
    };
    return names;
}

void AudioManager::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<AudioManager>("AudioManager", [](AudioManager& a, engine::LayoutFields& f) {
        // Both fields are optional: the music methods check for a missing source, and new effect
        // sources fall back to the manager's own object.
        if (f.Has("AmbientSource")) {
            engine::SceneObject& object = f.ObjectAt(f.String("AmbientSource", ""), "AmbientSource");
            a.AmbientSource = object.GetComponent<engine::AudioSource>();
            // A path that leads to an object without an audio source is reported as a layout
            // error, since the music would otherwise stay silent with no hint why.
            if (!a.AmbientSource) {
                f.Fail("AmbientSource", "names an object without an audio source");
            }
        }
        if (f.Has("AudioPool")) {
            a.AudioPool = &f.ObjectAt(f.String("AudioPool", ""), "AudioPool");
        }
    });
}

} // namespace game::ui

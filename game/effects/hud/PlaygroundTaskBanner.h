#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <string>
#include <string_view>

namespace engine {
class Animation;
class ParticleSystem;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class SwitchImage;
class SwitchesImage;

/// The level goal banner at the top of the play screen: its look (normal, hard, super-hard) follows
/// the level's difficulty and it shows the goal texts posted during the level. Driven by the words
/// controller; the clip player of its first child has the clip "Default". Main thread only.
class PlaygroundTaskBanner : public BaseBehaviour {
public:
    static constexpr std::string_view DefaultClip = "Default";
    /// Real time from a new level's banner to the top wall's fade-in.
    static constexpr float WallSpriteDelay = 1.1f;

    /// A level of goal-banner mode starts: the look of its difficulty, and the top wall shortly after.
    void OnNewLevel();
    /// A goal text of the level: shown in the current look's text, with the "Default" clip.
    void SetMessage(const std::string& message);

    void Awake() override;

    engine::Handle<SwitchesImage> bannerImage; ///< DEFAULT normal, SKIN hard, HIGHLIGHT super-hard
    engine::Handle<engine::SceneObject> textNormal;
    engine::Handle<engine::SceneObject> textDifficulty;
    engine::Handle<engine::SceneObject> textSuperHard;
    engine::Handle<SwitchImage> bubbleImage;

    /// The text the messages go to; none before the first look was taken.
    engine::Text* CurrentText() const noexcept { return _text.Get(); }

private:
    /// The text object of the look the level's difficulty flags give.
    engine::SceneObject* CurrentLookText() const;

    engine::Handle<engine::Text> _text;
    engine::Handle<engine::Animation> _animation;
};

/// A small particle star for the banner. Nothing in the game plays it.
class TaskBannerStarComponent : public BaseBehaviour {
public:
    /// The particle system's playback time; 0 without one.
    float Time() const;
    /// The particle system has stopped (or there is none).
    bool End() const;
    void Play();
    void Hide();

    engine::Handle<engine::ParticleSystem> _particleSystem;
};

} // namespace game

#pragma once

#include "engine/scene/Object.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/rounds/IRoundEffectTarget.h"

namespace engine {
class Animation;
struct AnimationState;
} // namespace engine

namespace game {

/// CLOUD: a bird in a cloud that covers and uncovers it after every shot while it hangs in a
/// visible row (the post-effect play). Its burst plays the bird's death before it scores and goes
/// back to its pool; falling, it leaves a dissolving copy of a covering cloud behind.
class CloudBubble final : public DynamicBubbleComponent, public IRoundEffectTarget {
public:
    static constexpr const char* CloudName = "cloud"; ///< the child with the cloud's clips
    static constexpr const char* BirdName = "bird";   ///< the child with the bird's clips
    static constexpr const char* CloudStandby = "CloudBubble-Cloud-Standby";
    static constexpr const char* CloudChange = "CloudBubble-Cloud-Change";
    static constexpr const char* SquareStandby = "CloudBubble-Square-Standby";
    static constexpr const char* SquareChange = "CloudBubble-Square-Change";
    static constexpr const char* SquareDie = "CloudBubble-Square-Die";

    void Awake() override;
    void OnInitialized(IBubblePools* pool) override;
    void OnRoundPlayEffect(Session& play, BubbleTable& table) override;
    bool StartFalling(int fallingStreak) override;
    /// Nothing: the cloud scores through PlayBoomAnimation.
    void Explosion(bool falling, bool silent, int score, int turnInRound) override;
    bool ScoresOnLanding() const noexcept override { return false; }
    /// Plays the bird's death, scores at once and, after the death clip, recycles. A silent burst
    /// does the same without the sound, effect and haptic.
    void PlayBoomAnimation(bool silent, int turnInRound) override;

    void PlayBirdFly();
    void CloudIdle();
    void CloudHide(bool animate);
    void CloudShow();
    void PlayBirdChange();
    void PlayBirdDie();
    void BaseBoomAnimation();
    void BaseExplosion();

    bool Covered() const noexcept { return _cloudState; }
    bool Dying() const noexcept { return _isDie; }
    engine::Animation* CloudAnimation() const noexcept { return cloudAnimation.Get(); }
    engine::Animation* BirdAnimation() const noexcept { return birdAnimation.Get(); }

private:
    float Length(const engine::Handle<engine::Animation>& animation, const char* clip) const;

    bool _cloudState = false;
    bool _isDie = false;
    bool _silentBurst = false;
    engine::Handle<engine::Animation> cloudAnimation;
    engine::Handle<engine::Animation> birdAnimation;
};

} // namespace game

#pragma once

#include "engine/physics/TriggerListener2D.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <vector>

namespace engine {
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

namespace game {

class AutomicParticleSystemOwner;
class BubbleComponent;
class Chain;

/// The furnace's lava drop (pooled in the FURNACE skill-effect pool). Each physics step it falls
/// 9.8 units per second, bursts on its chain every bubble its trigger touched, fades once below
/// y 8, and fades out when no bubble lies below it. Its chain stays open until the drop is
/// recycled, which steps the chain to its end: the cascade waits for the drop.
class Magma final : public BaseBehaviour, public engine::ITriggerListener2D {
public:
    static constexpr float FallSpeed = 9.8f;  ///< units per second, constant
    static constexpr float FadeStartY = 8.0f; ///< world y below which the sprite fades
    static constexpr float CastWidth = 0.2f;
    static constexpr float CastHeight = 0.05f;
    static constexpr float CastDistance = 30.0f;
    static constexpr float FadeOutSeconds = 0.5f; ///< game time
    static constexpr float SplashSeconds = 0.7f;  ///< real time a lava splash shows
    static constexpr const char* TargetTag = "BubbleComponent";
    static constexpr const char* RaycastLog = "Raycast target: ";
    static constexpr const char* FadeOutLog = "StartFadeOut";

    std::vector<engine::Handle<engine::ParticleSystem>> Effects; ///< set by the template

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Initialize(BubbleComponent* bubble, Chain* chain);
    void Recycle();
    /// Steps a chain still open to its end (the committed bubbles run their follow events).
    void NotifySemaphore();
    bool CheckFall();
    bool CheckCollision();
    /// Whether a bubble lies straight below the drop.
    bool CheckTarget();
    /// Fades the particles out over 0.5 s, then recycles the drop; started once per drop.
    void FadeOut();

    bool Recycled() const noexcept { return _recycleFlag; }
    float FadeProgress() const noexcept { return _fadeProgress; }
    bool Fading() const noexcept { return _fading; }
    /// The chain, while it is still the strand the drop was given (a reset chain is forgotten).
    Chain* CurrentChain() const noexcept;

private:
    engine::Handle<BubbleComponent> _parentBubble;
    engine::Handle<engine::Rigidbody2D> _rigidbody;
    engine::Handle<engine::SpriteRenderer> _spriteRenderer;
    bool _recycleFlag = true;
    float _fadeProgress = 0;
    bool _fading = false;
    std::vector<engine::Handle<BubbleComponent>> _collidedBubble;
    std::vector<engine::Handle<AutomicParticleSystemOwner>> _explosionEffect;
    Chain* _chain = nullptr;
    int _chainSerial = 0;
};

} // namespace game

#pragma once

// The special kinds that differ from a plain bubble in how they burst: held on screen until a
// skill runs, held in the cell until they have jumped, two hits, or only their burst end.
// What each then does to the field is its colour's follow operator.

#include "engine/scene/Object.h"
#include "game/field/board/HitAngle.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/bubbles/IShooterAimTarget.h"
#include "game/field/rounds/IRoundHitter.h"

#include <string>
#include <string_view>

namespace engine {
class Animator;
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace game {

/// THREE_SHOOTS: a held skill. Its burst keeps it on screen, enlarged above the field, until its
/// follow operator fires the skill and calls Trigger.
class ThreeShootBubble final : public DynamicBubbleComponent {
public:
    static constexpr float HeldScale = 1.5f;
    static constexpr float GrowSeconds = 0.2f;

    /// Sets the sorting layer of every renderer on the node and below it.
    static void ForceLayerToSingle(engine::SceneObject* node, std::string_view layer);

    void OnInitialized(IBubblePools* pool) override;
    FollowEvent Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) override;
    /// DESTROYED, then held: it neither scores nor goes back to its pool here.
    void PlayBoomAnimation(bool silent, int turnInRound) override;
    void PreparedForBoom();
    /// Scores and recycles the held bubble (its operator calls it when the skill has run).
    void Trigger();
};

/// JUMPBOMB: with a jump direction (set while the player aims next to it) its burst keeps it in its
/// cell, PREPARED_BOOM, for its follow operator to jump it; without one it bursts in place.
class JumpBombBubble final : public DynamicBubbleComponent, public IShooterAimTarget {
public:
    static constexpr const char* ArrowName = "arrow";
    static constexpr const char* TrailName = "trail";

    HitAngle JumpAngle{}; ///< 0: no jump direction

    void Awake() override;
    void OnInitialized(IBubblePools* pool) override;
    /// The aim would land on `seat`, next to the bomb: the bomb points away from the seat.
    void OnShooterAim(int seat) override;
    void OnShooterAimCanceled() override;
    FollowEvent Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) override;
    /// The end of the jumps: bursts the bomb when it is still alive and a level play exists.
    void BoomJumpBomb();

private:
    engine::Handle<engine::SceneObject> arrowObject;
    engine::Handle<engine::SceneObject> trailObject;
};

/// TIMEBOMB: the first hit arms it; the next hit, or the next shot's RoundReady stage while it
/// hangs in a visible row, sets it off.
class TimeBombBubble final : public DynamicBubbleComponent, public IRoundHitter {
public:
    static constexpr const char* FireName = "fire";

    bool IsActive() const noexcept { return _isActive; }

    void Awake() override;
    void OnInitialized(IBubblePools* pool) override;
    FollowEvent Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) override;
    void Explosion(bool falling, bool silent, int score, int turnInRound) override;
    void OnRoundHit(LoopTransaction& transaction, BubbleTable& table) override;

private:
    engine::Handle<engine::SceneObject> fireTarget;
    engine::Handle<engine::Animator> animator;
    bool _isActive = false;
};

/// SOIL_BLOCK: the first hit only cracks it (its attachments are not asked); the second bursts it.
class SoilBlockBubble final : public DynamicBubbleComponent {
public:
    static constexpr const char* BrokenName = "SoilBlock";
    static constexpr const char* BoomEffectName = "boom_effect_1";

    int HitCount() const noexcept { return _hitCount; }

    void Awake() override;
    void OnInitialized(IBubblePools* pool) override;
    FollowEvent Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) override;

private:
    engine::Handle<engine::SpriteRenderer> _mRenderer;
    std::string _normalSoilBlock;
    std::string _soilBlockBroken;
    engine::Handle<engine::SceneObject> _boomEffect1;
    int _hitCount = 0;
};

/// SILO: shakes the phone three times; its burst end scores and shows its own effect.
class SiloBubble final : public DynamicBubbleComponent {
public:
    void Explosion(bool falling, bool silent, int score, int turnInRound) override;
};

/// RIPPLE: shakes the phone three times, then the plain burst end.
class RippleComponent final : public DynamicBubbleComponent {
public:
    void Explosion(bool falling, bool silent, int score, int turnInRound) override;
};

/// LIGHTING_CHAIN: a silent burst end does nothing at all, not even the score.
class LightChainBubble final : public DynamicBubbleComponent {
public:
    void Explosion(bool falling, bool silent, int score, int turnInRound) override;
};

} // namespace game

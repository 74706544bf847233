#pragma once

#include "engine/scene/Object.h"
#include "game/effects/pools/AttachExploseComponent.h"
#include "game/field/rounds/RoundDispatcher.h"
#include "game/foundation/common/EventBus.h"

#include <memory>

namespace engine {
class SkeletonAnimation;
class SpriteRenderer;
} // namespace engine

namespace game {

/// What a splash left on the board for some turns offers to those that count turns for it.
class IDelayedDestroyEffect {
public:
    virtual ~IDelayedDestroyEffect() = default;
    virtual int LiveTurns() const = 0;
    virtual void SetLiveTurns(int turns) = 0;
    /// One turn has passed: the last one destroys it.
    virtual void ProcessTurn() = 0;
    virtual void DestroyThis() = 0;
};

/// The mud splash left where mud went away (from the MUD attachment-effect pool). It shows
/// ("chuxian"), lives a number of PostEffect stages (dispatcher "MudEffect") and then disappears
/// ("xiaoshi") back to its pool; a new level destroys it at once. Its particles stopping does not
/// send it back: only DestroyThis does.
class MudEffect : public AttachExploseComponent, public IDelayedDestroyEffect {
public:
    static constexpr const char* DispatcherName = "MudEffect";
    static constexpr const char* ShowAnimation = "chuxian";
    static constexpr const char* HideAnimation = "xiaoshi";

    MudEffect();
    ~MudEffect() override;

    void Awake() override;
    void Initialize(int lives);
    int LiveTurns() const override { return liveTurns; }
    void SetLiveTurns(int turns) override { liveTurns = turns; }
    SemaphorePtr OnPostEffect(RoundLifecycle lifecycle);
    void ProcessTurn() override;
    void ForceDestroy(bool switchSkin);
    void DestroyThis() override;
    void OnDestroyed(engine::SkeletonAnimation* animation);
    /// The base hands the splash back when its particles stop; the splash waits for DestroyThis.
    void RecycleSceneObject() override {}

    /// Counting turns (between Initialize and DestroyThis).
    bool Living() const noexcept { return _living; }

private:
    void Unregister();

    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::SkeletonAnimation> skeleton;
    int liveTurns = 0;
    bool _living = false;
    bool _registered = false;
    std::unique_ptr<RoundDispatcher> _dispatcher;
    ScopedEventConnection _newLevel;
};

} // namespace game

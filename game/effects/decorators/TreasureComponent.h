#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/field/bubbles/IBubbleDecorator.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <functional>

namespace engine {
class SpriteRenderer;
}

namespace game {

class ObjectPoolManager;

/// The gem of a gem-collection level: carried by a plain bubble, it keeps the bubble from falling
/// and flies to the goal when the bubble goes.
class TreasureComponent : public BaseBehaviour, public IBubbleDecorator {
public:
    /// None for treasure 0; otherwise a treasure from the pool set up for the kind.
    static TreasureComponent* Create(ObjectPoolManager* pool, int treasure);

    void SetTreasure(int treasure);
    void EnableUILayer();
    void DisableUILayer();
    /// Posts the gem as collected and gives the object back (released without a play screen).
    void RecycleSilent();

    engine::SceneObject* GetSceneObject() const override { return gameObject(); }
    BubbleDecorator Point() const override { return BubbleDecorator::Treasure; }
    bool DecoratedFalling() const override { return false; }
    bool FallingDestroy() const override { return true; }
    void Move(engine::Vector3 position) override;
    /// The gem flight to the goal; `animate` is not consulted.
    void Recycle(bool animate) override;

    engine::SpriteRenderer* SpriteRenderer();
    engine::Handle<engine::SpriteRenderer> bgSprite;

    static constexpr const char* UILayer = "UI";
    static constexpr const char* DefaultLayer = "Default";

private:
    void BackToPool();

    engine::Handle<engine::SpriteRenderer> _spriteRenderer;
    bool _silentDone = false;
};

} // namespace game

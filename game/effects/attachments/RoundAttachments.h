#pragma once

#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/ParticleSystem.h"
#include "game/effects/attachments/AttachmentHandle.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/field/rounds/RoundDispatcher.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/signals/Semaphore.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

class BubbleTable;

// The attachments that change the board on their own between shots. Each holds a round
// dispatcher (or, the tree hole, a bus listener) only while it is bound to a bubble.

/// A shell that is closed or open; only a closed shell stops an explosion. It toggles at every
/// PostEffect while bound (dispatcher "MetalAttachment").
class MetalAttachment : public AttachmentHandle {
public:
    static constexpr const char* DispatcherName = "MetalAttachment";
    static constexpr const char* ClosedName = "guan";
    static constexpr const char* OpenName = "kai";

    explicit MetalAttachment(engine::SceneObject* sceneObject);
    ~MetalAttachment() override;

    /// Shows the shell of the bubble's MetalState flag and joins PostEffect.
    void OnAttachToBubble() override;
    void OnDetachFromBubble() override;
    /// Closed opens, open closes, while bound to an existing bubble.
    SemaphorePtr Dispatch(RoundLifecycle stage);
    bool IsClosed() const noexcept { return _interrupted; }

    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return _interrupted; }
    BubbleAttachment Type() const override { return BubbleAttachment::METAL; }

protected:
    bool _interrupted = false; ///< closed

private:
    void Show(bool closed);

    engine::Handle<engine::SceneObject> _guan;
    engine::Handle<engine::SceneObject> _kai;
    engine::Handle<engine::CircleCollider2D> _collider2D;
    std::unique_ptr<RoundDispatcher> _dispatcher;
};

/// A nest recolours its bubble at every EndRound, alternating between the most frequent colour
/// of the cells within two steps and a random one of them (dispatcher "NestAttachment"). A handle
/// from the pool keeps its alternation while the play lasts; a new play starts with the most
/// frequent colour.
class NestAttachment : public AttachmentHandle {
public:
    static constexpr const char* DispatcherName = "NestAttachment";
    static constexpr float RecolourSeconds = 0.2f; ///< real time from the effect to the new colour
    static constexpr float EffectSeconds = 0.6f;   ///< real time the effect stays after that

    explicit NestAttachment(engine::SceneObject* sceneObject);
    ~NestAttachment() override;

    /// Takes the cells within two steps of its bubble and joins EndRound.
    void OnAttachToBubble() override;
    void OnDetachFromBubble() override;
    SemaphorePtr Dispatch(RoundLifecycle stage);
    /// The sound, the NEST skill effect, the colour 0.2 s later; only on a plain bubble in a play.
    void RefreshColor(BubbleColor colour);

    /// The colours counted over the cells for a bubble of `colour` and `second`, in the order
    /// first counted, each with its count.
    static std::vector<std::pair<BubbleColor, int>> CountColors(const BubbleTable& table, const std::vector<int>& cells,
                                                                BubbleColor colour, BubbleColor second);
    /// The most frequent counted colour, the first counted on a tie; none for no colours.
    static BubbleColor MostFrequent(const std::vector<std::pair<BubbleColor, int>>& counted);

    const std::vector<int>& Neighbours() const noexcept { return _neighbours; }
    bool IsRandom() const noexcept { return _isRandom; }

    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::NEST; }

private:
    std::vector<int> _neighbours;
    bool _isRandom = false; ///< this round's rule; kept across pool trips within a play
    int _playId = -1;       ///< the play (session id) the alternation belongs to
    std::unique_ptr<RoundDispatcher> _dispatcher;
};

/// A vine grows into the bubbles beside it while its bubble lies above the visible band
/// (dispatcher "vine", PostEffect). A root vine's cell anchors the field; removing a vine removes
/// the branch grown from it.
class VineAttachment : public AttachmentHandle {
public:
    static constexpr const char* DispatcherName = "vine";
    static constexpr int Slots = 2;

    explicit VineAttachment(engine::SceneObject* sceneObject);
    ~VineAttachment() override;

    void OnAttachToBubble() override;
    void OnDetachFromBubble() override;
    SemaphorePtr Dispatch(RoundLifecycle stage);
    using AttachmentHandle::OnRecycle;
    /// The branch goes first (RecycleExtras), then the vine back to its pool.
    bool OnRecycle(bool playEffect, bool playAudio, bool falling) override;
    /// Recycles the grown vines with effect and sound and unlinks this one from its tree.
    void RecycleExtras();

    /// The two cells a vine of that bubble grows into, for slot 0 and slot 1 (−1 outside the grid).
    static std::array<int, Slots> GrowthCells(const BubbleComponent& bubble);

    std::weak_ptr<VineAttachment> LastNode;                     ///< the vine it grew from; none for a root
    std::array<std::weak_ptr<VineAttachment>, Slots> NextNodes; ///< the vines grown from it
    int Index = -1;                                             ///< its slot in LastNode's NextNodes
    int BubbleId() const noexcept { return _bubbleId; }
    /// The look of a grown vine: the variant (column mod 2) and the grown flag.
    int Variant() const noexcept { return _variant; }
    bool Grown() const noexcept { return _grown; }

    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::VINE; }

private:
    void SetLook(int variant, bool grown);

    int _bubbleId = -1;
    int _variant = 0;
    bool _grown = false;
    std::unique_ptr<RoundDispatcher> _dispatcher;
};

/// A tree hole gives its plain bubble the colour of the shooter's current bullet (ID_CHANGE_BULLET).
class TreeHoleAttachment : public AttachmentHandle {
public:
    static constexpr const char* ParticleName = "ChangePar";
    static constexpr const char* NotStaticError = "树洞只能作用于静态颜色泡泡！";

    explicit TreeHoleAttachment(engine::SceneObject* sceneObject);
    ~TreeHoleAttachment() override;

    /// Hides the particle; on a plain bubble listens to ID_CHANGE_BULLET, otherwise logs the error.
    void OnAttachToBubble() override;
    void OnDetachFromBubble() override;
    /// The bus handler: a colour 1 to 7 recolours the bubble and plays the particle.
    void ChangeBullet(int colour);
    bool IsListening() const noexcept { return _listening.Connected(); }

    bool IsFallingRecycle() const override { return true; }
    bool IsBoomInterrupted() const override { return false; }
    BubbleAttachment Type() const override { return BubbleAttachment::TREE_HOLE; }

private:
    engine::Handle<StaticBubbleComponent> _bubble;
    engine::Handle<engine::ParticleSystem> _skillParticle;
    ScopedEventConnection _listening;
};

} // namespace game

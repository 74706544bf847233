#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleSkill.h"
#include "game/field/bubbles/BubbleState.h"
#include "game/field/cascade/BoomCase.h"
#include "game/field/cascade/FollowEvent.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/common/BaseBehaviour.h"
#include "game/foundation/common/Delegate.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class BubbleComponent;
class BubbleTable;
class Chain;
class FieldSession;
class IAttachmentHandle;
class IBubbleDecorator;
class IBubblePools;
class IFallingReLocator;
class IHittable;

/// What a bubble does when it bursts: called with the chain it bursts on and the bubble, it answers
/// the follow event for the cascade to run next, or an empty one.
using FollowOperatorDelegate = Delegate<FollowEvent(Chain*, BubbleComponent*)>;

/// A bubble of the field: a behaviour on a pooled scene object that knows its cell, its kind and
/// second colour, the attachment and decorator objects it carries, its cell flags, its life state
/// and what runs when it bursts. The concrete families (StaticBubbleComponent,
/// DynamicBubbleComponent) and the special kinds override the virtual operations.
///
/// Life: Initialize makes it HANG; a burst takes it to BOOM and, once it has scored and gone back
/// to its pool, DESTROYED; a fall takes it to FALLING and then BOOM. Every transition checks the
/// state first: a bubble that is not HANG does not burst, fall or take skills again.
///
/// The field holds bubbles by pointer and does not own them; a bubble leaves the field before its
/// object goes back to its pool. Main thread only.
class BubbleComponent : public BaseBehaviour {
public:
    using AttachmentList = std::vector<std::shared_ptr<IAttachmentHandle>>;
    using DecoratorList = std::vector<IBubbleDecorator*>;

    BubbleComponent();
    ~BubbleComponent() override;

    BubbleAttachment Attachment = BubbleAttachment::None; ///< the union of the attachment objects' kinds
    /// What runs when the bubble bursts; filled at initialisation, consumed by DoFollowEvent.
    std::vector<FollowOperatorDelegate> FollowOperator;
    BubbleDecorator Decorators = BubbleDecorator::None; ///< the cell's bits, plus those of added decorators
    bool TreasureBubble = false;                        ///< the cell record had the Treasure decorator
    BubbleFlags Flags = BubbleFlags::None;              ///< bits 0-6 flags, bits 7-8 the default arrow
    bool RoundFlag = false;                             ///< reserved by a rotation in this round
    BubbleColor ColorType{};
    BubbleColor ComposeColor{}; ///< the second colour of a two-colour bubble, else 0
    BubbleState State = BubbleState::HANG;
    int ID = CellExtension::NoCell; ///< cell id, row × 11 + column

    const AttachmentList& AttachObjects() const noexcept { return attachObjects; }
    /// The decorators still on the bubble, in the order they were added.
    DecoratorList DecoratorObjects() const;
    int Row() const noexcept { return CellExtension::Row(ID); }
    int Column() const noexcept { return CellExtension::Column(ID); }
    /// False for the kinds that never burst: quick sand and the dragon boss and egg.
    bool Explosable() const noexcept;

    // Creation and queries.

    /// Readies a pooled bubble whose cell was set with SetLocation: HANG, the kind, the second
    /// colour (none for a gem bubble), the flags and decorator bits, one attachment object per bit
    /// (ascending), the follow operators of its kind and carried objects, then OnInitialized.
    void Initialize(BubbleColor bubble, BubbleColor composeBubble, BubbleAttachment attachments,
                    BubbleDecorator decorators, BubbleFlags flags);

    bool isCoinBubble() const noexcept;
    /// True when any bit of the set is present.
    bool ContainsAttachment(BubbleAttachment attachment) const noexcept;
    bool ContainsDecorator(BubbleDecorator decorator) const noexcept;
    bool HasFlag(BubbleFlags flags) const noexcept;
    void AddFlag(BubbleFlags flags) noexcept;
    void ClearFlag(BubbleFlags flags) noexcept;
    BubbleFlags GetFlag() const noexcept { return Flags; }

    /// The matching rule of the flood fill: the kind (coins as the plain colour they stand for) or
    /// the second colour equals `value`.
    bool CompareColorValue(BubbleColor value) const noexcept;
    /// Coins to the plain colour they stand for (40→RED, 41→GREEN, 42→BLUE, 43→YELLOW, 44→PINK);
    /// every other value unchanged.
    static BubbleColor CoinTypeConvert(BubbleColor value) noexcept;

    /// Whether the bubble lies in the band of rows the layout shows; false outside a level play.
    bool VisibleInScreen() const;
    /// The id's row ≥ max(ignored rows, row count − LayoutLines), compared as floats.
    static bool Visible(int id, const BubbleTable& table);
    /// The id's row ≥ the table's first visible row.
    static bool InScreen(int id, const BubbleTable& table);

    /// The object is gone or on its way out. A bubble without a scene object (built alone, as the
    /// field's tests do) lives as long as its owner keeps it.
    virtual bool IsDestroyed() const noexcept;
    /// The attachment object of that kind when it takes hits (SNOW, MEMBRANE), else nullptr.
    virtual IHittable* FindHittable(BubbleAttachment kind) const noexcept;
    /// The first attachment that moves its bubble instead of letting it fall (a canary), else nullptr.
    virtual IFallingReLocator* GetFallingReLocator() const noexcept;
    /// Whether the end of its drop adds to the play's score (its Explosion scores).
    virtual bool ScoresOnLanding() const noexcept { return true; }
    /// The first attachment handle of class T, else nullptr.
    template <typename T>
    std::shared_ptr<T> FindAttach() const {
        for (const auto& handle : attachObjects) {
            if (auto typed = std::dynamic_pointer_cast<T>(handle)) {
                return typed;
            }
        }
        return nullptr;
    }

    // Attachments.

    /// Takes a handle of the kind from the play's pools, binds it and registers it; nothing when
    /// the kind is present already, without a play, or when the kind has no pool.
    void AddAttachment(BubbleAttachment kind);
    /// Registers a handle bound to this bubble: puts its object at the bubble and sets its bit.
    /// Nothing for none, a kind already present or a handle bound to another bubble.
    void AddAttachment(std::shared_ptr<IAttachmentHandle> handle);
    /// A fresh pooled handle of the kind, or nullptr when the bubble has it already (or there is
    /// none); the caller binds and registers it.
    std::shared_ptr<IAttachmentHandle> NewAttachmentIfNotContains(BubbleAttachment kind);
    /// Drops a registered handle and clears its bit; nothing unless its kind is set and it is listed.
    void RemoveAttachment(const IAttachmentHandle& handle);
    /// Recycles the attachments in ascending bit order (only those that do not fall with the
    /// bubble when `isDrop`); true, leaving the later ones, as soon as one that stops bursts went
    /// while `allowInterrupted` and not `isDrop`.
    bool RecycleBubbleAttachments(int turn, bool isDrop, bool allowInterrupted, bool silent);
    /// Drops every attachment without effect or sound.
    void ClearAttachments(bool falling);
    /// Moves every attachment object whose kind is not in `excepts`.
    void MoveAttachment(engine::Vector3 position, BubbleAttachment excepts);
    /// A hanging bubble of a kind that bursts gets ICE unless it has it; true when it got it.
    bool FreezingIce();

    // Decorators.

    /// A decorator the bubble owns; its bit is set. Nothing for none.
    void AddDecorator(std::shared_ptr<IBubbleDecorator> decorator);
    /// A decorator that lives on an object of its own (a pooled behaviour): the bubble lists it and
    /// forgets it once that object goes. Nothing for none.
    void AddDecorator(IBubbleDecorator* decorator);
    /// Takes it off and clears its bits; nothing when it is not listed.
    void RemoveDecorator(const IBubbleDecorator& decorator);
    /// The listed decorator of that kind, or nullptr.
    IBubbleDecorator* FindDecorator(BubbleDecorator kind) const;
    int DecoratorCount() const;
    /// Recycles, from the last to the first, every decorator whose Point equals `target` (with
    /// `first`, only the last one).
    void RecycleTargetDecorator(BubbleDecorator target, bool first, bool animate);
    /// Recycles the last decorator of class T.
    template <typename T>
    void RecycleTargetDecorator(bool animate) {
        for (std::size_t i = _decoratorObjects.size(); i-- > 0;) {
            if (dynamic_cast<T*>(_decoratorObjects[i].Get()) != nullptr) {
                RecycleDecoratorAt(i, animate);
                return;
            }
        }
    }
    /// Recycles every decorator in list order; no decorator bits are left.
    void RecycleDecorators(bool animate);
    void MoveDecorators(engine::Vector3 position);

    // Follow operators.

    void AddFollowOperator(FollowOperatorDelegate follow) { FollowOperator.push_back(std::move(follow)); }
    /// Removes the last equal subscription.
    void RemoveFollowOperator(const FollowOperatorDelegate& follow);
    /// Runs every follow operator in order with the chain, combines what they answer and forgets them.
    FollowEvent DoFollowEvent(Chain* chain);

    // Bursting, skills, falling, recycling.

    /// The burst the boom pacing routes a bubble to: nothing unless the bubble hangs, is of a kind
    /// that bursts, the game is playing and a level play exists; else the bubble's Boom.
    virtual FollowEvent BangBubble(Chain* chain, const BoomCase& boomCase);
    /// Marks the bubble burst: decorators recycled, BOOM, passed through by casts, one more hit.
    void PostBoomEvent();
    /// Kills a hanging bubble outright (no follow operator, no hit counted).
    void SkillKill();
    /// A hanging bubble takes a colour skill; true when it did and carries no ICE afterwards.
    virtual bool DoLifeSkill(BubbleSkill skill, int argument);
    /// Scores and recycles a bubble that falls or is destroyed where it hangs.
    void FallingToDestroy(int score);

    // Placement.

    /// Takes the cell and puts the object there in the board's frame.
    void SetLocation(int id);
    /// Changes only the cell id; the field is not touched.
    void SetID(int id) noexcept { ID = id; }
    /// Where the bubble is in the world: its object's position, or the cell's board-frame position
    /// for a bubble without an object.
    virtual engine::Vector3 WorldPosition() const;
    /// The world position of a cell on the moving board, at the bubble's depth.
    engine::Vector3 GetWorldPosition(int row, int column) const;
    /// Position of a cell in the board's own frame.
    static engine::Vector3 GetLocalPosition(int row, int column);
    /// The cell under a point of the board's frame; −1 outside the board's columns or above it.
    static int GetIDByLocationPosition(float x, float y);
    /// The column under x in the row; never 10 on an odd row.
    static int GetColumnByX(float x, int row);

    // The kinds' slots.

    /// The board-inspection text.
    virtual std::string ToString() const;
    /// The plain burst: attachments may stop it; otherwise the bubble leaves the field, its follow
    /// event is taken, it is marked burst and plays its burst end.
    virtual FollowEvent Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase);
    /// Scoring, task counters, sound, haptic and the burst effect.
    virtual void Explosion(bool falling, bool silent, int score, int turnInRound);
    /// Leaves the field and starts dropping; false when it does not fall (not hanging, no play, or
    /// destroyed where it hangs).
    virtual bool StartFalling(int fallingStreak);
    /// The end of the drop.
    virtual void CompletedFalling(int falling);
    virtual void DropTo(engine::Vector3 position);
    virtual bool OnSkill(int skill, int argument);
    /// Moves a hanging bubble in the board's frame.
    virtual void MoveLocal(engine::Vector3 position);
    /// Brings the carried objects along while the bubble is turned around a hurricane or wind.
    virtual void RotateBubble();
    /// Cleans the bubble for reuse; the families then give the object back to its pool.
    virtual void RecycleBubble();
    virtual void OnInitialized(IBubblePools* pool);
    virtual void SetAlpha(float alpha);
    /// The burst's end: the families score, recycle and set DESTROYED.
    virtual void PlayBoomAnimation(bool silent, int turnInRound);

protected:
    /// Runs after attachments of these kinds left the bubble: a mesh cell stops anchoring.
    virtual void OnDetachAttachment(BubbleAttachment kinds);
    /// Gives the cell back through the play, but only while the cell still holds this bubble.
    void LeaveField(FieldSession& session);
    /// Puts the object on the layer that shots and casts pass through.
    void IgnoreRaycast();

private:
    /// A listed decorator: owned by the bubble, or borrowed and gone with its object.
    struct DecoratorEntry {
        std::shared_ptr<IBubbleDecorator> owned;
        IBubbleDecorator* borrowed = nullptr;
        engine::Handle<engine::SceneObject> object; ///< the borrowed one's object, when it has one
        bool tracked = false;
        IBubbleDecorator* Get() const noexcept;
    };

    bool TryRecycleDecoratorsWhenFalling();
    void AddEntry(DecoratorEntry entry);
    void RecycleDecoratorAt(std::size_t index, bool animate);
    /// Drops the handle from the list and its bit, when it is listed; true when it was.
    bool Unregister(const IAttachmentHandle& handle);

    AttachmentList attachObjects;
    std::vector<DecoratorEntry> _decoratorObjects;
};

} // namespace game

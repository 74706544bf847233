/*
 * Implements four attachments that change the field while they are bound to a bubble. The metal
 * shell, nest and vine register a dispatcher with the RoundManager on attach and remove it on
 * detach; the tree hole does the same with a bus connection. The manager gets a raw pointer to a
 * dispatcher the attachment owns, so the detach has to run before the attachment dies. Each
 * Dispatch returns a completed semaphore, even the nest's, whose recolouring comes later from a
 * delay. Handles are reused through pools, so attaching or recycling resets what the last bubble
 * left behind.
 */
#include "game/effects/attachments/RoundAttachments.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/board/HitAngleExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/board/BubbleFlags.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/timers/Handler.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// A null parent gives a null child, so the constructors below can run without a scene object.
engine::SceneObject* Child(engine::SceneObject* object, const char* name) {
    return object != nullptr ? object->FindChild(name) : nullptr;
}

// Tolerates null, so callers can pass the result of an expired handle directly, and leaves an
// object alone that is already in the wanted state.
void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) {
        object->SetActive(active);
    }
}

// Called from constructor initialisers, before the owner is complete. That works because the
// lambda only stores the pointer here. The owner holds the dispatcher as a member, so the captured
// pointer is valid for as long as the dispatcher exists.
template <typename Owner>
std::unique_ptr<RoundDispatcher> MakeDispatcher(const char* name, Owner* owner) {
    return std::make_unique<RoundDispatcher>(name, [owner](RoundLifecycle stage) { return owner->Dispatch(stage); });
}

} // namespace

// Metal shell.

MetalAttachment::MetalAttachment(engine::SceneObject* sceneObject)
    : AttachmentHandle(sceneObject), _dispatcher(MakeDispatcher(DispatcherName, this)) {
    _guan = Child(sceneObject, ClosedName);
    _kai = Child(sceneObject, OpenName);
    if (sceneObject != nullptr) {
        _collider2D = sceneObject->GetComponent<engine::CircleCollider2D>();
    }
}

MetalAttachment::~MetalAttachment() = default;

// Keeps three things in step: the visible child, the collider and _interrupted, which
// IsBoomInterrupted reports. It doesn't touch the bubble's MetalState flag, so a caller that
// changes one must change the other.
void MetalAttachment::Show(bool closed) {
    _interrupted = closed;
    SetActive(_guan.Get(), closed);
    SetActive(_kai.Get(), !closed);
    if (engine::CircleCollider2D* collider = _collider2D.Get(); collider != nullptr) {
        collider->SetEnabled(closed);
    }
}

void MetalAttachment::OnAttachToBubble() {
    const BubbleComponent* bubble = Bubble();
    // The look is taken from the flag and not from the handle's last use, since a reused shell may
    // have been left open or closed. Without a bubble it counts as open.
    Show(bubble != nullptr && bubble->HasFlag(BubbleFlags::MetalState));
    RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
}

void MetalAttachment::OnDetachFromBubble() {
    RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
}

// Toggles by the bubble's flag, not by _interrupted. A shell attached closed is open after the
// first PostEffect, closed after the second, and so on.
SemaphorePtr MetalAttachment::Dispatch(RoundLifecycle /*stage*/) {
    BubbleComponent* bubble = Bubble();
    if (bubble == nullptr || bubble->IsDestroyed()) {
        return CompletedSemaphore::Instance();
    }
    // The flag is what the flood fill reads: a closed shell's bubble is neither matched nor passed.
    if (bubble->HasFlag(BubbleFlags::MetalState)) {
        // Flag and look change together: the flag decides matching, while Show sets what stops an
        // explosion. Changing only one would leave a shell that looks open but still blocks
        // matches.
        bubble->ClearFlag(BubbleFlags::MetalState);
        Show(false);
    } else {
        bubble->AddFlag(BubbleFlags::MetalState);
        Show(true);
    }
    return CompletedSemaphore::Instance();
}

// Nest.

NestAttachment::NestAttachment(engine::SceneObject* sceneObject)
    : AttachmentHandle(sceneObject), _dispatcher(MakeDispatcher(DispatcherName, this)) {}

NestAttachment::~NestAttachment() = default;

void NestAttachment::OnAttachToBubble() {
    // The alternation goes on across pool trips within a play; a new play starts it afresh, so a
    // level played again with the same draws plays the same way.
    if (const int play = GameManager::GameData().SessionId; play != _playId) {
        _playId = play;
        _isRandom = false;
    }
    // Cleared first, or a reused handle would go on counting the cells around its former bubble.
    _neighbours.clear();
    if (const BubbleComponent* bubble = Bubble(); bubble != nullptr) {
        // Only cell ids are stored, once per attach. The bubbles in them are looked up anew at
        // each count, so bursts and recolourings since then are seen.
        for (int id : BubbleExtension::GetTwoTilesNeighbours(bubble->Row(), bubble->Column())) {
            _neighbours.push_back(id);
        }
    }
    RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::EndRound, _dispatcher.get());
}

void NestAttachment::OnDetachFromBubble() {
    RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::EndRound, _dispatcher.get());
}

// A vector instead of a map, because the order of first sight matters: MostFrequent breaks ties by
// it and the random pick indexes into it. For a red nest bubble with blue, green, blue and red
// around it, the result is blue 2, green 1.
std::vector<std::pair<BubbleColor, int>> NestAttachment::CountColors(const BubbleTable& table,
                                                                     const std::vector<int>& cells, BubbleColor colour,
                                                                     BubbleColor second) {
    std::vector<std::pair<BubbleColor, int>> counted;
    auto count = [&](BubbleColor value) {
        // Leaves out both colours the nest's bubble already has, so a recolouring never picks its
        // present one.
        if (value == colour || value == second) {
            return;
        }
        auto it =
            std::find_if(counted.begin(), counted.end(), [value](const auto& entry) { return entry.first == value; });
        if (it == counted.end()) {
            counted.emplace_back(value, 1);
        } else {
            ++it->second;
        }
    };
    for (int id : cells) {
        const BubbleComponent* bubble = table.LiveBubble(id);
        // The test looks at the main colour only; a bubble that fails it contributes neither of
        // its colours.
        if (bubble == nullptr || !BubbleColorExtension::SimpleColorBubble(bubble->ColorType)) {
            continue;
        }
        count(bubble->ColorType);
        // A two-coloured bubble counts once for each colour: a blue and green one adds 1 to blue
        // and 1 to green.
        if (bubble->ComposeColor != BubbleColor{}) {
            count(bubble->ComposeColor);
        }
    }
    return counted;
}

// With blue 2, green 3, yellow 3 the result is green: 3 beats 2, and yellow's 3 doesn't beat
// green's. An empty list leaves the default colour, which Dispatch treats as no colour.
BubbleColor NestAttachment::MostFrequent(const std::vector<std::pair<BubbleColor, int>>& counted) {
    BubbleColor best{};
    int most = 0;
    for (const auto& [colour, count] : counted) {
        if (count > most) { // strictly more: the first counted keeps a tie
            best = colour;
            most = count;
        }
    }
    return best;
}

SemaphorePtr NestAttachment::Dispatch(RoundLifecycle /*stage*/) {
    BubbleComponent* bubble = Bubble();
    const BubbleTable* table = FieldContext::CurrentTable();
    // These checks come before the alternation flips, so a round in which the nest can't act, for
    // instance off screen, doesn't use up a turn.
    if (bubble == nullptr || bubble->IsDestroyed() || table == nullptr || bubble->State != BubbleState::HANG ||
        LoopManager::Instance().PaintIgnored(bubble->ID) || !bubble->VisibleInScreen()) {
        return CompletedSemaphore::Instance();
    }
    const bool random = _isRandom;
    // Flipped before the count, so a round with no colour to take still uses up its turn. After a
    // new play starts, the acting rounds go most frequent, random, most frequent.
    _isRandom = !_isRandom;
    const auto counted = CountColors(*table, _neighbours, bubble->ColorType, bubble->ComposeColor);
    if (counted.empty()) {
        return CompletedSemaphore::Instance();
    }
    // Only the random branch draws from FieldRandom; a most-frequent round leaves the sequence of
    // draws as it was. The list isn't empty here, so there is at least one entry to pick.
    const BubbleColor colour =
        random ? counted[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(counted.size())))].first
               : MostFrequent(counted);
    if (colour != BubbleColor{}) {
        RefreshColor(colour);
    }
    return CompletedSemaphore::Instance();
}

// Starts the sound and effect at once and leaves the rest to two nested delays: the colour changes
// after 0.2 s and the effect object goes back 0.6 s later, 0.8 s from the start. The colour is
// fixed at the call; changes around the nest during the delay don't alter it.
void NestAttachment::RefreshColor(BubbleColor colour) {
    auto* bubble = dynamic_cast<StaticBubbleComponent*>(Bubble());
    ObjectPoolManager* pool = EffectsContext::PoolManager();
    if (bubble == nullptr || pool == nullptr) {
        return;
    }
    PlaySound(SoundId::NestPlayRound);
    engine::Handle<engine::SceneObject> effect(pool->RetrieveAttachSkill(BubbleAttachment::NEST));
    if (engine::SceneObject* object = effect.Get(); object != nullptr) {
        // Placed before it is activated, so a reused effect doesn't appear where it was last used.
        object->SetPosition(bubble->WorldPosition());
        SetActive(object, true);
    }
    // The delay holds handles instead of raw pointers, because the bubble or the effect may be
    // destroyed before it fires.
    engine::Handle<StaticBubbleComponent> held(bubble);
    const int play = GameManager::GameData().SessionId;
    Components::Handler::Delay(RecolourSeconds, [held, colour, effect, play] {
        // A bubble that burst meanwhile keeps what it is now; so does one a new play took from the
        // pool (the delay runs on through a retry or the next level).
        if (StaticBubbleComponent* target = held.Get();
            target != nullptr && target->State == BubbleState::HANG && GameManager::GameData().SessionId == play) {
            // The second colour is read now, not at the call, so a change made during the delay is
            // kept.
            target->SetBubbleColor(colour, target->ComposeColor, true);
        }
        // Outside the check above on purpose: the effect has to go back even when the bubble
        // wasn't recoloured.
        Components::Handler::Delay(EffectSeconds, [effect] {
            engine::SceneObject* object = effect.Get();
            if (object == nullptr) {
                return;
            }
            // The pools are looked up again because they may have gone during the delay; the
            // object is then destroyed instead.
            if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
                pools->RecycleAttachSkill(BubbleAttachment::NEST, object);
            } else {
                engine::Object::Destroy(object);
            }
        });
    });
}

// Vine.

VineAttachment::VineAttachment(engine::SceneObject* sceneObject)
    : AttachmentHandle(sceneObject), _dispatcher(MakeDispatcher(DispatcherName, this)) {}

VineAttachment::~VineAttachment() = default;

void VineAttachment::OnAttachToBubble() {
    if (const BubbleComponent* bubble = Bubble(); bubble != nullptr) {
        // Kept as a copy for RecycleExtras, which needs the cell to release a root's anchor and
        // doesn't ask for the bubble.
        _bubbleId = bubble->ID;
    }
    RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
}

void VineAttachment::OnDetachFromBubble() {
    RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::PostEffect, _dispatcher.get());
}

// Slot 0 is the left cell and slot 1 the right, above the bubble or, with VineGrowBottom, below
// it. The slot number is also the index into NextNodes.
std::array<int, VineAttachment::Slots> VineAttachment::GrowthCells(const BubbleComponent& bubble) {
    const bool bottom = bubble.HasFlag(BubbleFlags::VineGrowBottom);
    const HitAngle first = bottom ? HitAngle::BottomLeft : HitAngle::TopLeft;
    const HitAngle second = bottom ? HitAngle::BottomRight : HitAngle::TopRight;
    return {HitAngleExtension::GetNeighborByHitAngle(bubble.Row(), bubble.Column(), first),
            HitAngleExtension::GetNeighborByHitAngle(bubble.Row(), bubble.Column(), second)};
}

void VineAttachment::SetLook(int variant, bool grown) {
    _variant = variant;
    _grown = grown;
}

// Tries both growth cells and links each new vine to this one. A cell whose bubble already has an
// attachment is skipped, so a vine never replaces another attachment or grows into itself.
SemaphorePtr VineAttachment::Dispatch(RoundLifecycle /*stage*/) {
    BubbleComponent* bubble = Bubble();
    BubbleTable* table = FieldContext::CurrentTable();
    // Only above the visible band: a vine grows where the player cannot see it yet.
    if (!Visible() || bubble == nullptr || bubble->IsDestroyed() || table == nullptr ||
        bubble->State != BubbleState::HANG || bubble->VisibleInScreen()) {
        return CompletedSemaphore::Instance();
    }
    // Needs the handle to be owned by a shared_ptr; otherwise shared_from_this throws. The new
    // vines keep it only as a weak link.
    const auto self = std::static_pointer_cast<VineAttachment>(shared_from_this());
    const std::array<int, Slots> cells = GrowthCells(*bubble);
    for (int slot = Slots - 1; slot >= 0; --slot) {
        BubbleComponent* neighbour = table->LiveBubble(cells[static_cast<std::size_t>(slot)]);
        if (neighbour == nullptr || neighbour->Attachment != BubbleAttachment::None) {
            continue;
        }
        auto vine =
            std::dynamic_pointer_cast<VineAttachment>(neighbour->NewAttachmentIfNotContains(BubbleAttachment::VINE));
        if (vine == nullptr) {
            continue;
        }
        // The direction passes to the neighbour so the branch goes on the same way. It is cleared
        // as well as set, or an old flag on the neighbour could turn the branch round.
        if (bubble->HasFlag(BubbleFlags::VineGrowBottom)) {
            neighbour->AddFlag(BubbleFlags::VineGrowBottom);
        } else {
            neighbour->ClearFlag(BubbleFlags::VineGrowBottom);
        }
        // Checked before any link is made, so a vine that fails to attach returns to the pool
        // without a trace in the tree.
        if (!vine->AttachToBubble(neighbour)) {
            if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
                pool->RecycleAttachment(BubbleAttachment::VINE, vine);
            }
            continue;
        }
        // Linked both ways: a vine grown in slot 1 sits in NextNodes[1] and has Index 1, which
        // lets it find and clear that entry when it goes.
        NextNodes[static_cast<std::size_t>(slot)] = vine;
        vine->Index = slot;
        vine->LastNode = self;
        neighbour->AddAttachment(vine);
        // The variant follows the parity of the column: column 4 gives 0, column 5 gives 1.
        vine->SetLook(CellExtension::Column(neighbour->ID) % 2, true);
        vine->SetVisible(true);
    }
    return CompletedSemaphore::Instance();
}

// Removes the branch from this vine outward, since each grown vine runs this method in its own
// OnRecycle. The links of this vine are reset only at the end, because the steps before need them.
// Without a table or pools, only the links are dropped.
void VineAttachment::RecycleExtras() {
    if (FieldContext::CurrentTable() != nullptr && EffectsContext::PoolManager() != nullptr) {
        // Copied: each grown vine clears its own slot here as it goes.
        const auto grown = NextNodes;
        for (const auto& weak : grown) {
            if (auto next = weak.lock(); next != nullptr && next->IsAttached()) {
                next->Recycle(true, true, -1, false);
            }
        }
        // A vine with a living parent only leaves its slot. One without is treated as a root, and
        // its cell's anchor is removed from the table.
        if (auto last = LastNode.lock(); last != nullptr) {
            if (Index >= 0 && Index < Slots) {
                auto& slot = last->NextNodes[static_cast<std::size_t>(Index)];
                // The slot may hold a newer vine by now, so it is cleared only if it still points
                // to this one.
                if (slot.lock().get() == this) {
                    slot.reset();
                }
            }
        } else if (BubbleTable* table = FieldContext::CurrentTable(); table != nullptr && _bubbleId >= 0) {
            table->RemoveMesh(_bubbleId);
        }
    }
    // Back to the state of an unlinked root, so the handle's next use doesn't inherit a tree.
    for (auto& slot : NextNodes) {
        slot.reset();
    }
    LastNode.reset();
    Index = -1;
    SetLook(0, false);
}

bool VineAttachment::OnRecycle(bool playEffect, bool playAudio, bool falling) {
    RecycleExtras();
    return AttachmentHandle::OnRecycle(playEffect, playAudio, falling);
}

// Tree hole.

TreeHoleAttachment::TreeHoleAttachment(engine::SceneObject* sceneObject) : AttachmentHandle(sceneObject) {
    if (engine::SceneObject* child = Child(sceneObject, ParticleName); child != nullptr) {
        _skillParticle = child->GetComponent<engine::ParticleSystem>();
    }
}

TreeHoleAttachment::~TreeHoleAttachment() = default;

void TreeHoleAttachment::OnAttachToBubble() {
    // Hidden before the bubble is checked, so a particle left on by an earlier use disappears even
    // when the bubble is refused.
    if (engine::ParticleSystem* particle = _skillParticle.Get(); particle != nullptr) {
        SetActive(particle->gameObject(), false);
    }
    auto* bubble = dynamic_cast<StaticBubbleComponent*>(Bubble());
    if (bubble == nullptr) {
        Quenmark::Log::E(NotStaticError);
        return;
    }
    _bubble = bubble;
    // A weak pointer, so the bus neither keeps the attachment alive nor calls one that is gone.
    std::weak_ptr<AttachmentHandle> weak = weak_from_this();
    _listening = EventBus::Instance().Register<int>(
        Events::ID_CHANGE_BULLET, EventCallback<int>::From([weak](int colour) {
            if (auto self = std::static_pointer_cast<TreeHoleAttachment>(weak.lock()); self != nullptr) {
                self->ChangeBullet(colour);
            }
        }));
}

void TreeHoleAttachment::OnDetachFromBubble() {
    // Disconnected before the bubble is let go, so no bullet change arrives without a target.
    _listening.Disconnect();
    _bubble.Reset();
}

void TreeHoleAttachment::ChangeBullet(int colour) {
    StaticBubbleComponent* bubble = _bubble.Get();
    if (!IsAttached() || SceneObject() == nullptr || bubble == nullptr || bubble->IsDestroyed()) {
        return;
    }
    // The argument comes over the bus: only a plain colour is a colour to take.
    if (colour < BubbleColorExtension::RED_VALUE || colour > BubbleColorExtension::GREEN_VALUE) {
        Quenmark::Log::W("[TreeHole]: ignored the bullet colour " + std::to_string(colour));
        return;
    }
    // The second colour is cleared, so a two-coloured bubble becomes a plain one, unlike with the
    // nest, which keeps it. The recolouring comes before the particle checks, so a missing
    // particle costs only the effect.
    bubble->SetBubbleColor(BubbleColorExtension::ToBubble(colour), BubbleColor{}, true);
    engine::ParticleSystem* particle = _skillParticle.Get();
    if (EffectsContext::PoolManager() == nullptr || particle == nullptr) {
        return;
    }
    // Activated first, because attaching left the object inactive.
    SetActive(particle->gameObject(), true);
    particle->Play();
}

} // namespace game

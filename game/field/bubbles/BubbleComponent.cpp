/*
 * Carries one field bubble through its life: set up by Initialize, hanging in a cell, then burst,
 * killed by a skill or dropped, and finally reset by RecycleBubble. State is the gate between
 * these paths, and most entry points return early unless it is HANG. A burst goes from BangBubble
 * to Boom, where an attachment may absorb it; a fall goes from StartFalling to CompletedFalling
 * and FallingToDestroy. Attachments and decorators are each kept as a list of objects plus a bit
 * mask for quick tests, and the two must change together. Recycling can call back into the bubble,
 * so lists are copied or emptied before their objects are recycled.
 */
#include "game/field/bubbles/BubbleComponent.h"

#include "engine/core/Console.h"
#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSession.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/IAttachmentHandle.h"
#include "game/field/bubbles/IBubbleDecorator.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/field/bubbles/IHittable.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/motion/IFallingReLocator.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/levels/CoinLevelManager.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

namespace game {
namespace {

// Without a GameManager the game counts as not playing, so bursts and skill kills do nothing.
bool GamePlaying() {
    GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->Playing();
}

std::string ColorName(BubbleColor color) {
    const BubbleKindInfo* info = BubbleColorExtension::Find(color);
    // A kind without an info entry is shown by its number, so log text is never blank for it.
    return info != nullptr ? std::string(info->name) : std::to_string(BubbleColorExtension::Value(color));
}

const char* StateName(BubbleState state) {
    switch (state) {
    case BubbleState::HANG: return "HANG";
    case BubbleState::FALLING: return "FALLING";
    case BubbleState::PREPARED_BOOM: return "PREPARED_BOOM";
    case BubbleState::BOOM: return "BOOM";
    case BubbleState::DESTROYED: return "DESTROYED";
    }
    // Reached only for a value outside the enumerators above.
    return "?";
}

} // namespace

BubbleComponent::BubbleComponent() = default;
BubbleComponent::~BubbleComponent() = default;

// These three kinds refuse BangBubble and FreezingIce. SkillKill and StartFalling do not ask, so
// they still act on them.
bool BubbleComponent::Explosable() const noexcept {
    return ColorType != BubbleColor::QUICK_SAND && ColorType != BubbleColor::DRAGON_BOSS &&
           ColorType != BubbleColor::DRAGON_EGG;
}

// Creation and queries.

void BubbleComponent::Initialize(BubbleColor bubble, BubbleColor composeBubble, BubbleAttachment attachments,
                                 BubbleDecorator decorators, BubbleFlags flags) {
    IBubblePools* pool = hooks::Call(FieldServices::Get().Pools);
    RoundFlag = false;
    State = BubbleState::HANG;
    ColorType = bubble;
    Flags = flags;
    // The mask is taken as given and no decorator objects are made here, so a bit can be set with
    // no matching entry in _decoratorObjects.
    Decorators = decorators;
    TreasureBubble = (decorators & BubbleDecorator::Treasure) != BubbleDecorator::None;
    attachObjects.clear();
    // A treasure bubble gets no second colour, whatever the caller passed.
    ComposeColor = TreasureBubble ? BubbleColor{} : composeBubble;
    // The mask must be empty before the loop, because AddAttachment ignores a kind whose bit is
    // already set. Attachment therefore ends up holding only the kinds that really attached.
    Attachment = BubbleAttachment::None;
    for (BubbleAttachment kind : BubbleAttachExtension::FlatAttach(attachments)) {
        AddAttachment(kind);
    }
    // Cleared before the hook runs, so operators from an earlier use of this object are gone and
    // those the hook adds remain.
    FollowOperator.clear();
    hooks::Call(FieldServices::Get().AttachFollowOperators, *this);
    OnInitialized(pool);
}

bool BubbleComponent::isCoinBubble() const noexcept {
    const int kind = BubbleColorExtension::Value(ColorType);
    // Both ends are included, so the test relies on the coin values being consecutive from coin 1
    // to coin 5.
    return kind >= BubbleColorExtension::SMALL_GOLDCOIN_1_VALUE && kind <= BubbleColorExtension::SMALL_GOLDCOIN_5_VALUE;
}

// For a mask of several kinds, one shared bit is enough; None gives false. ContainsDecorator and
// HasFlag work the same way.
bool BubbleComponent::ContainsAttachment(BubbleAttachment attachment) const noexcept {
    return (Attachment & attachment) != BubbleAttachment::None;
}

bool BubbleComponent::ContainsDecorator(BubbleDecorator decorator) const noexcept {
    return (Decorators & decorator) != BubbleDecorator::None;
}

bool BubbleComponent::HasFlag(BubbleFlags flags) const noexcept { return (Flags & flags) != BubbleFlags::None; }

void BubbleComponent::AddFlag(BubbleFlags flags) noexcept { Flags |= flags; }

void BubbleComponent::ClearFlag(BubbleFlags flags) noexcept { Flags &= ~flags; }

BubbleColor BubbleComponent::CoinTypeConvert(BubbleColor value) noexcept {
    switch (value) {
    case BubbleColor::SMALL_GOLDCOIN_1: return BubbleColor::RED;
    case BubbleColor::SMALL_GOLDCOIN_2: return BubbleColor::GREEN;
    case BubbleColor::SMALL_GOLDCOIN_3: return BubbleColor::BLUE;
    case BubbleColor::SMALL_GOLDCOIN_4: return BubbleColor::YELLOW;
    case BubbleColor::SMALL_GOLDCOIN_5: return BubbleColor::PINK;
    default: return value;
    }
}

// A coin matches through its converted colour: SMALL_GOLDCOIN_3 matches BLUE. Either of the
// bubble's two colours is enough, and value itself is compared as passed.
bool BubbleComponent::CompareColorValue(BubbleColor value) const noexcept {
    return value == CoinTypeConvert(ColorType) || value == ComposeColor;
}

bool BubbleComponent::VisibleInScreen() const {
    const BubbleTable* table = FieldContext::CurrentTable();
    return table != nullptr && Visible(ID, *table);
}

bool BubbleComponent::Visible(int id, const BubbleTable& table) {
    // The limit stays a float, so a partly shown row is cut off. With 20 rows, 12.5 layout lines
    // and no ignored rows it is 7.5: row 7 is not visible, row 8 is.
    const float first = std::max(static_cast<float>(FieldContext::IgnoredRows()),
                                 static_cast<float>(table.Count()) - BubbleScreen::LayoutLines());
    return static_cast<float>(CellExtension::Row(id)) >= first;
}

// Uses the table's own first visible row, so the answer can differ from Visible, which works from
// the row count and layout lines.
bool BubbleComponent::InScreen(int id, const BubbleTable& table) {
    return CellExtension::Row(id) >= table.FirstVisibleRow();
}

// A missing scene object alone does not count as destroyed; then only the component's own state
// decides.
bool BubbleComponent::IsDestroyed() const noexcept {
    return IsDestroying() || (gameObject() != nullptr && gameObject()->IsDestroying());
}

IHittable* BubbleComponent::FindHittable(BubbleAttachment kind) const noexcept {
    for (const auto& handle : attachObjects) {
        if (handle != nullptr && handle->Type() == kind) {
            // The search ends at the first handle of this kind, and the result is nullptr if that
            // handle is not hittable. The pointer is owned by the handle, so do not keep it past
            // the attachment's removal.
            return dynamic_cast<IHittable*>(handle.get());
        }
    }
    return nullptr;
}

IFallingReLocator* BubbleComponent::GetFallingReLocator() const noexcept {
    for (const auto& handle : attachObjects) {
        if (auto* relocator = dynamic_cast<IFallingReLocator*>(handle.get())) {
            return relocator;
        }
    }
    return nullptr;
}

// Attachments.

void BubbleComponent::AddAttachment(BubbleAttachment kind) {
    if (ContainsAttachment(kind)) {
        return;
    }
    IBubblePools* pool = hooks::Call(FieldServices::Get().Pools);
    if (pool == nullptr) {
        return;
    }
    std::shared_ptr<IAttachmentHandle> handle = pool->RetrieveAttachmentHandle(kind);
    if (handle == nullptr) {
        return;
    }
    // A handle that did not bind is given back, not registered: nothing would ever recycle it.
    if (!handle->AttachToBubble(this)) {
        pool->RecycleAttachmentHandle(kind, std::move(handle));
        return;
    }
    // The overload tests the kind again, so a handle that registered itself while binding is not
    // listed twice.
    AddAttachment(std::move(handle));
}

// Takes only a handle already bound to this bubble, and one per kind. A refused handle is not
// recycled here; that stays with the caller.
void BubbleComponent::AddAttachment(std::shared_ptr<IAttachmentHandle> handle) {
    if (handle == nullptr || ContainsAttachment(handle->Type()) || handle->Bubble() != this) {
        return;
    }
    handle->SetPosition(WorldPosition());
    // The type has to be read before the next line moves the handle away.
    Attachment |= handle->Type();
    attachObjects.push_back(std::move(handle));
}

// Only fetches a handle from the pool. It is neither bound nor registered, so the caller must bind
// it to the bubble and pass it to AddAttachment. nullptr means the kind is present already or no
// pool could supply it.
std::shared_ptr<IAttachmentHandle> BubbleComponent::NewAttachmentIfNotContains(BubbleAttachment kind) {
    if (ContainsAttachment(kind)) {
        return nullptr;
    }
    IBubblePools* pool = hooks::Call(FieldServices::Get().Pools);
    return pool != nullptr ? pool->RetrieveAttachmentHandle(kind) : nullptr;
}

void BubbleComponent::RemoveAttachment(const IAttachmentHandle& handle) {
    // Read first, because Unregister may drop the last reference to the handle and end its life.
    const BubbleAttachment kind = handle.Type();
    if (ContainsAttachment(kind) && Unregister(handle)) {
        OnDetachAttachment(kind);
    }
}

// Finds the entry by address, not by kind, so a different handle of the same kind is left alone.
// Returns false when the handle is not listed, which lets callers run the detach step only once.
bool BubbleComponent::Unregister(const IAttachmentHandle& handle) {
    auto it = std::find_if(attachObjects.begin(), attachObjects.end(),
                           [&handle](const auto& listed) { return listed.get() == &handle; });
    if (it == attachObjects.end()) {
        return false;
    }
    // The mask is updated before the erase, since the handle may not outlive its list entry.
    Attachment &= ~handle.Type();
    attachObjects.erase(it);
    return true;
}

// Accepts a mask of several kinds, but only MESH matters. Mesh cells are seeds of the falling
// test, so one left in the table would go on holding up its neighbours.
void BubbleComponent::OnDetachAttachment(BubbleAttachment kinds) {
    if ((kinds & BubbleAttachment::MESH) == BubbleAttachment::None) {
        return;
    }
    if (BubbleTable* table = FieldContext::CurrentTable(); table != nullptr) {
        table->RemoveMesh(ID);
    }
}

// Returns true only when an attachment absorbed the burst. Handles are recycled by rising kind
// value: for values 4, 1 and 2 the order is 1, 2, 4, and if 2 interrupts, 4 stays attached. A drop
// is never interrupted.
bool BubbleComponent::RecycleBubbleAttachments(int turn, bool isDrop, bool allowInterrupted, bool silent) {
    if (attachObjects.empty()) {
        return false;
    }
    // Working on a copy lets a handle detach itself during the loop, and its shared pointer keeps
    // the handle alive for the Unregister call below.
    AttachmentList sorted = attachObjects;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return BubbleAttachExtension::Value(a->Type()) < BubbleAttachExtension::Value(b->Type());
    });
    for (const auto& handle : sorted) {
        if (isDrop && !handle->IsFallingRecycle()) {
            continue; // it falls with the bubble
        }
        // The kind and the interrupt answer are taken before Recycle, which may change the
        // handle's state.
        const BubbleAttachment kind = handle->Type();
        const bool interrupts = handle->IsBoomInterrupted();
        handle->Recycle(!silent, !silent, turn, isDrop);
        // The handle usually detaches itself (through RemoveAttachment); make sure it is gone.
        if (Unregister(*handle)) {
            OnDetachAttachment(kind);
        }
        if (allowInterrupted && !isDrop && interrupts) {
            return true;
        }
    }
    return false;
}

void BubbleComponent::ClearAttachments(bool falling) {
    const BubbleAttachment old = Attachment;
    // With mask and list emptied first, a handle that calls RemoveAttachment while being recycled
    // finds nothing to remove. The detach step then runs once, at the end, with the old mask.
    Attachment = BubbleAttachment::None;
    AttachmentList handles;
    handles.swap(attachObjects);
    for (const auto& handle : handles) {
        handle->Recycle(false, false, -1, falling);
    }
    OnDetachAttachment(old);
}

void BubbleComponent::MoveAttachment(engine::Vector3 position, BubbleAttachment excepts) {
    // Loops over a copy, so a handle may change the attachment list while it is moved. With
    // excepts set to None no kind is skipped.
    for (const auto& handle : AttachmentList(attachObjects)) {
        if ((handle->Type() & excepts) == BubbleAttachment::None) {
            handle->SetPosition(position);
        }
    }
}

bool BubbleComponent::FreezingIce() {
    if (State != BubbleState::HANG || ContainsAttachment(BubbleAttachment::ICE) || !Explosable() ||
        FieldSession::Current() == nullptr) {
        return false;
    }
    AddAttachment(BubbleAttachment::ICE);
    // Read back from the mask because AddAttachment does not report failure, for example when
    // there is no pool.
    return ContainsAttachment(BubbleAttachment::ICE);
}

// Decorators.

IBubbleDecorator* BubbleComponent::DecoratorEntry::Get() const noexcept {
    if (owned != nullptr) {
        return owned.get();
    }
    return tracked && object.Get() == nullptr ? nullptr : borrowed;
}

void BubbleComponent::AddEntry(DecoratorEntry entry) {
    IBubbleDecorator* decorator = entry.Get();
    if (decorator == nullptr) {
        return;
    }
    Decorators |= decorator->Point();
    _decoratorObjects.push_back(std::move(entry));
}

void BubbleComponent::AddDecorator(std::shared_ptr<IBubbleDecorator> decorator) {
    AddEntry(DecoratorEntry{std::move(decorator), nullptr, {}, false});
}

// The bubble does not own a decorator added this way; it only watches the decorator's scene
// object, if there is one.
void BubbleComponent::AddDecorator(IBubbleDecorator* decorator) {
    if (decorator == nullptr) {
        return;
    }
    engine::SceneObject* object = decorator->GetSceneObject();
    AddEntry(DecoratorEntry{nullptr, decorator, engine::Handle<engine::SceneObject>(object), object != nullptr});
}

// Only forgets the decorator, without recycling it. An unlisted one is ignored.
void BubbleComponent::RemoveDecorator(const IBubbleDecorator& decorator) {
    auto it = std::find_if(_decoratorObjects.begin(), _decoratorObjects.end(),
                           [&decorator](const DecoratorEntry& e) { return e.Get() == &decorator; });
    if (it == _decoratorObjects.end()) {
        return;
    }
    // Must come before the erase, which can destroy an owned decorator and leave the reference
    // dangling.
    Decorators &= ~decorator.Point();
    _decoratorObjects.erase(it);
}

// A snapshot of the live decorators in the order they were added. The raw pointers do not keep
// owned decorators alive.
BubbleComponent::DecoratorList BubbleComponent::DecoratorObjects() const {
    DecoratorList list;
    for (const DecoratorEntry& entry : _decoratorObjects) {
        if (IBubbleDecorator* decorator = entry.Get(); decorator != nullptr) {
            list.push_back(decorator);
        }
    }
    return list;
}

// Looks at the live entries rather than the mask, so it can return nullptr although
// ContainsDecorator is true. The kind must equal Point() exactly; a combined mask does not match
// its parts.
IBubbleDecorator* BubbleComponent::FindDecorator(BubbleDecorator kind) const {
    for (const DecoratorEntry& entry : _decoratorObjects) {
        if (IBubbleDecorator* decorator = entry.Get(); decorator != nullptr && decorator->Point() == kind) {
            return decorator;
        }
    }
    return nullptr;
}

int BubbleComponent::DecoratorCount() const { return static_cast<int>(DecoratorObjects().size()); }

// The index must be valid. The local entry keeps an owned decorator alive until its Recycle has
// returned.
void BubbleComponent::RecycleDecoratorAt(std::size_t index, bool animate) {
    // Taken off first: a decorator's recycle may reach back into the bubble.
    DecoratorEntry entry = std::move(_decoratorObjects[index]);
    _decoratorObjects.erase(_decoratorObjects.begin() + static_cast<std::ptrdiff_t>(index));
    if (IBubbleDecorator* decorator = entry.Get(); decorator != nullptr) {
        Decorators &= ~decorator->Point();
        decorator->Recycle(animate);
    }
}

void BubbleComponent::RecycleTargetDecorator(BubbleDecorator target, bool first, bool animate) {
    // Runs from the newest entry down, so an erase does not shift the entries still to be visited.
    // With entries A, T, B, T and first set, only the T at index 3 is recycled.
    for (std::size_t i = _decoratorObjects.size(); i-- > 0;) {
        if (i >= _decoratorObjects.size()) {
            continue; // a recycle took more than its own entry
        }
        IBubbleDecorator* decorator = _decoratorObjects[i].Get();
        if (decorator != nullptr && decorator->Point() == target) {
            RecycleDecoratorAt(i, animate);
            if (first) {
                return;
            }
        }
    }
}

void BubbleComponent::RecycleDecorators(bool animate) {
    std::vector<DecoratorEntry> taken;
    // Emptying list and mask before the loop means a decorator added during a recycle lands in the
    // new list and is kept.
    taken.swap(_decoratorObjects);
    Decorators = BubbleDecorator::None;
    for (const DecoratorEntry& entry : taken) {
        if (IBubbleDecorator* decorator = entry.Get(); decorator != nullptr) {
            decorator->Recycle(animate);
        }
    }
}

void BubbleComponent::MoveDecorators(engine::Vector3 position) {
    for (IBubbleDecorator* decorator : DecoratorObjects()) {
        decorator->Move(position);
    }
}

// True means the bubble may go on falling, false that it must be destroyed now. Decorators that do
// not fall along are recycled first; one FallingDestroy among them or among those left is enough
// for false.
bool BubbleComponent::TryRecycleDecoratorsWhenFalling() {
    if (_decoratorObjects.empty()) {
        return true;
    }
    bool destroy = false;
    for (std::size_t i = _decoratorObjects.size(); i-- > 0;) {
        if (i >= _decoratorObjects.size()) {
            continue;
        }
        IBubbleDecorator* decorator = _decoratorObjects[i].Get();
        if (decorator == nullptr) {
            // The borrowed decorator behind this entry is gone, so there is nothing to recycle and
            // it has no say in the result.
            _decoratorObjects.erase(_decoratorObjects.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!decorator->DecoratedFalling()) {
            // Has to be asked before the decorator is recycled and its entry dropped.
            destroy = destroy || decorator->FallingDestroy();
            RecycleDecoratorAt(i, false);
        }
    }
    if (_decoratorObjects.empty()) {
        // With nothing left, the decorators just recycled decide: a single one with FallingDestroy
        // gives false here.
        return !destroy;
    }
    const DecoratorList left = DecoratorObjects();
    const bool anyDestroys =
        std::any_of(left.begin(), left.end(), [](const IBubbleDecorator* d) { return d->FallingDestroy(); });
    if (destroy || anyDestroys) {
        // The bubble is about to be destroyed, so even decorators that could have fallen with it
        // are recycled.
        RecycleDecorators(false);
        return false;
    }
    return true;
}

// Follow operators.

void BubbleComponent::RemoveFollowOperator(const FollowOperatorDelegate& follow) {
    // Searching from the back removes the latest of several equal operators and leaves the earlier
    // ones.
    for (auto it = FollowOperator.rbegin(); it != FollowOperator.rend(); ++it) {
        if (*it == follow) {
            // Turns the reverse iterator into a forward one for the same element. For a match at
            // index 2 of 3, it.base() is index 3 and std::next(it).base() is index 2.
            FollowOperator.erase(std::next(it).base());
            return;
        }
    }
}

FollowEvent BubbleComponent::DoFollowEvent(Chain* chain) {
    std::vector<FollowOperatorDelegate> operators;
    // Taking the list first means an operator runs once per subscription, and one added during the
    // calls waits for a later event.
    operators.swap(FollowOperator);
    FollowEvent combined;
    for (const FollowOperatorDelegate& follow : operators) {
        combined += follow(chain, this);
    }
    return combined;
}

// Bursting, skills, falling, recycling.

FollowEvent BubbleComponent::BangBubble(Chain* chain, const BoomCase& boomCase) {
    if (State != BubbleState::HANG || !Explosable() || !GamePlaying()) {
        return {};
    }
    FieldSession* session = FieldSession::Current();
    if (session == nullptr) {
        return {};
    }
    return Boom(*session, chain, boomCase);
}

FollowEvent BubbleComponent::Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) {
    // A deep burst turns interruption off, so it goes through attachments that would absorb an
    // ordinary one.
    if (RecycleBubbleAttachments(boomCase.TurnInRound, false, !boomCase.DeepBoom, false)) {
        return {}; // an attachment took the burst: the bubble hangs on
    }
    // The bubble leaves its cell before the follow operators run, so they see the field without
    // it.
    LeaveField(session);
    FollowEvent follow = DoFollowEvent(chain);
    PostBoomEvent();
    PlayBoomAnimation(boomCase.Silent, boomCase.TurnInRound);
    return follow;
}

void BubbleComponent::PostBoomEvent() {
    RecycleDecorators(true);
    // From here on BangBubble, SkillKill and StartFalling refuse this bubble, so it cannot burst
    // twice.
    State = BubbleState::BOOM;
    IgnoreRaycast();
    LoopManager& loop = LoopManager::Instance();
    loop.SetHitCount(loop.HitCount() + 1);
}

void BubbleComponent::SkillKill() {
    // Kills are scheduled (the big coin's wave) and may reach a bubble that burst, fell or went
    // back to its pool meanwhile: only a bubble that still hangs in the field is killed.
    if (!GamePlaying() || (State != BubbleState::HANG && State != BubbleState::PREPARED_BOOM)) {
        return;
    }
    // Interruption is off and the recycle is silent, so no attachment can save the bubble from a
    // kill. Unlike Boom, this path neither runs the follow operators nor raises the hit count.
    RecycleBubbleAttachments(-1, false, false, true);
    if (FieldSession* session = FieldSession::Current(); session != nullptr) {
        LeaveField(*session);
    }
    RecycleDecorators(true);
    IgnoreRaycast();
    PlayBoomAnimation(false, -1);
}

bool BubbleComponent::DoLifeSkill(BubbleSkill skill, int argument) {
    if (State != BubbleState::HANG) {
        return false;
    }
    // Ice is tested after OnSkill, so the skill also runs on an iced bubble, but the result is
    // then false.
    return OnSkill(static_cast<int>(skill), argument) && !ContainsAttachment(BubbleAttachment::ICE);
}

// Returns true when the caller should go on with the fall. False means either that it did not
// start or that the bubble was already scored and destroyed here.
bool BubbleComponent::StartFalling(int fallingStreak) {
    FieldSession* session = FieldSession::Current();
    if (State != BubbleState::HANG || session == nullptr) {
        return false;
    }
    // As a drop, this spares the handles that fall along with the bubble; FallingToDestroy clears
    // those later.
    RecycleBubbleAttachments(-1, true, false, true);
    State = BubbleState::FALLING;
    LeaveField(*session);
    if (!TryRecycleDecoratorsWhenFalling()) {
        // The streak multiplies the score: a streak of 3 gives three times FallingScore.
        FallingToDestroy(fallingStreak * GameManager::FallingScore);
        return false;
    }
    IgnoreRaycast();
    for (const auto& handle : AttachmentList(attachObjects)) {
        handle->SetParent(nullptr);
    }
    if (engine::SceneObject* node = placementNode(); node != nullptr) {
        node->SetParent(nullptr);
    }
    return true;
}

// The argument is the finished score, passed on unchanged, not a streak to be multiplied.
void BubbleComponent::CompletedFalling(int falling) {
    // A bubble that left the fall (killed or recycled meanwhile) is not scored again.
    if (State == BubbleState::FALLING) {
        FallingToDestroy(falling);
    }
}

void BubbleComponent::FallingToDestroy(int score) {
    ClearAttachments(true);
    State = BubbleState::BOOM;
    IgnoreRaycast();
    SetAlpha(0);
    // Must come before RecycleBubble, which resets ColorType; after that a coin would no longer be
    // counted and the effect would lose its kind. The -2 makes Explosion count the task as Fail.
    Explosion(true, false, score, -2);
    RecycleBubble();
}

// Without a current table the ownership of the cell cannot be checked, and the session is told
// anyway.
void BubbleComponent::LeaveField(FieldSession& session) {
    // A stale id must not empty a cell that now holds another bubble.
    const BubbleTable* table = FieldContext::CurrentTable();
    if (table == nullptr || table->GetBubble(ID) == this) {
        session.ClearBubble(*this);
    }
}

void BubbleComponent::IgnoreRaycast() {
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        if (object->layer() != BubbleScreen::LayerIgnoreRaycast()) {
            object->SetLayer(BubbleScreen::LayerIgnoreRaycast());
        }
    }
}

// Task count, coins and score are booked first, so a silent explosion still counts and leaves out
// only sound, vibration and effect. Without a session nothing is booked or played.
void BubbleComponent::Explosion(bool /*falling*/, bool silent, int score, int turnInRound) {
    FieldSession* session = FieldSession::Current();
    if (session == nullptr) {
        return;
    }
    hooks::Call(FieldServices::Get().AddTaskCount, 1, turnInRound == -2 ? EnumTaskType::Fail : EnumTaskType::Eliminate);
    if (isCoinBubble()) {
        ++CoinLevelManager::Ins().coinCount;
    }
    const engine::Vector3 position = WorldPosition();
    session->IncrementBubbleScore(position, score, ID);
    if (silent) {
        return;
    }
    PlaySound(SoundId::BubbleExplose, static_cast<int>(ColorType), turnInRound);
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
    IBubblePools* pool = hooks::Call(FieldServices::Get().Pools);
    IBubbleExplose* effect = pool != nullptr ? pool->RetrieveBubbleExplose(ColorType, TreasureBubble) : nullptr;
    if (effect != nullptr) {
        if (isCoinBubble()) {
            // Coin effects go through this hook before they start to play.
            hooks::Call(FieldServices::Get().OnCoinExplose, *effect);
        }
        effect->Play(ColorType, position);
    } else if (typeid(*this) == typeid(StaticBubbleComponent)) {
        // A configuration error of the settings asset; the burst goes on without its effect.
        engine::Console::LogError("Explosion is null for static bubble when color = " + ColorName(ColorType));
    }
}

bool BubbleComponent::OnSkill(int /*skill*/, int /*argument*/) { return false; }

// Takes a world position and works in any state. The ID stays as it was, so this moves the picture
// and not the bubble's place in the table.
void BubbleComponent::DropTo(engine::Vector3 position) {
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        object->SetPosition(position);
    }
    MoveAttachment(position, BubbleAttachment::None);
    MoveDecorators(position);
}

void BubbleComponent::MoveLocal(engine::Vector3 position) {
    if (State != BubbleState::HANG) {
        return;
    }
    engine::SceneObject* object = gameObject();
    if (object == nullptr) {
        return;
    }
    object->localPosition = position;
    // Attachments and decorators are placed in world space, so the position is read back after the
    // local one was set.
    const engine::Vector3 world = object->position();
    MoveAttachment(world, BubbleAttachment::None);
    MoveDecorators(world);
}

// Does not turn the bubble itself; it puts attachments and decorators back on its present
// position, leaving FLUTTER_CLOUD where it is.
void BubbleComponent::RotateBubble() {
    const engine::Vector3 world = WorldPosition();
    MoveAttachment(world, BubbleAttachment::FLUTTER_CLOUD);
    MoveDecorators(world);
}

// State is left alone, so a bubble that burst stays BOOM, and late kills are refused, until
// Initialize sets HANG again.
void BubbleComponent::RecycleBubble() {
    RecycleDecorators(false);
    AttachmentList handles;
    handles.swap(attachObjects);
    // Handles are destroyed newest first, from a list already detached from the bubble.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        (*it)->Destroy();
    }
    ColorType = BubbleColor{};
    ComposeColor = BubbleColor{};
    Attachment = BubbleAttachment::None;
    Flags = BubbleFlags::None;
}

void BubbleComponent::OnInitialized(IBubblePools* /*pool*/) {}

void BubbleComponent::SetAlpha(float /*alpha*/) {}

void BubbleComponent::PlayBoomAnimation(bool /*silent*/, int /*turnInRound*/) {}

// Placement.

void BubbleComponent::SetLocation(int id) {
    // Neither the table nor the attachments and decorators are updated here; only the ID and the
    // scene object change.
    ID = id;
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        object->localPosition = GetLocalPosition(Row(), Column());
        object->localRotationZ = 0;
    }
}

engine::Vector3 BubbleComponent::WorldPosition() const {
    if (const engine::SceneObject* object = gameObject(); object != nullptr) {
        return object->position();
    }
    // Without a scene object this is the bare grid position, with no board offset in it.
    return GetLocalPosition(Row(), Column());
}

// Only the board's height is added, the board being two parents above the bubble's object. x stays
// the grid value, and z comes from the bubble itself so that it keeps its depth.
engine::Vector3 BubbleComponent::GetWorldPosition(int row, int column) const {
    engine::Vector3 position = GetLocalPosition(row, column);
    if (const engine::SceneObject* object = gameObject(); object != nullptr) {
        const engine::SceneObject* node = object->parent();
        if (const engine::SceneObject* board = node != nullptr ? node->parent() : nullptr; board != nullptr) {
            position.y += board->position().y;
        }
        position.z = object->position().z;
    }
    return position;
}

// The grid is centred on x = 0. If the playground is 11 bubbles wide, columns 0, 5 and 10 of an
// even row lie at -5, 0 and 5 bubble widths; odd rows shift right by one radius. Row 0 sits half a
// bubble below the top, and y falls as the row grows.
engine::Vector3 BubbleComponent::GetLocalPosition(int row, int column) {
    const float x = static_cast<float>(column) * BubbleScreen::BubbleTargetSize +
                    (CellExtension::OddRow(row) ? BubbleScreen::BubbleRadius : 0.0f) -
                    (BubbleScreen::PlaygroundWidth() - BubbleScreen::BubbleTargetSize) / 2;
    const float y = (BubbleScreen::PhysicHeight() - BubbleScreen::BubbleTargetSize) / 2 -
                    BubbleScreen::BubbleVerticalOffset() * static_cast<float>(row);
    return {x, y, 0.0f};
}

int BubbleComponent::GetIDByLocationPosition(float x, float y) {
    const int row =
        static_cast<int>(std::floor((BubbleScreen::PhysicHeight() * 0.5f - y) / BubbleScreen::BubbleVerticalOffset()));
    const float shift = CellExtension::OddRow(row) ? BubbleScreen::BubbleRadius : 0.0f;
    const int column = static_cast<int>(
        std::floor((x - (shift - BubbleScreen::PlaygroundWidth() * 0.5f)) / BubbleScreen::BubbleTargetSize));
    // Outside the row, the id would alias a cell of the row before or after.
    if (row < 0 || column < 0 || column > CellExtension::LastColumn(row)) {
        return CellExtension::NoCell;
    }
    return CellExtension::RowId(row, column);
}

// The column is not range-checked: a point left of the row gives a negative number, so callers
// must test it.
int BubbleComponent::GetColumnByX(float x, int row) {
    const bool odd = CellExtension::OddRow(row);
    const float left = -BubbleScreen::PlaygroundWidth() / 2 + (odd ? BubbleScreen::BubbleRadius : 0.0f);
    const int column = static_cast<int>(std::floor((x - left) / BubbleScreen::BubbleTargetSize));
    // Odd rows end at column 9, so the gap at their right edge counts as column 9. With size 2,
    // radius 1 and width 22, x = 10.4 gives floor(20.4 / 2) = 10, which becomes 9.
    return odd && column == 10 ? 9 : column;
}

std::string BubbleComponent::ToString() const {
    const std::string rule = "--------------------------------";
    std::string text = rule + "\n";
    text += std::string("State: ") + StateName(State) + "\n";
    text += "ID:" + std::to_string(ID) + "\n";
    text += "Position:[" + std::to_string(Row()) + "," + std::to_string(Column()) + "]\n";
    text += "类型:" + ColorName(ColorType) + "\n";
    text += "第二色: " + ColorName(ComposeColor) + "\n";
    // Read from the decorator mask, which can change after Initialize, and not from
    // TreasureBubble.
    text += std::string("宝藏: ") + (ContainsDecorator(BubbleDecorator::Treasure) ? "True" : "False") + "\n";
    text += "附着物: " + BubbleAttachExtension::FlagNames(Attachment) + "\n";
    text += std::string("力场: ") + (HasFlag(BubbleFlags::Adhesion) ? "True" : "False") + "\n";
    const engine::SceneObject* object = gameObject();
    text += std::string("Parent:") + (object != nullptr && object->parent() != nullptr ? "True" : "False") + "\n";
    text += rule;
    return text;
}

} // namespace game

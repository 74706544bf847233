/*
 * Follows an attachment handle through its states Retrieved, Attached, Detached, Recycled and
 * Destroyed, and checks what each move does to the bubble, the scene object, the pool and the
 * sounds. The usual path takes a bubble from the pool, lets it add an attachment of some kind,
 * then recycles, detaches or destroys the handle. A binding has two sides: the handle knows its
 * bubble, while the bubble lists the handle and sets the kind's bit, so both sides are checked
 * after a change. Recycling needs a running session and a live scene object; without either, the
 * handle ends Destroyed.
 */
#include "game/effects/attachments/AttachmentHandle.h"

#include "game/effects/PlaygroundFixture.h"
#include "game/effects/attachments/AttachmentKinds.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;
using State = AttachmentHandle::State;

struct AttachmentHandleTest : testing::PlaygroundTest {
    std::vector<BubbleAttachment> sounds;

    void SetUp() override {
        PlaygroundTest::SetUp();
        FieldServices::Get().PlaySound = [this](SoundId sound, int kind, int) {
            // The service passes the kind as a plain int, so it is cast back before it is stored.
            // Other sound ids are dropped, so an empty list proves only that no detach sound was
            // played.
            if (sound == SoundId::AttachmentDetach) {
                sounds.push_back(static_cast<BubbleAttachment>(kind));
            }
        };
    }

    StaticBubbleComponent* Bubble(engine::Vector3 at = {}) {
        StaticBubbleComponent* bubble = Pools().RetrieveStaticBubble();
        bubble->gameObject()->SetPosition(at);
        return bubble;
    }
    /// A handle of the kind bound to a new bubble through the bubble's own add.
    std::shared_ptr<AttachmentHandle> Attached(BubbleAttachment kind, engine::Vector3 at = {}) {
        // The bubble is new, so after the add its list holds either one handle or nothing. A kind
        // that yields no handle leaves it empty, and the caller gets null instead of a call to
        // back() on an empty list.
        StaticBubbleComponent* bubble = Bubble(at);
        bubble->AddAttachment(kind);
        return bubble->AttachObjects().empty()
                   ? nullptr
                   : std::dynamic_pointer_cast<AttachmentHandle>(bubble->AttachObjects().back());
    }
};

/// Records the hooks a kind gets, in order.
struct ProbeAttachment : IceAttachment {
    using IceAttachment::IceAttachment;
    using IceAttachment::OnRecycle;
    std::vector<std::string> calls;
    bool answer = true;
    void OnAttachToBubble() override { calls.push_back("attach"); }
    void OnDetachFromBubble() override { calls.push_back("detach"); }
    bool OnRecycle(bool playEffect, bool playAudio, bool falling, int turn) override {
        // A bool becomes 0 or 1 in to_string, so effect off, audio on and falling on in turn 3 is
        // logged as "recycle 011 3".
        calls.push_back("recycle " + std::to_string(playEffect) + std::to_string(playAudio) + std::to_string(falling) +
                        " " + std::to_string(turn));
        // The base version is named outright, so a recycle step of IceAttachment's own is
        // bypassed. With answer set to false the base is not reached either, because && stops
        // early.
        return answer && AttachmentHandle::OnRecycle(playEffect, playAudio, falling, turn);
    }
};

TEST_F(AttachmentHandleTest, EveryKindHasItsHandleClassExceptThreeThatHaveNone) {
    struct Case {
        BubbleAttachment kind;
        bool hasClass;
        bool fallingRecycle;
        bool boomInterrupted;
    };
    // Columns are kind, hasClass, fallingRecycle and boomInterrupted. In rows without a class the
    // last two are not looked at, since the loop moves on first. METAL reads false in the last
    // column because the handle has no bubble here; the answer depends on a flag of the bubble.
    // The last row shows that two kinds joined with | do not count as a kind of their own.
    const Case cases[] = {
        {BubbleAttachment::ICE, true, false, true},
        {BubbleAttachment::MESH, true, true, false},
        {BubbleAttachment::EARTH_DRAGON, false, false, false},
        {BubbleAttachment::SNOW, true, true, false},
        {BubbleAttachment::NEST, true, true, false},
        {BubbleAttachment::BURNING_METEOR, true, false, false},
        {BubbleAttachment::MUD, true, false, false},
        {BubbleAttachment::ICE_BUTTERFLY, false, false, false},
        {BubbleAttachment::TREE_HOLE, true, true, false},
        {BubbleAttachment::CANARY, true, true, false},
        {BubbleAttachment::METAL, true, true, false},
        {BubbleAttachment::FLUTTER_CLOUD, false, false, false},
        {BubbleAttachment::VINE, true, true, false},
        {BubbleAttachment::MEMBRANE, true, true, false},
        {BubbleAttachment::ICE | BubbleAttachment::MESH, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        SceneObject* object = SceneObject::Create("attachment");
        std::shared_ptr<AttachmentHandle> handle = AttachmentHandle::From(c.kind, object);
        // An ASSERT and not an EXPECT, because the checks below dereference the handle.
        ASSERT_EQ(handle != nullptr, c.hasClass);
        if (!c.hasClass) {
            continue;
        }
        EXPECT_EQ(handle->Type(), c.kind);
        EXPECT_EQ(handle->IsFallingRecycle(), c.fallingRecycle);
        EXPECT_EQ(handle->IsBoomInterrupted(), c.boomInterrupted);
        EXPECT_EQ(handle->state(), State::Retrieved);
        EXPECT_TRUE(handle->Visible());
        EXPECT_EQ(handle->SceneObject(), object);
    }
}

TEST_F(AttachmentHandleTest, WalksItsLifeCycleThroughTheHooks) {
    Pools();
    auto handle = std::make_shared<ProbeAttachment>(SceneObject::Create("probe"));
    StaticBubbleComponent* bubble = Bubble();
    // The handle must be bound before it is registered: adding a ready handle to a bubble it is
    // not bound to leaves the bubble's list unchanged.
    ASSERT_TRUE(handle->AttachToBubble(bubble));
    bubble->AddAttachment(handle);
    EXPECT_EQ(handle->state(), State::Attached);
    EXPECT_EQ(handle->Bubble(), bubble);
    EXPECT_TRUE(bubble->ContainsAttachment(BubbleAttachment::ICE));

    // Recycle takes effect, audio, turn, falling, while the hook takes effect, audio, falling,
    // turn. The values differ enough to show a swap: (false, true, 3, true) has to arrive as 011
    // and 3.
    handle->Recycle(false, true, 3, true);
    EXPECT_EQ(handle->state(), State::Recycled);
    EXPECT_EQ(handle->Bubble(), nullptr);
    EXPECT_TRUE(bubble->AttachObjects().empty());
    EXPECT_FALSE(bubble->ContainsAttachment(BubbleAttachment::ICE));
    // The detach hook runs before the recycle hook, so a kind that needs its bubble for cleanup
    // has to do that work in OnDetachFromBubble.
    EXPECT_EQ(handle->calls, (std::vector<std::string>{"attach", "detach", "recycle 011 3"}));

    handle->Recycle(true, true, 0, false); // already recycled: nothing
    EXPECT_EQ(handle->calls.size(), 3u);

    // Initialized makes a recycled handle bindable again.
    handle->Initialized();
    EXPECT_EQ(handle->state(), State::Retrieved);
    // Destroyed is final: the object pointer is cleared, and neither Initialized nor a new bind
    // gets the handle out of that state.
    handle->Destroy();
    EXPECT_EQ(handle->state(), State::Destroyed);
    EXPECT_EQ(handle->SceneObject(), nullptr);
    handle->Initialized();
    EXPECT_EQ(handle->state(), State::Destroyed); // for good
    EXPECT_FALSE(handle->AttachToBubble(bubble));
}

// Ice plays the kind's own sound (snow spaces out a sound of its own).
TEST_F(AttachmentHandleTest, RecycledWithEffectAndSoundItGoesBackToItsPool) {
    ObjectPoolManager& pools = Pools();
    std::shared_ptr<AttachmentHandle> ice = Attached(BubbleAttachment::ICE, {1, 2, 0});
    ASSERT_NE(ice, nullptr);
    // Kept apart from the handle so that the same object can be followed into the pool and out
    // again. Recycling deactivates it and moves it to another parent, but does not destroy it.
    SceneObject* object = ice->SceneObject();
    EXPECT_FLOAT_EQ(object->position().x, 1); // put where the bubble is
    EXPECT_EQ(object->parent(), play);

    ice->Recycle(true, true, 0, false);
    EXPECT_EQ(ice->state(), State::Recycled);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(ice->Visible());
    EXPECT_EQ(object->parent(), pools.CommonPool());
    EXPECT_EQ(sounds, (std::vector<BubbleAttachment>{BubbleAttachment::ICE}));

    // The number at the end of the template name goes with the kind: 1 for ICE here, 2 for MESH
    // and 4096 for VINE in later tests.
    ASSERT_EQ(Made("attach-explosion-1"), 1);
    auto* effect = engine.FindObjectOfType<AttachExploseComponent>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->playActive);
    EXPECT_EQ(effect->attachment, BubbleAttachment::ICE);
    // The effect has to appear at the bubble's place, (1, 2), although the attachment's object has
    // by now moved to the pool.
    EXPECT_FLOAT_EQ(effect->gameObject()->position().x, 1);
    EXPECT_FLOAT_EQ(effect->gameObject()->position().y, 2);

    // Handed out again: shown, under the play layer, ready to bind.
    EXPECT_EQ(pools.RetrieveAttachment(BubbleAttachment::ICE), ice);
    EXPECT_EQ(ice->state(), State::Retrieved);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(object->parent(), play);
}

TEST_F(AttachmentHandleTest, RecyclingSilentlyPlaysNothing) {
    std::shared_ptr<AttachmentHandle> mesh = Attached(BubbleAttachment::MESH);
    mesh->Recycle(false, false, -1, true);
    EXPECT_EQ(mesh->state(), State::Recycled);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(Made("attach-explosion-2"), 0);
}

// A handle that is still Retrieved has no bubble to leave, so Recycle returns without touching it,
// even with effect and sound asked for. It stays active under the play layer and does not go back
// to the pool by this route.
TEST_F(AttachmentHandleTest, RecyclingAHandleThatWasNeverBoundChangesNothing) {
    std::shared_ptr<AttachmentHandle> ice = Pools().RetrieveAttachment(BubbleAttachment::ICE);
    ice->Recycle(true, true, 0, false);
    EXPECT_EQ(ice->state(), State::Retrieved);
    EXPECT_TRUE(ice->SceneObject()->activeSelf());
    EXPECT_EQ(ice->SceneObject()->parent(), play);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AttachmentHandleTest, DestroyingAnAttachedHandleTakesItOffItsBubbleFirst) {
    std::shared_ptr<AttachmentHandle> ice = Attached(BubbleAttachment::ICE);
    // Read before Destroy, because afterwards the handle can no longer lead to its bubble.
    BubbleComponent* bubble = ice->Bubble();
    // A weak handle can still be asked about the object once the attachment has cleared its own
    // pointer. Liveness is checked after an engine step.
    engine::Handle<SceneObject> object(ice->SceneObject());
    ice->Destroy();
    EXPECT_TRUE(bubble->AttachObjects().empty());
    EXPECT_FALSE(bubble->ContainsAttachment(BubbleAttachment::ICE));
    EXPECT_EQ(ice->state(), State::Destroyed);
    EXPECT_EQ(ice->SceneObject(), nullptr);
    engine.Step();
    EXPECT_FALSE(object.IsAlive());
    EXPECT_EQ(ice.use_count(), 1); // the bubble let go of it
}

TEST_F(AttachmentHandleTest, PositionMovesOnlyAnAttachedHandle) {
    std::shared_ptr<AttachmentHandle> mud = Attached(BubbleAttachment::MUD);
    mud->SetPosition({2, 3, 0});
    EXPECT_FLOAT_EQ(mud->SceneObject()->position().x, 2);
    // Detaching alone does not recycle. The object stays with the handle, but later moves are
    // ignored, so x remains 2 after a request for 5.
    mud->DetachFromBubble();
    EXPECT_EQ(mud->state(), State::Detached);
    mud->SetPosition({5, 5, 0});
    EXPECT_FLOAT_EQ(mud->SceneObject()->position().x, 2);
}

TEST_F(AttachmentHandleTest, WithoutASessionRecyclingDestroysTheObject) {
    std::shared_ptr<AttachmentHandle> nest = Attached(BubbleAttachment::NEST);
    engine::Handle<SceneObject> object(nest->SceneObject());
    // With the session ended there is no pool to go back to, so the recycle becomes a destroy and
    // skips the sound although audio is on.
    EndSession();
    nest->Recycle(true, true, 0, false);
    EXPECT_EQ(nest->state(), State::Destroyed);
    EXPECT_TRUE(sounds.empty());
    engine.Step();
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(AttachmentHandleTest, AHandleWhoseObjectWentElsewhereEndsDestroyed) {
    std::shared_ptr<AttachmentHandle> canary = Attached(BubbleAttachment::CANARY);
    BubbleComponent* bubble = canary->Bubble();
    // The scene object is destroyed behind the handle's back, so the handle still counts as
    // attached. Visible() reports a remembered value, which SetVisible leaves alone when there is
    // no object. Recycle still has to take the dead entry off the bubble.
    engine::Object::Destroy(canary->SceneObject());
    canary->SetVisible(false); // nothing to show or hide
    EXPECT_TRUE(canary->Visible());
    canary->Recycle(true, true, 0, false);
    EXPECT_EQ(canary->state(), State::Destroyed);
    EXPECT_TRUE(bubble->AttachObjects().empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AttachmentHandleTest, AFullPoolDestroysTheHandleComingBack) {
    ObjectPoolManager& pools = Pools();
    std::vector<std::shared_ptr<AttachmentHandle>> held;
    // Ten is how many VINE handles the pool keeps. All ten, and the extra one, are out at the same
    // time, so eleven objects have to be made.
    for (int i = 0; i < 10; ++i) {
        held.push_back(Attached(BubbleAttachment::VINE));
    }
    std::shared_ptr<AttachmentHandle> extra = Attached(BubbleAttachment::VINE);
    for (auto& handle : held) {
        handle->Recycle(false, false, -1, false);
        EXPECT_EQ(handle->state(), State::Recycled);
    }
    engine::Handle<SceneObject> object(extra->SceneObject());
    // The pool already holds ten, so the eleventh is refused and destroyed with its object.
    extra->Recycle(false, false, -1, false);
    EXPECT_EQ(extra->state(), State::Destroyed);
    engine.Step();
    EXPECT_FALSE(object.IsAlive());
    // Emptying the pool shows that the refused handle is not in it. The count below stays at 11
    // because these ten calls reuse the stored handles.
    for (int i = 0; i < 10; ++i) {
        EXPECT_NE(pools.RetrieveAttachment(BubbleAttachment::VINE), extra);
    }
    EXPECT_EQ(Made("attach-4096"), 11);
}

TEST_F(AttachmentHandleTest, AHandleGivenBackTwiceIsHeldOnce) {
    ObjectPoolManager& pools = Pools();
    std::shared_ptr<AttachmentHandle> membrane = Attached(BubbleAttachment::MEMBRANE);
    BubbleComponent* bubble = membrane->Bubble();
    // Straight back to the pool, as a hit membrane goes: its state stays.
    bubble->RemoveAttachment(*membrane);
    pools.RecycleAttachment(BubbleAttachment::MEMBRANE, membrane);
    pools.RecycleAttachment(BubbleAttachment::MEMBRANE, membrane);
    EXPECT_EQ(membrane->state(), State::Attached);

    // Retrieving resets what the shortcut left behind: the state goes from Attached to Retrieved
    // and the old bubble is forgotten.
    EXPECT_EQ(pools.RetrieveAttachment(BubbleAttachment::MEMBRANE), membrane);
    EXPECT_EQ(membrane->state(), State::Retrieved);
    EXPECT_EQ(membrane->Bubble(), nullptr);
    // Had the second return been stored, this call would hand out the same handle again and two
    // bubbles could share it.
    EXPECT_NE(pools.RetrieveAttachment(BubbleAttachment::MEMBRANE), membrane);
}

TEST_F(AttachmentHandleTest, BindingAHandleThatIsNotRetrievedOnlyLogs) {
    std::shared_ptr<AttachmentHandle> ice = Attached(BubbleAttachment::ICE);
    BubbleComponent* first = ice->Bubble();
    StaticBubbleComponent* second = Bubble();
    // A refused bind must leave the first binding whole, so the handle still names its first
    // bubble afterwards.
    EXPECT_FALSE(ice->AttachToBubble(second));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "bubble attachment is not attached!"));
    EXPECT_EQ(ice->Bubble(), first);
    second->AddAttachment(ice); // bound elsewhere: not registered
    EXPECT_TRUE(second->AttachObjects().empty());
    EXPECT_FALSE(second->ContainsAttachment(BubbleAttachment::ICE));
}

TEST_F(AttachmentHandleTest, ABubbleCarriesOneHandlePerKind) {
    StaticBubbleComponent* bubble = Bubble();
    bubble->AddAttachment(BubbleAttachment::ICE);
    // The kind's bit is already set, so the second add is ignored and no second object is made.
    // Four adds therefore leave two handles, ICE and SNOW.
    bubble->AddAttachment(BubbleAttachment::ICE);
    bubble->AddAttachment(BubbleAttachment::EARTH_DRAGON); // no handle class: skipped, bit stays clear
    bubble->AddAttachment(BubbleAttachment::SNOW);
    ASSERT_EQ(bubble->AttachObjects().size(), 2u);
    EXPECT_EQ(bubble->Attachment, BubbleAttachment::ICE | BubbleAttachment::SNOW);
    EXPECT_EQ(Made("attach-1"), 1);

    EndSession();
    bubble->AddAttachment(BubbleAttachment::MUD); // no session: nothing
    EXPECT_EQ(bubble->AttachObjects().size(), 2u);
}

TEST_F(AttachmentHandleTest, AMeshLeavingItsBubbleStopsAnchoringItsCell) {
    BubbleTable table;
    // Recycle is given no table, so the one to update has to be the current table before the mesh
    // leaves.
    FieldContext::SetCurrentTable(&table);
    StaticBubbleComponent* bubble = Bubble();
    bubble->SetID(CellExtension::RowId(3, 4));
    bubble->AddAttachment(BubbleAttachment::MESH);
    table.AddBubble(bubble);
    ASSERT_TRUE(table.HasMeshes());
    bubble->AttachObjects().front()->Recycle(true, true, 0, false);
    EXPECT_FALSE(table.HasMeshes());
    // The table is a local variable, so the context must drop its pointer before the test returns.
    table.ClearBubble(bubble->ID);
    FieldContext::Reset();
}

TEST_F(AttachmentHandleTest, AMetalShellStopsExplosionsOnlyWhileClosed) {
    StaticBubbleComponent* closed = Bubble();
    // The flag sits on the bubble, not on the handle. Two METAL handles of the same class answer
    // differently because only one bubble carries MetalState.
    closed->AddFlag(BubbleFlags::MetalState);
    closed->AddAttachment(BubbleAttachment::METAL);
    EXPECT_TRUE(closed->AttachObjects().front()->IsBoomInterrupted());
    StaticBubbleComponent* open = Bubble();
    open->AddAttachment(BubbleAttachment::METAL);
    EXPECT_FALSE(open->AttachObjects().front()->IsBoomInterrupted());
}

TEST_F(AttachmentHandleTest, ParentAndVisibilityFollowTheObject) {
    std::shared_ptr<AttachmentHandle> tree = Attached(BubbleAttachment::TREE_HOLE, {1, 1, 0});
    SceneObject* holder = SceneObject::Create("holder");
    holder->localPosition = {5, 0, 0};
    // The holder stands at x = 5 and the tree at x = 1. To stay there, the tree's local x has to
    // become 1 - 5 = -4.
    tree->SetParent(holder);
    EXPECT_EQ(tree->SceneObject()->parent(), holder);
    EXPECT_FLOAT_EQ(tree->SceneObject()->position().x, 1); // keeps its world position
    tree->SetVisible(false);
    EXPECT_FALSE(tree->SceneObject()->activeSelf());
    tree->Destroy();
    // Ignored after Destroy, so the false set earlier is still what Visible() returns.
    tree->SetVisible(true);
    EXPECT_FALSE(tree->Visible());
}

} // namespace
} // namespace game

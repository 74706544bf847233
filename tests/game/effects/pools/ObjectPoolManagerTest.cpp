/*
 * Checks how the pool manager makes, lends and takes back the objects of a level, such as bubbles,
 * explosions, skills and score labels. A test adjusts the settings if it needs to, gets the
 * manager from Pools(), calls a Retrieve method, gives the object back through the matching
 * Recycle method, and looks at identity, parent, active state and counts. Made and TotalMade tell
 * a reused object from a new one. Destruction takes effect at a later step, so the tests step the
 * engine before they ask a handle whether its object is alive.
 */
#include "game/effects/pools/ObjectPoolManager.h"

#include "game/effects/PlaygroundFixture.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/CellExtension.h"
#include "game/play/session/ISessionPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::SceneObject;
using testing::PlaygroundTest;

using ObjectPoolManagerTest = PlaygroundTest;

// Lets component pools and plain object pools share one test table; a null component stays null,
// so the table's ASSERT_NE reports it instead of a crash.
template <typename C>
SceneObject* ObjectOf(C* component) {
    return component != nullptr ? component->gameObject() : nullptr;
}

// Runs f and gives back what() of the std::exception it raises; anything else thrown passes
// through. The tests compare the full text, so a changed message breaks them.
template <typename F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(ObjectPoolManagerTest, MakesItsHoldingParentsAndNothingAhead) {
    ObjectPoolManager& pools = Pools();
    for (const char* name : {"MapPool", "ParticlePool", "DynamicBubblePool", "BubblePool", "SelectionPool"}) {
        SCOPED_TRACE(name);
        SceneObject* child = pools.gameObject()->FindChild(name);
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->children().empty());
    }
    EXPECT_EQ(pools.playLayer(), play);
    // Pools fill on demand: building the manager runs no template.
    EXPECT_EQ(TotalMade(), 0);
}

TEST_F(ObjectPoolManagerTest, KeyZeroGivesNoneAndMakesNothing) {
    ObjectPoolManager& pools = Pools();
    // Value-initialised, so its underlying value is 0, the key that stands for no kind.
    const BubbleColor none{};
    EXPECT_EQ(pools.RetrieveBubbleExplose(none, false), nullptr);
    EXPECT_EQ(pools.RetrieveBubbleExplose(none, true), nullptr); // not the treasure pool either
    EXPECT_EQ(pools.RetrieveBubbleSkill(none), nullptr);
    EXPECT_EQ(pools.RetrieveBubbleKilled(none), nullptr);
    EXPECT_EQ(pools.RetrieveBubbleEffect(none), nullptr);
    EXPECT_EQ(pools.RetrieveAttachment(BubbleAttachment::None), nullptr);
    EXPECT_EQ(pools.RetrieveAttachmentExplose(BubbleAttachment::None), nullptr);
    EXPECT_EQ(pools.RetrieveAttachSkill(BubbleAttachment::None), nullptr);
    EXPECT_EQ(pools.RetrieveDecorator(BubbleDecorator::None), nullptr);
    EXPECT_EQ(pools.RetrieveDecoratorActive(BubbleDecorator::None), nullptr);
    EXPECT_EQ(pools.RetrieveEliminate(ExplosionEffect::None), nullptr);
    // A key of zero must be turned away before a template runs, not after an object was made.
    EXPECT_EQ(TotalMade(), 0);
}

// Each pool holds what comes back up to its cap; what does not fit leaves the scene, and what is
// held is handed out again before anything new is made.
TEST_F(ObjectPoolManagerTest, PoolsHoldUpToTheirCap) {
    ObjectPoolManager& pools = Pools();
    struct Case {
        const char* name;
        // Counts are kept per template name and run on through the whole test, so the cases need
        // different names for their own totals to hold.
        const char* madeName;
        int cap;
        // take and give wrap pools of different component types as plain scene objects, so that
        // one loop serves them all.
        std::function<SceneObject*()> take;
        std::function<void(SceneObject*)> give;
    };
    const std::vector<Case> cases{
        {"red explosion", "explosion-RED", 15,
         [&] { return ObjectOf(pools.RetrieveBubbleExplose(BubbleColor::RED, false)); },
         [&](SceneObject* o) {
             pools.RecycleBubbleExplosion(BubbleColor::RED, o->GetComponent<BubbleExploseComponent>());
         }},
        {"yellow explosion", "explosion-YELLOW", 4,
         [&] { return ObjectOf(pools.RetrieveBubbleExplose(BubbleColor::YELLOW, false)); },
         [&](SceneObject* o) {
             pools.RecycleBubbleExplosion(BubbleColor::YELLOW, o->GetComponent<BubbleExploseComponent>());
         }},
        {"treasure explosion", "explosion-TREASURE", 4,
         [&] { return ObjectOf(pools.RetrieveBubbleExplose(BubbleColor::RED, true)); },
         [&](SceneObject* o) {
             // Given back as RED, yet it must land in the treasure pool: the effect's own poolKey
             // decides, not the colour passed in.
             pools.RecycleBubbleExplosion(BubbleColor::RED, o->GetComponent<BubbleExploseComponent>());
         }},
        {"default explosion", "explosion-default", 4,
         [&] { return ObjectOf(pools.RetrieveBubbleExplose(BubbleColor::PINK, false)); },
         [&](SceneObject* o) {
             // PINK is served by the default explosion here, whose count therefore goes up instead
             // of one named after the colour.
             pools.RecycleBubbleExplosion(BubbleColor::PINK, o->GetComponent<BubbleExploseComponent>());
         }},
        {"attachment explosion", "attach-explosion-1", 6,
         [&] { return ObjectOf(pools.RetrieveAttachmentExplose(BubbleAttachment::ICE)); },
         [&](SceneObject* o) {
             pools.RecycleAttachmentExplose(BubbleAttachment::ICE, o->GetComponent<AttachExploseComponent>());
         }},
        {"attachment skill", "attach-skill-8", 6, [&] { return pools.RetrieveAttachSkill(BubbleAttachment::SNOW); },
         [&](SceneObject* o) { pools.RecycleAttachSkill(BubbleAttachment::SNOW, o); }},
        {"bubble skill", "skill-BLUE", 5, [&] { return pools.RetrieveBubbleSkill(BubbleColor::BLUE); },
         [&](SceneObject* o) { pools.RecycleBubbleSkill(BubbleColor::BLUE, o); }},
        {"bubble killed", "killed-BLUE", 3, [&] { return pools.RetrieveBubbleKilled(BubbleColor::BLUE); },
         [&](SceneObject* o) { pools.RecycleBubbleKilled(BubbleColor::BLUE, o); }},
        {"bubble effect", "effect-BLUE", 10, [&] { return pools.RetrieveBubbleEffect(BubbleColor::BLUE); },
         [&](SceneObject* o) { pools.RecycleBubbleEffect(BubbleColor::BLUE, o); }},
        {"decorator skill", "decorator-fire-skill", 5,
         [&] { return pools.RetrieveDecoratorSkill(BubbleDecorator::FirePower); },
         [&](SceneObject* o) { pools.RecycleDecoratorSkill(BubbleDecorator::FirePower, o); }},
        {"elimination", "eliminate-nectar", 5,
         [&] { return ObjectOf(pools.RetrieveEliminate(ExplosionEffect::Nectar)); },
         [&](SceneObject* o) {
             pools.RecycleEliminate(ExplosionEffect::Nectar, o->GetComponent<EliminateExplosion>());
         }},
        {"falling trail", "trail", 6, [&] { return pools.RetrieveFallingTrail(); },
         [&](SceneObject* o) { pools.RecycleFallingTrail(o); }},
        {"treasure", "treasure", 10, [&] { return ObjectOf(pools.RetrieveTreasure()); },
         [&](SceneObject* o) { pools.RecycleTreasure(o->GetComponent<TreasureComponent>()); }},
        {"revive", "revive", 1, [&] { return ObjectOf(pools.RetrieveBattleRevive()); },
         [&](SceneObject* o) { pools.RecycleBattleRevive(o->GetComponent<BattleReviveComponent>()); }},
        {"bought-booster flight", "buy-prop-fly", 0, [&] { return ObjectOf(pools.RetrieveBuyPropFlay()); },
         [&](SceneObject* o) { pools.RecycleBuyPropFly(o->GetComponent<BuyPropFlyComponent>()); }},
        {"selection", "selection", 20, [&] { return pools.RetrieveSelection(); },
         [&](SceneObject* o) { pools.RecycleSelection(o); }},
        {"lava splash", "furnace-explosion-red", 20, [&] { return ObjectOf(pools.RetrieveMagmeExplosion(1)); },
         [&](SceneObject* o) { pools.RecycleMagmeExplosion(o->GetComponent<AutomicParticleSystemOwner>()); }},
        {"plain bubble", "bubble", 66, [&] { return ObjectOf(pools.RetrieveStaticBubble()); },
         [&](SceneObject* o) { pools.RecycleStaticBubble(o->GetComponent<StaticBubbleComponent>()); }},
        {"special bubble", "bubble-THREE_SHOOTS", 10,
         [&] { return ObjectOf(pools.RetrieveBubble(BubbleColor::THREE_SHOOTS)); },
         [&](SceneObject* o) {
             pools.GetDynamicRecycler(BubbleColor::THREE_SHOOTS).Recycle(o->GetComponent<DynamicBubbleComponent>());
         }},
        {"score label", "score", 20, [&] { return ObjectOf(pools.RetrieveScores()); },
         [&](SceneObject* o) { pools.RecycleScore(o->GetComponent<ScoreUI>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Handle<SceneObject>> taken;
        // The <= takes one object more than fits. For the red explosion with cap 15 that is 16
        // taken and 16 made; 15 are kept, one leaves, and the next 15 takes make none. With cap 0
        // a single flight is taken and nothing is kept.
        for (int i = 0; i <= c.cap; ++i) {
            SceneObject* object = c.take();
            ASSERT_NE(object, nullptr);
            taken.emplace_back(object);
        }
        EXPECT_EQ(Made(c.madeName), c.cap + 1);
        for (auto& object : taken) {
            c.give(object.Get());
        }
        // Lets the destruction of the surplus object take effect; before this step it could still
        // count as alive.
        engine.Step();
        std::set<SceneObject*> held;
        for (auto& object : taken) {
            if (object.IsAlive()) {
                // What waits in a pool must be inactive, or it would go on showing and running.
                EXPECT_FALSE(object->activeSelf());
                held.insert(object.Get());
            }
        }
        EXPECT_EQ(static_cast<int>(held.size()), c.cap);
        for (int i = 0; i < c.cap; ++i) {
            EXPECT_EQ(held.count(c.take()), 1u);
        }
        EXPECT_EQ(Made(c.madeName), c.cap + 1); // nothing new while objects were held
    }
}

TEST_F(ObjectPoolManagerTest, AnObjectGivenBackTwiceIsHeldOnce) {
    ObjectPoolManager& pools = Pools();
    struct Case {
        const char* name;
        std::function<SceneObject*()> take;
        std::function<void(SceneObject*)> give;
    };
    const std::vector<Case> cases{
        {"collected effect", [&] { return ObjectOf(pools.RetrieveFallingCollected()); },
         [&](SceneObject* o) { pools.RecycleFallingCollected(o->GetComponent<CollectComponent>()); }},
        {"selection", [&] { return pools.RetrieveSelection(); }, [&](SceneObject* o) { pools.RecycleSelection(o); }},
        {"plain bubble", [&] { return ObjectOf(pools.RetrieveStaticBubble()); },
         [&](SceneObject* o) { pools.RecycleStaticBubble(o->GetComponent<StaticBubbleComponent>()); }},
        {"special bubble", [&] { return ObjectOf(pools.RetrieveBubble(BubbleColor::Air)); },
         [&](SceneObject* o) {
             pools.GetDynamicRecycler(BubbleColor::Air).Recycle(o->GetComponent<DynamicBubbleComponent>());
         }},
        {"score label", [&] { return ObjectOf(pools.RetrieveScores()); },
         [&](SceneObject* o) { pools.RecycleScore(o->GetComponent<ScoreUI>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Handle<SceneObject> object(c.take());
        ASSERT_TRUE(object.IsAlive());
        c.give(object.Get());
        // The second return must change nothing: entered twice, one object could be handed to two
        // owners.
        c.give(object.Get());
        engine.Step();
        ASSERT_TRUE(object.IsAlive()); // neither destroyed nor released
        EXPECT_EQ(c.take(), object.Get());
        // With a double entry this take would return the first object again.
        SceneObject* second = c.take();
        EXPECT_NE(second, object.Get());
        EXPECT_NE(second, nullptr);
    }
}

TEST_F(ObjectPoolManagerTest, TreasureExplosionGoesBackToTheTreasurePool) {
    ObjectPoolManager& pools = Pools();
    // The second argument overrides the colour: true takes from the treasure pool, whatever colour
    // was asked for.
    BubbleExploseComponent* effect = pools.RetrieveBubbleExplose(BubbleColor::RED, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject()->name(), "explosion-TREASURE");
    EXPECT_EQ(effect->poolKey, BubbleColor::TREASURE);
    pools.RecycleBubbleExplosion(BubbleColor::RED, effect);
    EXPECT_EQ(effect->gameObject()->parent(), pools.ParticleParent());

    BubbleExploseComponent* red = pools.RetrieveBubbleExplose(BubbleColor::RED, false);
    EXPECT_NE(red, effect); // never into the colour's pool
    EXPECT_EQ(red->poolKey, BubbleColor::RED);
    // YELLOW gets back the effect that RED used, because the two colours share one treasure pool.
    EXPECT_EQ(pools.RetrieveBubbleExplose(BubbleColor::YELLOW, true), effect);
}

TEST_F(ObjectPoolManagerTest, ForgottenExplosionPoolsLeaveTheirObjects) {
    ObjectPoolManager& pools = Pools();
    BubbleExploseComponent* effect = pools.RetrieveBubbleExplose(BubbleColor::RED, false);
    pools.RecycleBubbleExplosion(BubbleColor::RED, effect);
    // Drops the pools but not what they held: the effect stays alive under its parent, though no
    // later retrieval finds it, so the next RED makes a second object.
    pools.CleanBubbleExplosePool();
    // The step that follows would carry out a pending destruction, so the handle proves there was
    // none.
    engine::Handle<BubbleExploseComponent> kept(effect);
    engine.Step();
    ASSERT_TRUE(kept.IsAlive());
    EXPECT_EQ(effect->gameObject()->parent(), pools.ParticleParent());
    EXPECT_NE(pools.RetrieveBubbleExplose(BubbleColor::RED, false), effect);
    EXPECT_EQ(Made("explosion-RED"), 2);
}

TEST_F(ObjectPoolManagerTest, LavaSplashesGoBackByTheirName) {
    ObjectPoolManager& pools = Pools();
    struct Case {
        int index;
        const char* name;
    };
    // An index outside the colours, such as 9 or -1, falls back to white; 3 gives blue and 7
    // green.
    for (const Case& c : {Case{9, "furnace-explosion-white(Clone)"}, Case{-1, "furnace-explosion-white(Clone)"},
                          Case{3, "furnace-explosion-blue(Clone)"}, Case{7, "furnace-explosion-green(Clone)"}}) {
        SCOPED_TRACE(c.index);
        AutomicParticleSystemOwner* splash = pools.RetrieveMagmeExplosion(c.index);
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->gameObject()->name(), c.name);
        EXPECT_EQ(splash->gameObject()->parent(), play);
        // No index is passed back, so the pool is found from the object's name; a splash must not
        // be renamed while it is out.
        pools.RecycleMagmeExplosion(splash);
        EXPECT_EQ(splash->gameObject()->parent(), pools.CommonPool());
        // This take leaves the splash outside its pool, so the -1 case doesn't meet the white one
        // of case 9.
        EXPECT_EQ(pools.RetrieveMagmeExplosion(c.index), splash);
    }
    AutomicParticleSystemOwner* splash = pools.RetrieveMagmeExplosion(2);
    splash->gameObject()->SetName("splash");
    EXPECT_EQ(ErrorOf([&] { pools.RecycleMagmeExplosion(splash); }), "Could not find target recycler");
    // A null splash raises the same error as an unknown name; it is not skipped.
    EXPECT_EQ(ErrorOf([&] { pools.RecycleMagmeExplosion(nullptr); }), "Could not find target recycler");
}

TEST_F(ObjectPoolManagerTest, FurnaceMisconfigurationStopsTheSetUp) {
    struct Case {
        const char* message;
        std::function<void(ObjectPoolSettings&)> change;
    };
    // In order, the messages ask for the furnace bubble to be configured, to be a dynamic bubble,
    // and to have a skill kill effect. Each case breaks one of these settings.
    const std::vector<Case> cases{
        {"请先配置熔炉泡泡", [](ObjectPoolSettings& s) { s.bubbles.erase(BubbleColor::FURNACE); }},
        {"请先配置熔炉泡泡为动态泡泡",
         [](ObjectPoolSettings& s) { s.bubbles[BubbleColor::FURNACE].style = BubbleStyle::Static; }},
        {"请先配置熔炉泡泡技能击杀特效",
         [](ObjectPoolSettings& s) { s.bubbles[BubbleColor::FURNACE].killed = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ObjectPoolSettings s = DefaultSettings();
        c.change(s);
        SceneObject* object = SceneObject::Create("pools");
        // The settings are checked while the component is being added, and the error comes out of
        // AddComponent.
        EXPECT_EQ(ErrorOf([&] { object->AddComponent<ObjectPoolManager>(s); }), c.message);
    }
}

TEST_F(ObjectPoolManagerTest, SpecialBubblesComeFromTheirColoursPool) {
    ObjectPoolManager& pools = Pools();
    // Only colours with a special bubble have a recycler; asking for another is an error that
    // names the colour, and a value without a name is printed as its number.
    EXPECT_EQ(ErrorOf([&] { pools.GetDynamicRecycler(BubbleColor::RED); }), "BubbleColor 【RED】 not dynamic bubbles");
    EXPECT_EQ(ErrorOf([&] { pools.GetDynamicRecycler(BubbleColor{}); }), "BubbleColor 【0】 not dynamic bubbles");

    BubbleComponent* plain = pools.RetrieveBubble(BubbleColor::RED);
    // RetrieveBubble picks the pool by colour and returns the common base type, so the casts show
    // which kind came out.
    EXPECT_NE(dynamic_cast<StaticBubbleComponent*>(plain), nullptr);
    BubbleComponent* special = pools.RetrieveBubble(BubbleColor::THREE_SHOOTS);
    ASSERT_NE(dynamic_cast<DynamicBubbleComponent*>(special), nullptr);
    EXPECT_EQ(special->gameObject()->name(), "bubble-THREE_SHOOTS");

    auto* air = static_cast<DynamicBubbleComponent*>(pools.RetrieveBubble(BubbleColor::Air));
    // Altered on purpose: the bubble must come out of the pool with scale 1 again.
    air->gameObject()->localScale = {2, 2, 1};
    pools.GetDynamicRecycler(BubbleColor::Air).Recycle(air);
    EXPECT_EQ(air->gameObject()->parent(), pools.DynamicRecyclerPool());
    EXPECT_FALSE(air->gameObject()->activeSelf());
    EXPECT_EQ(pools.RetrieveBubble(BubbleColor::Air), air);
    // Air bubbles get a layer of their own on the way out, unlike plain ones, which get
    // LayerDefault.
    EXPECT_EQ(air->gameObject()->layer(), BubbleScreen::LayerAir());
    EXPECT_FLOAT_EQ(air->gameObject()->localScale.x, 1);
    EXPECT_EQ(air->gameObject()->parent(), nullptr);
}

TEST_F(ObjectPoolManagerTest, ServesTheLevelPlaysSideOfABubble) {
    ObjectPoolManager& pools = Pools();
    // Within this test, play is the manager seen through the session's interface, hiding the
    // fixture's play layer of the same name.
    play::ISessionPool& play = pools;
    BubbleComponent* bubble = play.RetrieveBubble(BubbleColor::RED);
    ASSERT_NE(bubble, nullptr);

    // Place and content are set in two calls: SetLocation gives the cell (1, 2), from which ID and
    // local position follow, and Initialize the colours, attachment, decorator and flags.
    play.SetLocation(*bubble, CellExtension::RowId(1, 2));
    play.Initialize(*bubble, BubbleColor::RED, BubbleColor{}, BubbleAttachment::ICE, BubbleDecorator::None,
                    BubbleFlags::None);

    EXPECT_EQ(bubble->ID, CellExtension::RowId(1, 2));
    ASSERT_EQ(play.BubbleObject(*bubble), bubble->gameObject());
    EXPECT_FLOAT_EQ(bubble->gameObject()->localPosition.x, BubbleComponent::GetLocalPosition(1, 2).x);
    EXPECT_EQ(bubble->State, BubbleState::HANG);
    EXPECT_EQ(bubble->ColorType, BubbleColor::RED);
    const std::vector<SceneObject*> attached = play.AttachmentObjects(*bubble);
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0]->name(), "attach-" + KindName(BubbleAttachment::ICE));

    play.RecycleBubble(*bubble);
    EXPECT_EQ(bubble->gameObject()->parent(), pools.BubblePoolParent());
    EXPECT_EQ(play.RetrieveBubble(BubbleColor::YELLOW), bubble); // the plain pool serves every plain colour
}

TEST_F(ObjectPoolManagerTest, APlainBubbleIsHandedOutReady) {
    ObjectPoolManager& pools = Pools();
    StaticBubbleComponent* bubble = pools.RetrieveStaticBubble();
    SceneObject* object = bubble->gameObject();
    // Layer, scale and alpha are spoiled here, as an earlier use might leave them; the next owner
    // must find none of it.
    object->SetLayer(BubbleScreen::LayerIgnoreRaycast() + 7);
    object->localScale = {0.5f, 0.5f, 1};
    bubble->SetAlpha(0);
    pools.RecycleStaticBubble(bubble);
    EXPECT_EQ(object->parent(), pools.BubblePoolParent());
    EXPECT_FALSE(object->activeSelf());

    // Coming out, the bubble is active, at the scene root and back to its default layer, scale 1
    // and full alpha, so callers need not reset these themselves.
    EXPECT_EQ(pools.RetrieveStaticBubble(), bubble);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_EQ(object->layer(), BubbleScreen::LayerDefault());
    EXPECT_FLOAT_EQ(object->localScale.x, 1);
    EXPECT_FLOAT_EQ(object->GetComponent<engine::SpriteRenderer>()->color.a, 1);
}

TEST_F(ObjectPoolManagerTest, BulletsWaitAtTheSceneRootUntinted) {
    ObjectPoolManager& pools = Pools();
    // Taken straight from the template, so this bullet was not lent by the pool and still has to
    // be accepted.
    SceneObject* object = settings.bulletPrefab();
    object->SetParent(play);
    object->localScale = {1.5f, 1.5f, 1};
    object->GetComponent<engine::SpriteRenderer>()->color = {1, 0, 0, 0.5f};
    pools.RecycleBullet(object->GetComponent<BulletComponent>());
    // Bullets don't go under a holding parent as bubbles do; they wait inactive at the root, with
    // scale and tint already reset on return.
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FLOAT_EQ(object->localScale.x, 1);
    EXPECT_EQ(object->GetComponent<engine::SpriteRenderer>()->color, engine::Color::white());
}

TEST_F(ObjectPoolManagerTest, ObjectsAreHandedOutWhereTheyBelong) {
    ObjectPoolManager& pools = Pools();
    struct Case {
        const char* name;
        SceneObject* object;
        // A null parent means the scene root, where the mesh and three-shoot skills go, while the
        // ice and red ones go under the play layer.
        SceneObject* parent;
    };
    // The objects are retrieved while the table is built, so they are all out at the same time.
    const std::vector<Case> cases{
        {"mesh skill", pools.RetrieveAttachSkill(BubbleAttachment::MESH), nullptr},
        {"ice skill", pools.RetrieveAttachSkill(BubbleAttachment::ICE), play},
        {"three-shoot skill", pools.RetrieveBubbleSkill(BubbleColor::THREE_SHOOTS), nullptr},
        {"red skill", pools.RetrieveBubbleSkill(BubbleColor::RED), play},
        {"selection", pools.RetrieveSelection(), play},
        {"guide circle", pools.RetireveCircle(), play},
        {"treasure", ObjectOf(pools.RetrieveTreasure()), play},
        {"collected effect", ObjectOf(pools.RetrieveFallingCollected()), nullptr},
        {"elimination", ObjectOf(pools.RetrieveEliminate(ExplosionEffect::Nectar)), play},
        {"decorator", pools.RetrieveDecorator(BubbleDecorator::FirePower), nullptr},
        {"star", ObjectOf(pools.RetrieveStar(1)), pools.ParticleParent()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.object, nullptr);
        EXPECT_EQ(c.object->parent(), c.parent);
        EXPECT_TRUE(c.object->activeSelf());
    }
    // 1 is a valid star index, 2 and -1 are not; they give null, not an error.
    EXPECT_EQ(pools.RetrieveStar(2), nullptr);
    EXPECT_EQ(pools.RetrieveStar(-1), nullptr);
}

TEST_F(ObjectPoolManagerTest, MissingTemplatesGiveNoneOrRaiseWhereTheSettingsMustHaveThem) {
    settings.attachments.erase(BubbleAttachment::VINE);
    ObjectPoolManager& pools = Pools();
    EXPECT_EQ(pools.RetrieveBubbleSkill(BubbleColor::PINK), nullptr);
    EXPECT_EQ(pools.RetrieveBubbleKilled(BubbleColor::PINK), nullptr);
    EXPECT_EQ(pools.RetrieveBubbleEffect(BubbleColor::PINK), nullptr);
    EXPECT_EQ(pools.RetrieveBubbleEffect(BubbleColor::THREE_SHOOTS), nullptr); // special colours have none
    EXPECT_EQ(pools.RetrieveEliminate(ExplosionEffect::Lightning), nullptr);
    // Here a missing template is an error: GREEN raises std::out_of_range where PINK above gives
    // null, so callers can't treat both as an empty result.
    EXPECT_THROW(pools.RetrieveBubbleSkill(BubbleColor::GREEN), std::out_of_range);
    EXPECT_THROW(pools.RetrieveAttachment(BubbleAttachment::VINE), std::out_of_range);
    // The message asks for the decorator to be configured in BubbleDecoratorSettings first.
    EXPECT_EQ(ErrorOf([&] { pools.RetrieveDecoratorActive(BubbleDecorator::Treasure); }),
              "请先在BubbleDecoratorSettings中配置");
    EXPECT_EQ(ErrorOf([&] { pools.RetrieveDecorator(BubbleDecorator::Energy); }),
              "请先在BubbleDecoratorSettings中配置");

    // What has no pool to go back to leaves the scene.
    SceneObject* skill = SceneObject::Create("skill");
    SceneObject* decorator = SceneObject::Create("decorator");
    SceneObject* vine = SceneObject::Create("vine");
    engine::Handle<SceneObject> skillHandle(skill), decoratorHandle(decorator), vineHandle(vine);
    // The skill and the vine go through the scene's release, the decorator is destroyed directly.
    // The objects stay valid until the step below, so their raw pointers can still be passed to
    // WasReleased.
    pools.RecycleBubbleSkill(BubbleColor::PINK, skill);
    pools.RecycleDecorator(BubbleDecorator::Energy, decorator);
    pools.RecycleAttachSkill(BubbleAttachment::VINE, vine); // unlisted kind: no pool, no error
    EXPECT_TRUE(WasReleased(skill));
    EXPECT_TRUE(WasReleased(vine));
    EXPECT_FALSE(WasReleased(decorator)); // destroyed, not released
    engine.Step();
    EXPECT_FALSE(skillHandle.IsAlive());
    EXPECT_FALSE(decoratorHandle.IsAlive());
    EXPECT_FALSE(vineHandle.IsAlive());
}

TEST_F(ObjectPoolManagerTest, AKindWithoutHandleClassGivesNoHandleAndLeavesNoObject) {
    ObjectPoolManager& pools = Pools();
    for (BubbleAttachment kind :
         {BubbleAttachment::EARTH_DRAGON, BubbleAttachment::ICE_BUTTERFLY, BubbleAttachment::FLUTTER_CLOUD}) {
        SCOPED_TRACE(KindName(kind));
        // Null to the caller, though the template did run: the object is made first and, as no
        // handle class matches its kind, released again. Without that it would stay in the scene
        // with no owner.
        EXPECT_EQ(pools.RetrieveAttachment(kind), nullptr);
        EXPECT_EQ(Made("attach-" + KindName(kind)), 1);
    }
    EXPECT_EQ(released.size(), 3u);
    engine.Step();
    for (const auto& object : released) {
        EXPECT_FALSE(object.IsAlive());
    }
}

TEST_F(ObjectPoolManagerTest, TheStarSlotEmptiesWithThePoolManager) {
    ObjectPoolManager& pools = Pools();
    AnimateStarComponent* star = pools.RetrieveStar(0);
    // The slot is static, so it outlives the manager; it must not keep pointing at a star that
    // went down with the pools.
    AnimateStarComponent::SetExistComponent(star);
    engine::Object::Destroy(pools.gameObject());
    engine.Step();
    EXPECT_EQ(AnimateStarComponent::ExistComponent(), nullptr);
    EXPECT_EQ(EffectsContext::PoolManager(), nullptr); // the session's pools are gone with it
}

} // namespace
} // namespace game

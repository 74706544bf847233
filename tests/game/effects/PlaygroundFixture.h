/*
 * Runs tests of the pooled effects on a real hub, field session and pool manager, with small
 * generated objects in place of the game's assets. SetUp hooks the release of scene objects,
 * installs the effects, fills the settings with templates, and then creates the hub and gives it a
 * session. The first call of Pools() hands those settings to a manager, and every object a
 * template then makes is counted under its name, while objects handed to the release hook are
 * listed by handle. Tests read both records to tell a reused object from a new one, and a kept
 * object from a released one. TearDown detaches the session before the registered state is reset.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/Install.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldSession.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/SceneObjectRelease.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game::testing {

/// The level play: it empties the cell of a bubble that leaves the field, and nothing more.
struct PlaySession final : FieldSession {
    // Clears by the bubble's ID in whichever table is current at the time of the call; with no
    // current table it does nothing, so effects can run without a board.
    void ClearBubble(BubbleComponent& bubble) override {
        if (BubbleTable* table = FieldContext::CurrentTable(); table != nullptr) {
            table->ClearBubble(bubble.ID);
        }
    }
    // The remaining overrides are inert: no score is kept, no falling bubble is ever reported, and
    // the tasks finish without waiting for anything.
    void IncrementBubbleScore(engine::Vector3, int, int) override {}
    int FallingBatterCount() const override { return 0; }
    int StartFalling() override { return 1; }
    void CheckParasitic(Chain&, LoopTransaction&) override {}
    engine::Task<void> LoopChecking(bool) override { co_return; }
    engine::Task<void> PostEffect() override { co_return; }
};

/// A play screen: the game hub with a current play, the pool manager and counting templates for
/// everything it pools. Tests change `settings` before the first call of Pools(), which makes the
/// manager and registers it as the play's.
struct PlaygroundTest : ::testing::Test {
    static constexpr float ParticleSeconds = 0.5f;

    // Members are built in this order and destroyed in reverse, so the data folder outlives the
    // engine, and the engine exists before the play object below is created.
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    engine::ConsoleCapture console;
    engine::SceneObject* play = engine::SceneObject::Create("playLayer");
    std::map<std::string, int> made;                           ///< instances made, by template name
    // Handles rather than pointers, because the hook's answer lets the object be destroyed while
    // its entry stays in the list.
    std::vector<engine::Handle<engine::SceneObject>> released; ///< what went to the asset loader
    // SetUp overwrites this with the defaults, so changes belong in the test body or after the
    // base SetUp, not in a constructor.
    ObjectPoolSettings settings;

    void SetUp() override {
        engine::Application::SetIdentifier("com.bubble.shooter.test");
        Quenmark::Log::Reinitialize();
        // The hook holds a pointer to this fixture and must not be called once the fixture is
        // gone.
        FoundationServices::Get().ReleaseSceneObject = [this](engine::SceneObject* object) {
            released.emplace_back(object);
            return false; // not the loader's own: destroyed
        };
        effects::Install(); // the playground's part of the composition root
        settings = DefaultSettings();
        // The hub has to exist before StartSession, which uses the manager's instance without a
        // null check.
        GameManager::CreateHub();
        StartSession();
    }
    void TearDown() override {
        EndSession();
        engine::ResetRegistry::ResetAll();
    }

    // Later calls return the same manager and do not read `settings` again.
    ObjectPoolManager& Pools() {
        if (m_pools == nullptr) {
            engine::SceneObject* object = engine::SceneObject::Create("ObjectPoolManager");
            m_pools = object->AddComponent<ObjectPoolManager>(settings);
            EffectsContext::SetPoolManager(m_pools);
        }
        return *m_pools;
    }

    // Needs the hub. EndSession only detaches the session, so starting again brings back the same
    // component while it is alive; a new one is made only when the handle finds it gone.
    void StartSession() {
        if (!m_session.IsAlive()) {
            m_session = engine::SceneObject::Create("Session")->AddComponent<PlaySession>();
        }
        GameManager::Instance()->SetSession(m_session.Get());
    }
    /// The play ends: no session from here on.
    void EndSession() {
        // The hub may already be gone when a test or TearDown ends the play, so a missing manager
        // is accepted.
        if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
            manager->SetSession(nullptr);
        }
    }

    /// Makes objects named `name` carrying the components; `particleSeconds` > 0 adds a particle
    /// system of that duration.
    template <typename... Components>
    SceneObjectTemplate Template(const std::string& name, float particleSeconds = 0) {
        // The name and duration are copied into the template, but the counter is reached through
        // the fixture, so a template must not be run after its fixture is destroyed.
        return [this, name, particleSeconds] {
            // Counted when the template runs, not when it is built: filling the settings leaves
            // every count at zero, and two runs of "bullet" make Made("bullet") 2.
            ++made[name];
            engine::SceneObject* object = engine::SceneObject::Create(name);
            (object->AddComponent<Components>(), ...);
            if (particleSeconds > 0) {
                object->AddComponent<engine::ParticleSystem>()->duration = particleSeconds;
            }
            return object;
        };
    }

    int Made(const std::string& name) const {
        // Looked up without inserting, so a name that was never made gives 0.
        auto it = made.find(name);
        return it == made.end() ? 0 : it->second;
    }
    int TotalMade() const {
        int total = 0;
        for (const auto& [name, count] : made) {
            total += count;
        }
        return total;
    }
    /// Compared by id: the released object may be gone by now.
    bool WasReleased(const engine::Handle<engine::SceneObject>& object) const {
        for (const auto& handle : released) {
            if (handle.Id() == object.Id()) {
                return true;
            }
        }
        return false;
    }
    // For an object that still exists; for one that may be gone, take a handle beforehand and use
    // the other overload.
    bool WasReleased(engine::SceneObject* object) const {
        return WasReleased(engine::Handle<engine::SceneObject>(object));
    }

    // The number serves as the name, so a kind whose value is 4 gives the template name
    // "attach-4".
    static std::string KindName(BubbleAttachment kind) { return std::to_string(BubbleAttachExtension::Value(kind)); }

    // Names differ from template to template, so a count points to one setting. The templates
    // capture this fixture, and `play` must already be set.
    ObjectPoolSettings DefaultSettings() {
        ObjectPoolSettings s;
        s.playLayer = play;
        s.scorePrefab = Template<ScoreUI>("score");
        s.bulletPrefab = Template<BulletComponent, engine::SpriteRenderer>("bullet");
        s.conRainbowPrefab = Template<BulletExposeComponent>("rainbow");
        s.battleRevive = Template<BattleReviveComponent>("revive");
        s.buyPropFly = Template<BuyPropFlyComponent>("buy-prop-fly");
        s.specialGuide = Template<SpecialGuideAnimationComponent>("special-guide");
        s.guideCircle = Template<>("circle");
        s.animateStarPrefab = {Template<AnimateStarComponent>("star0"), Template<AnimateStarComponent>("star1")};
        s.missile = Template<Missile>("missile");
        s.siloExplosion = Template<SiloExplosion>("silo-explosion");
        s.missileExplosion = Template<MissileExplosionComponent>("missile-explosion");
        s.dragonEgg = Template<>("dragon-egg");
        s.dragonBoss = Template<>("dragon-boss");
        s.bossGhost = Template<AutomicParticleSystemOwner>("boss-ghost");
        s.fallingTrail = Template<>("trail");
        s.fallingCollected = Template<CollectComponent>("collected", ParticleSeconds);
        s.treasure = Template<TreasureComponent>("treasure");
        s.selection = Template<>("selection");
        s.taijiErase = Template<TaijiExplosionComponent>("taiji");
        s.defaultBubble = Template<StaticBubbleComponent, engine::SpriteRenderer>("bubble");
        s.defaultExplosion = Template<BubbleExploseComponent>("explosion-default", ParticleSeconds);

        // Walks the single bits 1, 2, 4 and so on, up to and including MEMBRANE's value; combined
        // kinds and zero get no entry of their own.
        for (int bit = 1; bit <= BubbleAttachExtension::Value(BubbleAttachment::MEMBRANE); bit <<= 1) {
            const auto kind = BubbleAttachExtension::ToAttachment(bit);
            const std::string name = KindName(kind);
            // Of the three, only the explosion carries a particle system, lasting half a second.
            s.attachments[kind] = {Template<>("attach-" + name),
                                   Template<AttachExploseComponent>("attach-explosion-" + name, ParticleSeconds),
                                   Template<>("attach-skill-" + name)};
        }
        // These colours set no bubble template or style of their own, unlike the dynamic ones
        // further down.
        for (BubbleColor colour : {BubbleColor::RED, BubbleColor::YELLOW, BubbleColor::BLUE}) {
            const std::string name(BubbleColorExtension::Find(colour)->name);
            BubbleConfig& c = s.bubbles[colour];
            c.explosion = Template<BubbleExploseComponent>("explosion-" + name, ParticleSeconds);
            c.skill = Template<>("skill-" + name);
            c.killed = Template<>("killed-" + name);
            c.effect = Template<>("effect-" + name);
        }
        s.bubbles[BubbleColor::PINK] = {}; // listed, with no templates
        s.bubbles[BubbleColor::TREASURE].explosion =
            Template<BubbleExploseComponent>("explosion-TREASURE", ParticleSeconds);
        BubbleConfig& three = s.bubbles[BubbleColor::THREE_SHOOTS];
        three.style = BubbleStyle::Dynamic;
        three.bubble = Template<DynamicBubbleComponent>("bubble-THREE_SHOOTS");
        three.skill = Template<>("skill-THREE_SHOOTS");
        three.effect = Template<>("effect-THREE_SHOOTS");
        BubbleConfig& air = s.bubbles[BubbleColor::Air];
        air.style = BubbleStyle::Dynamic;
        air.bubble = Template<DynamicBubbleComponent>("bubble-Air");
        BubbleConfig& furnace = s.bubbles[BubbleColor::FURNACE];
        furnace.style = BubbleStyle::Dynamic;
        furnace.bubble = Template<DynamicBubbleComponent>("bubble-FURNACE");
        furnace.killed = Template<>("killed-FURNACE");
        // The child's name and its template's name are the same string, so Made() can be asked
        // with an entry of MagmaNames directly.
        for (const char* splash : ObjectPoolManager::MagmaNames) {
            furnace.killedChildren.push_back({splash, Template<AutomicParticleSystemOwner>(splash)});
        }

        // Only the prefab is set here, while FirePower below fills three templates, so tests have
        // both a sparse and a fuller decorator.
        s.decorators[BubbleDecorator::Treasure].prefab = Template<>("decorator-treasure");
        s.decorators[BubbleDecorator::FirePower] = {Template<>("decorator-fire"), Template<>("decorator-fire-active"),
                                                    Template<>("decorator-fire-skill")};
        s.eliminations[ExplosionEffect::Nectar] = Template<EliminateExplosion>("eliminate-nectar");
        return s;
    }

private:
    ObjectPoolManager* m_pools = nullptr;
    // A handle, so that StartSession can notice a session destroyed together with its object.
    engine::Handle<PlaySession> m_session;
};

} // namespace game::testing

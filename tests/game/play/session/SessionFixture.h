/*
 * Sets up a complete play scene in memory and replaces the shooter and the bubble pool with
 * doubles that write down what the session asks of them. SetUp resets the shared statics, installs
 * the play services and subscribes to the events whose ids are collected in order. A test then
 * gives its levels with Catalogue and calls StartLevel, which picks the level, builds the scene
 * and steps one frame so the session loads it. TearDown destroys the session first, while its
 * services are still in place, and then clears the connections and global state.
 */
#pragma once

// A play scene for the session tests: the hub, a catalogue given in code, a pool that makes plain
// bubbles with objects and records what it is asked, a shooter that records the level play's calls
// and the scene references the session expects.

#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/rounds/RoundSingleDispatcher.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/HubFixture.h"
#include "game/foundation/board/BubbleData.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/StartAnimationManager.h"
#include "game/play/Install.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::play::test {

using engine::Vector3;

/// A shooter that records what the level play asks of its bullet queue and shoot modes.
class RecordingShooter : public BubbleShooter {
public:
    std::vector<std::string> calls;
    // Kept apart from `calls`, so the order between a count change and the other calls is not
    // recorded.
    std::vector<int> bulletCounts;
    std::vector<bool> touches; ///< released flag of each touch the aim took
    int roundsStarted = 0;
    // The answer of IsGameRunning; a test sets it to false to make the shooter see a stopped game.
    bool running = true;

    void StartCreateBubble() override { calls.emplace_back("StartCreateBubble"); }
    void BoostBubbleGun() override { calls.emplace_back("BoostBubbleGun"); }
    void ClearBullet() override { calls.emplace_back("ClearBullet"); }
    void ResetBullet() override { calls.emplace_back("ResetBullet"); }
    // The argument becomes part of the entry: a count of 3 is recorded as "FreezingGunSwitch 3".
    void FreezingGunSwitch(int count) override { calls.push_back("FreezingGunSwitch " + std::to_string(count)); }
    void SetBulletCount(int count) override { bulletCounts.push_back(count); }
    void InitializeShootMode() override { calls.emplace_back("InitializeShootMode"); }
    void ShootModeSwitch() override { calls.emplace_back("ShootModeSwitch"); }

protected:
    void PlayLoopBulletAnimation(int, int) override {}
    void PlaySwitchBulletAnimation() override {}
    // No animation is played, so the callback runs inside the call and whatever waits for the
    // boost goes on in the same frame. An empty callback is accepted.
    void BoostGunAnimation(std::function<void()> callback) override {
        if (callback) {
            callback();
        }
    }
    void RecoveryGun() override {}
    void OnPlayerDragAngle(float) override {}
    bool IsGameRunning() const override { return running; }
    void RecordTouchCommand(Vector3, bool released) override { touches.push_back(released); }
    void OnRoundStarted() override { ++roundsStarted; }
};

/// Makes plain data bubbles, each with an object, and records their life.
class RecordingPool : public engine::Behaviour, public ISessionPool {
public:
    // The pool's entry for one bubble. The bubble is held by pointer so that its address stays the
    // same when `made` grows, since callers keep that address and Find looks it up.
    struct Made {
        std::unique_ptr<BubbleComponent> bubble;
        engine::Handle<engine::SceneObject> object;
        std::vector<engine::Handle<engine::SceneObject>> attachments;
    };
    // Entries are added but not removed, so a recycled bubble stays valid and can still be
    // inspected until the pool is destroyed.
    std::vector<Made> made;
    std::vector<BubbleColor> asked;
    std::vector<int> recycled; ///< cell ids of the bubbles given back
    int attachmentObjectsPerBit = 1;

    // Makes a new bubble on each call and does not reuse recycled ones. The pool keeps ownership
    // of the returned pointer.
    BubbleComponent* RetrieveBubble(BubbleColor kind) override {
        asked.push_back(kind);
        Made entry;
        entry.bubble = std::make_unique<BubbleComponent>();
        entry.object = engine::SceneObject::Create("Bubble");
        made.push_back(std::move(entry));
        return made.back().bubble.get();
    }
    void SetLocation(BubbleComponent& bubble, int id) override {
        bubble.ID = id;
        // The bubble must come from this pool, because the result of Find is used without a null
        // check. The id is stored first, so the position is computed after the new cell is set.
        Find(bubble)->object->localPosition = BubbleComponent::GetLocalPosition(bubble.Row(), bubble.Column());
    }
    void Initialize(BubbleComponent& bubble, BubbleColor main, BubbleColor other, BubbleAttachment attachments,
                    BubbleDecorator decorators, BubbleFlags flags) override {
        bubble.State = BubbleState::HANG;
        bubble.ColorType = main;
        bubble.ComposeColor = other;
        bubble.Attachment = attachments;
        bubble.Decorators = decorators;
        bubble.Flags = flags;
        // One object stands for the whole attachment value, however many flags it combines.
        // Initializing the same bubble again with attachments adds another object.
        if (attachments != BubbleAttachment::None) {
            Find(bubble)->attachments.emplace_back(engine::SceneObject::Create("Attachment"));
        }
    }
    // Only records the cell id and moves the object; the bubble keeps its state and its entry. The
    // id is noted even when the bubble is unknown or its object is gone.
    void RecycleBubble(BubbleComponent& bubble) override {
        recycled.push_back(bubble.ID);
        if (Made* entry = Find(bubble); entry != nullptr && entry->object) {
            entry->object->SetParent(gameObject()); // back under the pool's holding parent
        }
    }
    // Gives null for a bubble this pool did not make.
    engine::SceneObject* BubbleObject(const BubbleComponent& bubble) override {
        Made* entry = Find(bubble);
        return entry != nullptr ? entry->object.Get() : nullptr;
    }
    // An unknown bubble and one without attachments both give an empty list.
    std::vector<engine::SceneObject*> AttachmentObjects(const BubbleComponent& bubble) override {
        std::vector<engine::SceneObject*> objects;
        if (Made* entry = Find(bubble); entry != nullptr) {
            for (auto& handle : entry->attachments) {
                objects.push_back(handle.Get());
            }
        }
        return objects;
    }

    // Compares addresses, not ids, so two bubbles with the same cell id stay distinct. The
    // returned pointer goes into the vector `made` and may become invalid with the next
    // RetrieveBubble.
    Made* Find(const BubbleComponent& bubble) {
        for (auto& entry : made) {
            if (entry.bubble.get() == &bubble) {
                return &entry;
            }
        }
        return nullptr;
    }
};

/// A level cell: kind, second colour, attachments and decorators.
inline BubbleData Cell(int kind, int second = 0, int attachments = 0, int decorators = 0) {
    // The second colour sits above the low eight bits: kind 3 with second 2 gives 3 + 512 = 515.
    // The kind must stay below 256 or it would run into the second colour.
    return BubbleData{kind | (second << 8), 0, attachments, decorators, 0};
}

/// A layout of `rows` full rows of one plain colour (odd rows have 10 seats).
inline std::vector<BubbleData> Rows(int rows, int kind = BubbleColorExtension::RED_VALUE) {
    // Each row takes 11 slots, including the odd rows, so that cell ids stay regular.
    std::vector<BubbleData> cells(static_cast<std::size_t>(rows * 11));
    for (int id = 0; id < rows * 11; ++id) {
        // Column 10 of an odd row is no seat and keeps its default cell. Two rows give 22 cells,
        // of which 21 are filled.
        if (!(CellExtension::Row(id) % 2 == 1 && CellExtension::Column(id) == 10)) {
            cells[static_cast<std::size_t>(id)] = Cell(kind);
        }
    }
    return cells;
}

// The lower star limits are one and two thirds of the third, in integer arithmetic: 3000 gives
// 1000 and 2000, while 100 gives 33 and 66.
inline Level MakeLevel(std::vector<BubbleData> cells, int star3 = 3000) {
    Level level;
    level.bulletCount = 25;
    level.star1 = star3 / 3;
    level.star2 = star3 * 2 / 3;
    level.star3 = star3;
    level.bubbles = std::move(cells);
    return level;
}

// The raw pointers only refer to objects and do not own them. Those of the play scene stay null
// until MakeSession has run, so a test must build the session before using them.
struct SessionTest : game::testing::HubTest {
    GameManager* manager = nullptr;
    engine::SceneObject* sessionObject = nullptr;
    engine::SceneObject* board = nullptr;
    engine::SceneObject* bubbleParent = nullptr;
    engine::SceneObject* cover = nullptr;
    engine::SceneObject* wall = nullptr;
    engine::SceneObject* guide = nullptr;
    engine::SceneObject* input = nullptr;
    engine::SceneObject* gift = nullptr;
    engine::Camera* camera = nullptr;
    RecordingShooter* shooter = nullptr;
    RecordingPool* pool = nullptr;
    Session* session = nullptr;
    std::vector<int> posted;           ///< the ids of the enter sequence and scoring, in order
    std::vector<std::string> services; ///< the services asked, in order
    std::vector<engine::Handle<engine::SceneObject>> released;
    static constexpr int KeptMask = 0x0F0F;

    void SetUp() override {
        // The board facts, field context and dispatchers are shared statics. They are put back to
        // a known state before anything is installed or created on top of them.
        BubbleScreen::Configure(ScreenFacts{});
        FieldContext::Reset();
        RoundSingleDispatcher::DetachAllDispatchers();
        play::Install(); // the level play's part of the composition root
        engine::Application::SetResourcesPath(dataDir.Path() / "no-resources"); // no shipped level parts
        ExperimentModule::isLevelIndexModify = false;
        ExperimentModule::OpenKill = true;
        // Keeps a handle to each object passed for release, in order, and answers false.
        FoundationServices::Get().ReleaseSceneObject = [this](engine::SceneObject* object) {
            released.emplace_back(object);
            return false;
        };
        manager = &CreateHub();
        auto* cameraObject = engine::SceneObject::Create("Main Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->cullingMask = KeptMask;
        GameManager::MainCamera = cameraObject;
        // Unregistering goes by id alone, so it has to come before the fixture adds its own
        // listeners. These three events carry a value and need a typed listener; the group further
        // down carries none.
        for (int id : {Events::ID_UI_SKIP_PANEL, Events::ID_PLAYGROUND_TASK, Events::ID_NEW_LEVEL}) {
            EventBus::Instance().Unregister(id);
        }
        Listen<bool>(Events::ID_UI_SKIP_PANEL);
        Listen<std::string>(Events::ID_PLAYGROUND_TASK);
        Listen<bool>(Events::ID_NEW_LEVEL);
        for (int id : {Events::UI_ENTRY_ANIMATION, Events::ID_SESSION_READY, Events::ID_SCORE_CHANGED}) {
            EventBus::Instance().Unregister(id);
            m_connections.push_back(
                EventBus::Instance().Register<>(id, EventCallback<>::From([this, id] { posted.push_back(id); })));
        }
    }
    void TearDown() override {
        // Goes through the handle instead of `sessionObject`, because a test may have destroyed
        // the session already and the raw pointer would not show it. Destruction is immediate
        // since no further frame is stepped here.
        if (engine::SceneObject* object = m_sessionObject.Get(); object != nullptr) {
            engine::Object::DestroyImmediate(object);
        }
        // The listeners capture this fixture, so they are dropped before it goes away.
        m_connections.clear();
        engine::ResetRegistry::ResetAll();
        RoundSingleDispatcher::DetachAllDispatchers();
        FieldContext::Reset();
        engine::Tweens::KillAll();
    }

    // T has to be the type the event is posted with. The value itself is ignored and only the id
    // is recorded.
    template <typename T>
    void Listen(int id) {
        m_connections.push_back(EventBus::Instance().Register<T>(
            id, EventCallback<T>::From([this, id](const T&) { posted.push_back(id); })));
    }

    // Replaces the levels with the given ones, whose position is their level index. Call it before
    // the session starts, as that is when the level is loaded.
    void Catalogue(std::vector<Level> levels) { LevelResources::Assets().SetLevels(std::move(levels)); }

    /// Builds the play scene with every reference set; the session wakes (inactive until `activate`).
    Session& MakeSession(bool activate = true, LevelMode type = LevelMode::BUBBLE_EMIT) {
        board = engine::SceneObject::Create("Board");
        bubbleParent = engine::SceneObject::Create("Bubbles");
        bubbleParent->SetParent(board);
        auto* shooterObject = engine::SceneObject::Create("ApertureShooter");
        shooterObject->SetActive(false);
        shooter = shooterObject->AddComponent<RecordingShooter>();
        pool = engine::SceneObject::Create("ObjectPoolManager")->AddComponent<RecordingPool>();
        cover = engine::SceneObject::Create("Cover");
        cover->AddComponent<engine::CanvasGroup>();
        // The cover starts hidden, so a test that later finds it active knows the session raised
        // it.
        cover->SetActive(false);
        wall = engine::SceneObject::Create("WallSprite");
        auto* picture = engine::SceneObject::Create("Sprite");
        picture->SetParent(wall);
        picture->AddComponent<engine::SpriteRenderer>();
        guide = engine::SceneObject::Create("Guide");
        input = engine::SceneObject::Create("Input");
        auto* ui = engine::SceneObject::Create("UI");
        gift = engine::SceneObject::Create("BulletGift");
        gift->SetParent(ui);

        sessionObject = engine::SceneObject::Create("Session");
        // Deactivated before the component is added, so the session does not wake until all the
        // references below are set. Activating it any earlier would wake it with null references.
        sessionObject->SetActive(false);
        m_sessionObject = sessionObject;
        session = sessionObject->AddComponent<Session>();
        session->apertureShooter = shooter;
        session->bubbles = bubbleParent;
        session->poolManager = pool;
        session->coverImage = cover;
        session->WallSprite = wall;
        session->topSprite_normal = "top_normal";
        session->topSprite_hard = "top_hard";
        session->guideController = guide;
        session->inputManager = input;
        session->bulletGift = gift;
        session->SessionType = type;
        if (activate) {
            sessionObject->SetActive(true);
        }
        return *session;
    }

    /// The session with its level loaded by its start step.
    Session& StartLevel(int level) {
        // Set before the session exists, because its start step loads the level this index names.
        GameManager::Role()->CurrentLevel = level;
        MakeSession();
        engine.Step();
        return *session;
    }

    /// Frames until the condition holds (at most `frames`).
    template <typename Condition>
    bool StepUntil(Condition condition, int frames = 600) {
        // The condition is tested before each step, so nothing is stepped when it already holds.
        // It is evaluated once more for the result and should therefore have no side effects. A
        // limit of 10 allows at most 10 steps, and the state after the last one still counts.
        for (int i = 0; i < frames && !condition(); ++i) {
            engine.Step();
        }
        return condition();
    }

    void SetAnimation(const StartAnimationSetting& setting) {
        // Everything but the start animation keeps its default value. The object lives only for
        // this call.
        GameSettings settings;
        settings.startAnimationSetting = setting;
        StartAnimationManager::SaveSettings(&settings);
    }

    // Returns a reference to the live data, so a test can both set values for the session and read
    // what it changed.
    GameData& Data() { return GameManager::GameData(); }

private:
    std::vector<ScopedEventConnection> m_connections;
    engine::Handle<engine::SceneObject> m_sessionObject;
};

} // namespace game::play::test

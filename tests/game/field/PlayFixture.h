#pragma once

// An engine on a manual clock with the game manager's hub and a running play of a level: what the
// round stages, the delays and the frame tweens need.

#include "BoardFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/field/FieldSession.h"
#include "game/field/cascade/LoopManager.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "runtime/async/OrvanSyncContext.h"

#include <gtest/gtest.h>

namespace game::test {

/// A level play that answers the field and the cascade without doing anything of its own.
class TestSession : public FieldSession {
public:
    int fallingStarts = 0; ///< StartFalling calls: a shot's fall committed as a success

    void ClearBubble(BubbleComponent&) override {}
    void IncrementBubbleScore(engine::Vector3, int, int) override {}
    int FallingBatterCount() const override { return fallingStarts; }
    int StartFalling() override { return ++fallingStarts; }
    void CheckParasitic(Chain&, LoopTransaction&) override {}
    engine::Task<void> LoopChecking(bool) override { co_return; }
    engine::Task<void> PostEffect() override { co_return; }
};

struct PlayTest : FieldTest {
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    GameManager* manager = nullptr;
    TestSession* session = nullptr;

    void SetUp() override {
        FieldTest::SetUp();
        runtime::SyncContextUtil::Install();
        runtime::OrvanSyncContext::Install();
        manager = GameManager::CreateHub();
        GameManager::GameData().SessionId = 0;
        // A new shot of this play, with no loop left from another test.
        LoopManager::Instance().CancelLoopEvent();
        LoopManager::Instance().SaveLoopSession();
        engine.Step(0.125); // the hub's first frame; eighths of a second add up exactly
    }
    void TearDown() override {
        FieldTest::TearDown();
        runtime::OrvanSyncContext::Reset();
        runtime::SyncContextUtil::Reset();
    }

    /// A play of a level on `table`, in the STARTED state.
    void StartPlay(BubbleTable& table) {
        auto* object = engine::SceneObject::Create("Session");
        session = object->AddComponent<TestSession>();
        manager->SetSession(session);
        manager->State = GameState::STARTED;
        FieldContext::SetCurrentTable(&table);
    }
};

} // namespace game::test

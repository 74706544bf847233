#pragma once

// An engine on a manual clock with the game manager's hub and a running play of a level: what the
// round stages, the delays and the frame tweens need.

#include "BoardFixture.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameManager.h"
#include "game/field/LoopManager.h"
#include "game/foundation/Session.h"
#include "runtime/OrvanSyncContext.h"

#include <gtest/gtest.h>

namespace game::test {

class TestSession : public Session {};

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
        LoopManager::Instance().LoopSessionId = 0;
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

#pragma once

#include "engine/core/Engine.h"
#include "runtime/async/OrvanSyncContext.h"

#include <gtest/gtest.h>

/// An engine on a manual clock with the main-thread contexts installed, as start-up does.
struct RuntimeTest : ::testing::Test {
    engine::Engine engine;
    RuntimeTest() {
        runtime::SyncContextUtil::Install();
        runtime::OrvanSyncContext::Install();
    }
    ~RuntimeTest() override {
        runtime::OrvanSyncContext::Reset();
        runtime::SyncContextUtil::Reset();
    }
    void Drain() { engine.MainQueue().DrainUntilIdle(); }
};

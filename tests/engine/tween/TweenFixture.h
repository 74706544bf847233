#pragma once

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace tween_test {

/// A stepped main loop and one scene object to move along x.
struct TweenFixture : ::testing::Test {
    engine::Engine engine;
    engine::SceneObject* object = engine::SceneObject::Create("target");

    void Step(double seconds, int frames = 1) { engine.StepFrames(frames, seconds); }
    float X() const { return object->localPosition.x; }
    engine::Tweener MoveX(float to, float duration, engine::SceneObject* target = nullptr) {
        return engine::Tweens::LocalMoveXTo(target ? target : object, to, duration).SetEase(engine::Ease::Linear);
    }
};

} // namespace tween_test

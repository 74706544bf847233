#pragma once

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/hub/GameManager.h"

#include <gtest/gtest.h>

#include <string>

namespace game::ui::test {

/// An engine with the game manager's hub (its per-frame list runs the toolkit's tweens) and one
/// canvas filling the 1080 x 1920 screen, a canvas unit a pixel.
struct WidgetTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    engine::SceneObject* canvas = nullptr;

    void SetUp() override {
        GameManager::CreateHub();
        engine.Step();
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    engine::SceneObject* Box(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                             bool target = true) {
        auto* object = engine::SceneObject::Create(name);
        object->SetParent(parent);
        object->AddComponent<engine::RectTransform>()->sizeDelta = size;
        if (target) {
            object->AddComponent<engine::Image>();
        }
        return object;
    }
    void Touch(float x, float y, engine::TouchPhase phase, double seconds = 1.0 / 60.0) {
        engine::Input::FeedTouch({0, {x, y}, phase});
        engine.Step(seconds);
    }
    /// Down one frame, up the next, at screen pixels (origin bottom-left).
    void Tap(float x, float y) {
        Touch(x, y, engine::TouchPhase::Began);
        Touch(x, y, engine::TouchPhase::Ended);
    }
};

} // namespace game::ui::test

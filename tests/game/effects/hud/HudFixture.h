/*
 * Gives the HUD tests a running engine, a hub with role and game data, and on request a cancel
 * line with its child objects. Set-up loads the preferences from a fresh folder before it creates
 * the hub, and tear-down resets the registered global state, so one test does not see another's.
 * The helpers that read the line depend on MakeLine having been called first.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animation.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/effects/hud/CancelLine.h"
#include "game/effects/hud/SwitchesImage.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"

#include <gtest/gtest.h>

#include <array>

namespace game::testing {

/// The hub (role and game data) over a fresh data folder, and a cancel line built as the play
/// scene builds it: canvas group, clips "Default" and "Close" of 1 s on a child, two images, six texts.
struct HudTest : ::testing::Test {
    // Declared before the engine, so it is created first and removed last.
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    CancelLine* line = nullptr;
    engine::Animation* clips = nullptr;
    std::array<engine::SceneObject*, 6> texts{};

    void SetUp() override {
        engine::PlayerPrefs::Reload();
        GameManager::CreateHub();
        GameManager::GameData().Reset();
    }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }

    static void AtLevel(int index) { GameManager::Role()->CurrentLevel = index; }

    // Fills line, clips and texts, which stay null until then. The object is left inactive, so a
    // test sees Show switch it on.
    CancelLine& MakeLine() {
        engine::SceneObject* object = engine::SceneObject::Create("CancelLine");
        object->SetActive(false);
        object->AddComponent<engine::CanvasGroup>();
        engine::SceneObject* clipObject = engine::SceneObject::Create("Clips");
        clipObject->SetParent(object);
        clips = clipObject->AddComponent<engine::Animation>();
        clips->AddClip(engine::AnimationClip{1}, "Default");
        clips->AddClip(engine::AnimationClip{1}, "Close");
        line = object->AddComponent<CancelLine>();
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject* image = engine::SceneObject::Create("Image");
            image->SetParent(object);
            line->images.emplace_back(image->AddComponent<SwitchesImage>());
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = engine::SceneObject::Create("Text");
            texts[i]->SetParent(object);
            texts[i]->AddComponent<engine::Text>();
            line->texts[i] = texts[i];
        }
        return *line;
    }

    float Alpha() const { return line->gameObject()->GetComponent<engine::CanvasGroup>()->alpha; }
    bool Active() const { return line->gameObject()->activeSelf(); }
    /// The indexes of the texts shown, as a bit set.
    int TextsShown() const {
        // Text i sets bit i, so texts 0 and 3 give 1 + 8 = 9, or 0b001001.
        int shown = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            shown |= texts[i]->activeSelf() ? 1 << i : 0;
        }
        return shown;
    }
};

} // namespace game::testing

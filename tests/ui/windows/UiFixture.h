/*
 * Gives each test an engine whose resource path leads to a temporary folder, with the generated
 * texts and the window layer installed over it. Layouts must be written into that folder before a
 * window that uses them is opened, or the path switched over to the shipped data. A derived
 * fixture that overrides setup or teardown must still call the base version.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/Addressables.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/settings/Prefabs.h"
#include "localisation/GlobalState.h"
#include "localisation/LocaleRuntime.h"
#include "localisation/generated/Install.h"
#include "ui/Install.h"
#include "ui/windows/ResourceLoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace game::ui::test {

/// An engine with the user-interface layer installed over a resources folder of the test's own:
/// layout files are written into it by name.
struct UiTest : ::testing::Test {
    // Declared before the engine, so the folder is removed only after the engine has been
    // destroyed.
    engine::ScopedTempDataDir folder;
    engine::Engine engine;
    engine::ConsoleCapture console;

    void SetUp() override {
        engine::Application::SetResourcesPath(folder.Path());
        Languages::Generated::Install(); // the layouts' localised labels read the texts
        Install();
    }
    void TearDown() override {
        // The hooks live in a shared object that outlasts the test, so they are emptied here.
        game::FoundationServices::Get().ReleaseSceneObject = nullptr;
        game::FoundationServices::Get().InstantiatePrefab = nullptr;
        FoundationServices::Get().MakeMainCamera = nullptr;
        game::FoundationServices::Get().LocalisedText = nullptr;
        game::FoundationServices::Get().InitializeLocale = nullptr;
    }
    void WriteLayout(const std::string& name, const std::string& json) {
        std::filesystem::create_directories(folder.Path() / "Layouts");
        std::ofstream(folder.Path() / "Layouts" / (name + ".json")) << json;
    }
    void UseShippedData() { engine::Application::SetResourcesPath({}); }
};

} // namespace game::ui::test

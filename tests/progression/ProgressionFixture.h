/*
 * Brings the hub and the progression up on top of the sound fixture for each test, and lets a test
 * open a window by name and get its logic component back. Open goes through the window manager,
 * lets two frames pass and then looks the window up with Find. If the lookup fails, the console
 * lines and the manager's windows are reported as test failures.
 */
#pragma once

#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/GameManager.h"
#include "progression/Install.h"
#include "tests/ui/windows/SoundFixture.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <string>

namespace game::progression::test {

/// The user-interface layer over the shipped layouts with the progression installed.
struct ProgressionTest : ui::test::SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        UseShippedData();
        GameManager::CreateHub();
        Install();
    }
    void TearDown() override {
        // The time scale is process-wide, so a changed one would carry over into the next test.
        engine::Time::SetTimeScale(1);
        SoundTest::TearDown();
    }
    ui::WindowUIManager& Manager() { return ui::WindowUIManager::Instance(); }
    template <typename Logic>
    Logic* Open(const std::string& name, std::shared_ptr<LogicData> data) {
        Manager().OpenWindow(name, std::move(data));
        Frames(2);
        Logic* logic = Find<Logic>(name);
        if (logic == nullptr) {
            for (const auto& line : console.Lines()) {
                ADD_FAILURE() << static_cast<int>(line.type) << " " << line.text;
            }
            for (const auto& [key, window] : Manager().windows) {
                ADD_FAILURE() << "window " << key << " " << (window != nullptr);
            }
        }
        return logic;
    }
    template <typename Logic>
    Logic* Find(const std::string& name) {
        auto it = Manager().windows.find(name);
        // A name can be present with a null window, so both are checked first.
        return it != Manager().windows.end() && it->second ? it->second->GetComponent<Logic>() : nullptr;
    }
};

} // namespace game::progression::test

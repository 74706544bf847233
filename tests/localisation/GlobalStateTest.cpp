/*
 * Checks how the shared GlobalState picks its first language, tells listeners about a change and
 * turns an asset path into a sprite. The state is a singleton, so what a test sets or subscribes
 * stays until it is reset or removed. The starting language comes from the device locale, which is
 * therefore set before Instance is called.
 */
#include "localisation/GlobalState.h"

#include "engine/core/Application.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Languages::GlobalState;
using Languages::LocalLanguage;

struct GlobalStateTest : ::testing::Test {};

struct Listener {
    std::vector<engine::SystemLanguage> system;
    std::vector<LocalLanguage> local;
    void OnSystem(const engine::SystemLanguage& language) { system.push_back(language); }
    void OnLocal(const LocalLanguage& language) { local.push_back(language); }
};

TEST_F(GlobalStateTest, StartsFromTheEngineLanguageOrEnglish) {
    engine::Application::SetDeviceLocale("fr_FR");
    EXPECT_EQ(GlobalState::Instance().LocaleLanguage(), LocalLanguage::French);
    // Without the reset the instance would keep French and the second locale would not be looked
    // at.
    GlobalState::ResetForTests();
    engine::Application::SetDeviceLocale("ms");
    // The engine has no value for Malay, so the start falls back to English.
    EXPECT_EQ(GlobalState::Instance().LocaleLanguage(), LocalLanguage::English);
}

TEST_F(GlobalStateTest, RecognizerNeverDecidesTheLanguage) {
    engine::Application::SetDeviceLocale("de");
    // The recogniser answers Korean, yet the German of the device wins.
    GlobalState::SetLocaleLanguageRecognizer([] { return LocalLanguage::Korean; });
    EXPECT_EQ(GlobalState::Instance().LocaleLanguage(), LocalLanguage::German);
}

TEST_F(GlobalStateTest, SettingRaisesBothEventsEveryTime) {
    GlobalState& state = GlobalState::Instance();
    Listener listener;
    using SystemCallback = game::EventCallback<engine::SystemLanguage>;
    using LocalCallback = game::EventCallback<LocalLanguage>;
    state.OnLanguageChangedEvent().Add(SystemCallback::Bind<&Listener::OnSystem>(listener));
    state.OnLocalLanguageChangedEvent().Add(LocalCallback::Bind<&Listener::OnLocal>(listener));

    // Malay reaches the system listener as Unknown, while the local listener gets the exact
    // language.
    state.SetLocaleLanguage(LocalLanguage::Malay);
    EXPECT_EQ(state.LocaleLanguageCode(), "ms");
    state.SetLocaleLanguage(LocalLanguage::Malay);
    state.SetLocaleLanguage(engine::SystemLanguage::Japanese);
    EXPECT_EQ(listener.system, (std::vector{engine::SystemLanguage::Unknown, engine::SystemLanguage::Unknown,
                                            engine::SystemLanguage::Japanese}));
    EXPECT_EQ(listener.local, (std::vector{LocalLanguage::Malay, LocalLanguage::Malay, LocalLanguage::Japanese}));

    // Added twice, removed once: still called once.
    state.OnLocalLanguageChangedEvent().Add(LocalCallback::Bind<&Listener::OnLocal>(listener));
    // A callback bound anew to the same object and method equals the one added, and Remove takes
    // out one entry at a time.
    state.OnLocalLanguageChangedEvent().Remove(LocalCallback::Bind<&Listener::OnLocal>(listener));
    listener.local.clear();
    state.SetLocaleLanguage(LocalLanguage::Hindi);
    EXPECT_EQ(listener.local, (std::vector{LocalLanguage::Hindi}));
    // The listener is a local object and the state outlives it, so both callbacks must go before
    // the test ends.
    state.OnLanguageChangedEvent().Remove(SystemCallback::Bind<&Listener::OnSystem>(listener));
    state.OnLocalLanguageChangedEvent().Remove(LocalCallback::Bind<&Listener::OnLocal>(listener));
}

TEST_F(GlobalStateTest, LoadImageFindsTheSpriteNamedByTheResourcePath) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("bubble-l10n-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Sprites/Playground/Tips5");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked up.
    std::ofstream(root / "Sprites/Playground/Tips5/Tip_English.png") << "\x89PNG";
    engine::Application::SetResourcesPath(root);

    GlobalState& state = GlobalState::Instance();
    const auto sprite = state.LoadImage("/Assets/Resources/Sprites/Playground/Tips5/Tip_English.png");
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->name, "Sprites/Playground/Tips5/Tip_English");
    // Each path breaks one condition: the Resources prefix, the exact lower-case extension, an
    // existing file, or staying inside the resource folder.
    for (const char* path :
         {"/Assets/Sprites/Playground/Tips5/Tip_English.png",
          "/Assets/Resources/Sprites/Playground/Tips5/Tip_English.PNG",
          "/Assets/Resources/Sprites/Playground/Tips5/Tip_English.gif",
          "/Assets/Resources/Sprites/Playground/Tips5/Tip_Missing.png", "/Assets/Resources/../../etc/passwd.png", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(state.LoadImage(path).has_value());
    }
    std::filesystem::remove_all(root);
}

} // namespace

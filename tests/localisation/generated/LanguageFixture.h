#pragma once

#include "engine/core/Application.h"
#include "game/foundation/FoundationServices.h"
#include "localisation/GlobalState.h"
#include "localisation/IImageFetcher.h"
#include "localisation/LocaleRuntime.h"
#include "localisation/generated/Install.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace l10n_test {

/// Records the picture paths asked for and answers a sprite named after the path.
class RecordingFetcher : public Languages::IImageFetcher {
public:
    explicit RecordingFetcher(std::vector<std::string>& paths) : m_paths(paths) {}
    std::optional<engine::Sprite> FetchImage(std::string_view path) override {
        m_paths.emplace_back(path);
        return engine::Sprite{std::string(path)};
    }

private:
    std::vector<std::string>& m_paths;
};

/// The generated texts installed as the game installs them, English to start with.
struct LanguageTest : ::testing::Test {
    void SetUp() override {
        Languages::Generated::Install();
        Languages::GlobalState::Instance().SetLocaleLanguage(Languages::LocalLanguage::English);
    }
    void TearDown() override {
        game::FoundationServices::Get().LocalisedText = nullptr;
        game::FoundationServices::Get().InitializeLocale = nullptr;
    }

    static void Use(Languages::LocalLanguage language) {
        Languages::GlobalState::Instance().SetLocaleLanguage(language);
    }
    /// Picture loads go to a recorder from here on.
    void RecordPictures() {
        Languages::GlobalState::Instance().SetFetcher(std::make_unique<RecordingFetcher>(pictures));
    }

    std::vector<std::string> pictures;
};

} // namespace l10n_test

#pragma once

#include "engine/platform/SystemLanguage.h"
#include "game/foundation/common/CallbackList.h"
#include "localisation/IImageFetcher.h"
#include "localisation/LocalLanguage.h"

#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace Languages {

class ILocaleComponent;

/// The display language of the process and its change events. Made on first use: English, or the
/// recognizer's answer, or the engine's system language when it is known. Nothing stores it.
/// Main thread only.
class GlobalState {
public:
    static GlobalState& Instance();
    /// "\/Resources\/(.*)(\.png|\.jpg)": the resource name of a picture path is its first group.
    static const std::regex& ResourcesRegex();
    static LocalLanguage DefaultLanguage();
    /// Stores the recognizer and makes Instance if it is not made yet; an existing instance keeps
    /// its language.
    static void SetLocaleLanguageRecognizer(std::function<LocalLanguage()> recognizer);

    LocalLanguage LocaleLanguage() const noexcept { return m_language; }
    std::string LocaleLanguageCode() const;

    /// Stores the language and raises both events, also when it did not change.
    void SetLocaleLanguage(LocalLanguage language);
    void SetLocaleLanguage(engine::SystemLanguage language);

    /// Listeners of the engine's system language (Malay, Hindi and Unknown arrive as Unknown).
    game::CallbackList<engine::SystemLanguage>& OnLanguageChangedEvent() noexcept { return m_languageChanged; }
    /// Listeners of the display language; the localised components rebind here.
    game::CallbackList<LocalLanguage>& OnLocalLanguageChangedEvent() noexcept { return m_localLanguageChanged; }
    game::CallbackList<ILocaleComponent*>& OnLocaleComponentInitializer() noexcept { return m_componentInitializer; }

    /// For the library's components: hands the component to the initializer listeners.
    void OnInitializedLocaleComponent(ILocaleComponent& component);

    void SetFetcher(std::unique_ptr<IImageFetcher> fetcher);
    /// The picture at a resource path, through the fetcher (a DefaultImageFetcher unless one was set).
    std::optional<engine::Sprite> LoadImage(std::string_view path);

    /// Drops the instance and the recognizer; the next use makes them again. For tests, after
    /// every component that listens is gone.
    static void ResetForTests();

private:
    GlobalState();

    LocalLanguage m_language = LocalLanguage::English;
    std::unique_ptr<IImageFetcher> m_fetcher;
    game::CallbackList<engine::SystemLanguage> m_languageChanged;
    game::CallbackList<LocalLanguage> m_localLanguageChanged;
    game::CallbackList<ILocaleComponent*> m_componentInitializer;
};

} // namespace Languages

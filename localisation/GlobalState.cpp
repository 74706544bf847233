/*
 * Holds the process-wide display language and spreads its changes. A lazily made instance picks
 * the starting language, and SetLocaleLanguage later stores a new one before raising the
 * engine-language event and then the display-language event. Localised components rebind on the
 * second event. Pictures go through a replaceable fetcher owned by the instance.
 */
#include "localisation/GlobalState.h"

#include "engine/core/Application.h"
#include "engine/core/ResetRegistry.h"
#include "localisation/DefaultImageFetcher.h"
#include "localisation/LanguageExtension.h"
#include "localisation/LocaleRuntime.h"

namespace Languages {

namespace {

// A function-local static exists from its first use, so code running during static initialisation
// can call this.
std::unique_ptr<GlobalState>& Slot() {
    static std::unique_ptr<GlobalState> instance;
    return instance;
}

std::function<LocalLanguage()>& Recognizer() {
    static std::function<LocalLanguage()> recognizer;
    return recognizer;
}

} // namespace

GlobalState::GlobalState() {
    // The language stays English when no recognizer is stored and the engine reports Unknown.
    if (const auto& recognizer = Recognizer()) {
        m_language = recognizer();
    } else if (const auto system = engine::Application::systemLanguage(); system != engine::SystemLanguage::Unknown) {
        m_language = LanguageExtension::ToLocal(system);
    }
}

GlobalState& GlobalState::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new GlobalState());
    }
    return *slot;
}

const std::regex& GlobalState::ResourcesRegex() {
    // The group is greedy and runs to the last ".png" or ".jpg": "/Resources/a.png.jpg" gives
    // "a.png".
    static const std::regex pattern(R"(\/Resources\/(.*)(\.png|\.jpg))");
    return pattern;
}

// Needs a registered LocaleRuntime, since Instance throws without one; the current language plays
// no part.
LocalLanguage GlobalState::DefaultLanguage() { return LocaleRuntime::Instance().GetDefaultLanguage(); }

void GlobalState::SetLocaleLanguageRecognizer(std::function<LocalLanguage()> recognizer) {
    // The instance is made before the recognizer is stored, so the recognizer never decides.
    Instance();
    Recognizer() = std::move(recognizer);
}

std::string GlobalState::LocaleLanguageCode() const { return LanguageExtension::ToCode(m_language); }

void GlobalState::SetLocaleLanguage(LocalLanguage language) {
    // Stored before the events, so a listener that reads LocaleLanguage sees the new value.
    m_language = language;
    m_languageChanged.Invoke(LanguageExtension::ToSystem(language));
    m_localLanguageChanged.Invoke(language);
}

void GlobalState::SetLocaleLanguage(engine::SystemLanguage language) {
    SetLocaleLanguage(LanguageExtension::ToLocal(language));
}

void GlobalState::OnInitializedLocaleComponent(ILocaleComponent& component) {
    m_componentInitializer.Invoke(&component);
}

void GlobalState::SetFetcher(std::unique_ptr<IImageFetcher> fetcher) { m_fetcher = std::move(fetcher); }

std::optional<engine::Sprite> GlobalState::LoadImage(std::string_view path) {
    // Setting a null fetcher therefore brings the default one back at the next load.
    if (!m_fetcher) {
        m_fetcher = std::make_unique<DefaultImageFetcher>();
    }
    return m_fetcher->FetchImage(path);
}

void GlobalState::ResetForTests() {
    Slot().reset();
    Recognizer() = nullptr;
}

namespace {
const engine::ResetOnce resetGlobalState{"Languages::GlobalState", [] { GlobalState::ResetForTests(); }};
} // namespace

} // namespace Languages

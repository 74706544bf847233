#pragma once

#include "engine/scene/Sprite.h"
#include "localisation/GlobalState.h"
#include "localisation/ILocaleComponent.h"

#include <optional>
#include <string>
#include <vector>

namespace Languages {

/// What every localised text component shows: its key, in the current language, or the key's text
/// function with the arguments. An empty key leaves the text alone; an argument or function error
/// keeps what was shown.
void BindText(const std::string& key, const std::vector<std::string>& arguments, std::string& text);

/// The picture of a picture key, or nothing for an empty key (the caller then leaves its picture
/// alone). A key other than the two picture keys throws, as LanguageRuntime::FindPicture does.
std::optional<std::optional<engine::Sprite>> FindPictureOf(const std::string& key);

namespace detail {

/// The part every localised component shares: bound at creation, rebound on every language change,
/// no longer called once destroyed. `Base` is the behaviour the component extends; `Self` supplies
/// Bind().
template <typename Self, typename Base>
class LocaleComponent : public Base, public ILocaleComponent {
public:
    void Awake() override {
        Base::Awake();
        static_cast<Self*>(this)->Prepare();
        GlobalState& state = GlobalState::Instance();
        state.OnInitializedLocaleComponent(*this);
        static_cast<Self*>(this)->Bind();
        state.OnLocalLanguageChangedEvent().Add(Listener());
        m_listening = true;
    }

    void OnDestroy() override {
        if (m_listening) {
            GlobalState::Instance().OnLocalLanguageChangedEvent().Remove(Listener());
            m_listening = false;
        }
        Base::OnDestroy();
    }

    void OnLanguageChanged(const LocalLanguage&) {
        GlobalState::Instance().OnInitializedLocaleComponent(*this);
        static_cast<Self*>(this)->Bind();
    }

    /// Looks up what the component needs on its object, before the first Bind.
    void Prepare() {}

private:
    game::EventCallback<LocalLanguage> Listener() {
        return game::EventCallback<LocalLanguage>::template Bind<&LocaleComponent::OnLanguageChanged>(*this);
    }

    bool m_listening = false;
};

} // namespace detail

} // namespace Languages

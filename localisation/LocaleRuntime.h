#pragma once

#include "localisation/IRuntime.h"
#include "localisation/LocaleFunction.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Languages {

/// What GetFormatLocale gives: a text (possibly empty) or, when a parser or the called function
/// failed, an error; callers that show texts keep what they showed on an error.
struct FormatLocaleResult {
    std::string text;
    std::optional<std::string> error;

    bool Failed() const noexcept { return error.has_value(); }
};

/// The library's door to the game's generated texts: forwards to the game's runtime object and
/// calls the generated text functions by name. Main thread only.
class LocaleRuntime : public IRuntime {
public:
    using RuntimeFactory = std::function<std::unique_ptr<IRuntime>()>;

    /// Made on first use from what Register gave. Without it the making fails with NotFoundError
    /// "Can't find class for name Languages.Generated.LanguageRuntime", and so does every later use.
    static LocaleRuntime& Instance();
    /// How the generated part makes itself known; must happen before the first use of Instance.
    /// `functions` must outlive the process (the generator's static table).
    static void Register(RuntimeFactory runtime, std::span<const LocaleFunction> functions);

    LocalLanguage GetDefaultLanguage() override;
    std::optional<std::string> FindProperty(std::string_view key) override;
    std::optional<engine::Sprite> FindPicture(std::string_view key) override;

    /// The function named `key` called with `args` converted to its parameter kinds. An unknown
    /// key, a count that differs from the parameters, or an argument that fails its kind's test
    /// gives the empty text; a parser that rejects an argument that passed its test ("3.5" for an
    /// integer, a number out of range), a function that fails or one that gives no text, gives an error.
    FormatLocaleResult GetFormatLocale(std::string_view key, std::span<const std::string> args);

    /// Forgets the instance and a failed making; the registration stays. For tests.
    static void ResetForTests();

private:
    LocaleRuntime(std::unique_ptr<IRuntime> runtime, std::span<const LocaleFunction> functions);

    std::unique_ptr<IRuntime> m_delegate;
    std::unordered_map<std::string_view, const LocaleFunction*> m_functions;
};

} // namespace Languages

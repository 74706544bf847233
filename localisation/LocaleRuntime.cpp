/*
 * Connects the library to the generated texts. Register stores a runtime factory and a function
 * table, and the first Instance call builds the one runtime from them, so Register has to come
 * first. Plain texts and pictures are passed on to the generated runtime. Texts with arguments are
 * found by function name; their string arguments are converted to the parameter kinds and the
 * function is invoked. A mismatch in name, count or kind gives an empty text, while a parse error,
 * an exception or a missing result gives an error message.
 */
#include "localisation/LocaleRuntime.h"

#include "engine/core/ResetRegistry.h"
#include "localisation/LocalisationErrors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <regex>

namespace Languages {

namespace {

// Kept apart from the instance, so a reset can drop the instance and build it again from the same
// registration.
struct Registration {
    LocaleRuntime::RuntimeFactory runtime;
    std::span<const LocaleFunction> functions;
    bool failed = false;
};

Registration& Registered() {
    static Registration registration;
    return registration;
}

std::unique_ptr<LocaleRuntime>& Slot() {
    static std::unique_ptr<LocaleRuntime> instance;
    return instance;
}

constexpr const char* kMissingRuntime = "Can't find class for name Languages.Generated.LanguageRuntime";

/// Why a conversion stopped: the argument failed its kind's test (the call gives the empty text),
/// or it passed the test and the parser rejected it (the call fails).
enum class Conversion { Done, FailedTest, ParseError };

std::string_view Trim(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative values, which a plain char can have
    // for UTF-8 bytes.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Finds a digit anywhere, so "12abc" passes this test and is rejected by the parser instead.
bool HasDigits(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasDecimal(std::string_view text) {
    // Digits are needed on both sides of the point: "1.5" passes, while "3", ".5" and "3." do not.
    // The pattern is compiled once.
    static const std::regex pattern(R"(\d+\.\d+)");
    return std::regex_search(text.begin(), text.end(), pattern);
}

template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    text = Trim(text);
    // std::from_chars takes a minus but no plus, so the plus is removed first. "+-5" is refused
    // here, because the rest would otherwise parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed and the value must fit T: "12abc" stops early, and
    // 3000000000 is out of range for 32 bits but not for 64.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

template <typename T>
bool ParseReal(std::string_view text, T& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // std::from_chars ignores the C locale, so the decimal separator is a point on every device.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

/// Length in bytes of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // The top bits of the lead byte give the length: 0xC3 & 0xE0 is 0xC0, so 0xC3 opens two bytes.
    // A continuation byte such as 0xA9 matches no case and gives 0.
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

// Writes the member of `out` that belongs to the kind. Numbers pass a loose test first and a
// strict parse second, and which of the two fails decides between an empty text and an error.
Conversion Convert(ParameterKind kind, const std::string& argument, LocaleArgument& out) {
    switch (kind) {
    case ParameterKind::Int32:
    case ParameterKind::Int64: {
        if (argument.empty() || !HasDigits(argument)) {
            return Conversion::FailedTest;
        }
        if (kind == ParameterKind::Int32) {
            std::int32_t value = 0;
            if (!ParseWhole(argument, value)) {
                return Conversion::ParseError;
            }
            out.integer = value;
        } else if (!ParseWhole(argument, out.integer)) {
            return Conversion::ParseError;
        }
        return Conversion::Done;
    }
    case ParameterKind::Single:
    case ParameterKind::Double: {
        // A whole number is not enough here: "3" fails the test and leads to the empty text, "3.0"
        // is accepted, and "1.5.2" passes the test but fails the parse.
        if (argument.empty() || !HasDecimal(argument)) {
            return Conversion::FailedTest;
        }
        if (kind == ParameterKind::Single) {
            // Parsed as float and then widened, so the function receives the value at single
            // precision.
            float value = 0.0f;
            if (!ParseReal(argument, value)) {
                return Conversion::ParseError;
            }
            out.number = value;
        } else if (!ParseReal(argument, out.number)) {
            return Conversion::ParseError;
        }
        return Conversion::Done;
    }
    case ParameterKind::Boolean: {
        if (argument.empty()) {
            return Conversion::FailedTest;
        }
        std::string lower = argument;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Other non-empty texts mean false and not a failure: "True" is true, "1" and "yes" are
        // false.
        out.boolean = lower == "true";
        return Conversion::Done;
    }
    case ParameterKind::Character: {
        // Accepts exactly one UTF-8 character: the length announced by the first byte must equal
        // the whole size. "ab" announces 1 but has 2 bytes; a stray continuation byte announces 0,
        // which no non-empty text matches.
        if (argument.empty() || SequenceLength(static_cast<unsigned char>(argument.front())) != argument.size()) {
            return Conversion::FailedTest;
        }
        out.text = argument;
        return Conversion::Done;
    }
    case ParameterKind::Text: out.text = argument; return Conversion::Done;
    }
    return Conversion::FailedTest;
}

} // namespace

LocaleRuntime::LocaleRuntime(std::unique_ptr<IRuntime> runtime, std::span<const LocaleFunction> functions)
    : m_delegate(std::move(runtime)) {
    for (const LocaleFunction& function : functions) {
        // Stores pointers into the registered table, which must therefore outlive the instance.
        m_functions.emplace(function.name, &function);
    }
}

LocaleRuntime& LocaleRuntime::Instance() {
    auto& slot = Slot();
    if (slot) {
        return *slot;
    }
    Registration& registration = Registered();
    // An empty function table counts as no runtime, just like a missing factory or one that
    // returns null.
    if (!registration.failed && registration.runtime && !registration.functions.empty()) {
        if (auto runtime = registration.runtime()) {
            slot.reset(new LocaleRuntime(std::move(runtime), registration.functions));
            return *slot;
        }
    }
    // Remembered, so later calls throw at once without running the factory again, even after a new
    // Register; ResetForTests clears it.
    registration.failed = true;
    throw NotFoundError(kMissingRuntime);
}

void LocaleRuntime::Register(RuntimeFactory runtime, std::span<const LocaleFunction> functions) {
    // An instance that already exists keeps its old runtime and functions; the new ones count when
    // the next instance is made.
    Registration& registration = Registered();
    registration.runtime = std::move(runtime);
    registration.functions = functions;
}

LocalLanguage LocaleRuntime::GetDefaultLanguage() {
    return m_delegate ? m_delegate->GetDefaultLanguage() : LocalLanguage::English;
}

std::optional<std::string> LocaleRuntime::FindProperty(std::string_view key) {
    return m_delegate ? m_delegate->FindProperty(key) : std::optional<std::string>(std::string());
}

std::optional<engine::Sprite> LocaleRuntime::FindPicture(std::string_view key) {
    return m_delegate ? m_delegate->FindPicture(key) : std::nullopt;
}

FormatLocaleResult LocaleRuntime::GetFormatLocale(std::string_view key, std::span<const std::string> args) {
    const auto found = m_functions.find(key);
    // An unknown name or a wrong argument count is not an error: the result is an empty text,
    // which BindText then shows.
    if (found == m_functions.end()) {
        return {};
    }
    const LocaleFunction& function = *found->second;
    if (args.size() != function.parameters.size()) {
        return {};
    }
    std::vector<LocaleArgument> converted(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Stops at the first argument that cannot be converted, before the function is called. For
        // an Int32 parameter "abc" gives the empty text and "12abc" gives the error.
        switch (Convert(function.parameters[i], args[i], converted[i])) {
        case Conversion::Done: break;
        case Conversion::FailedTest: return {};
        case Conversion::ParseError:
            return {{}, "the argument \"" + args[i] + "\" is not a number of its parameter's kind"};
        }
    }
    std::optional<std::string> text;
    try {
        text = function.invoke(converted);
    } catch (const std::exception& error) {
        return {{}, std::string("the function ") + std::string(key) + " failed: " + error.what()};
    }
    // Having no text is an error here, unlike an empty text, so BindText keeps what was shown.
    if (!text) {
        return {{}, "the function " + std::string(key) + " gave no text"};
    }
    return {*std::move(text), std::nullopt};
}

void LocaleRuntime::ResetForTests() {
    Slot().reset();
    // The factory and the function table stay registered, so the next Instance call can build
    // again without a new Register.
    Registered().failed = false;
}

namespace {
const engine::ResetOnce resetLocaleRuntime{"Languages::LocaleRuntime", [] { LocaleRuntime::ResetForTests(); }};
} // namespace

} // namespace Languages

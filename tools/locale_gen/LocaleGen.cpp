// Compiles the language sources under data/Localisation/ into the generated text tables: one class
// per language file and the text access Locale over all of them. The first file must be the English
// one; its key order is the order of every table and of the accessors. Fails (exit 1, the file and
// the reason on stderr) on anything out of shape, so a broken source never reaches the game.
//
// usage: bubble_locale_gen OUTPUT_DIR LanguageEn.json [LanguageXx.json ...]
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Carries only the reason for stopping. The loops in main put the file name or the tool name in
// front of it before printing to stderr.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The ten functions built from a pattern, with their parameters, in the order they are declared.
struct PatternFunction {
    // Used three ways: as the member looked up in a source's "patterns" object, as the name of the
    // generated function, and as the key of its row in the by-name table.
    const char* name;
    // Each becomes a std::int32_t parameter of that name in the generated code, so it must be a
    // valid C++ identifier. The order fixes the positions in the call by name.
    std::vector<const char*> parameters;
};

// Adding an entry makes every language source need a text of that name, because Load demands
// exactly these members. The by-name table in WriteLocale has kInt constants for one to three
// parameters only, so a fourth parameter needs a new constant there.
const std::vector<PatternFunction> kPatterns = {
    {"SeasonDialogNewSeasonContent", {"count", "day", "hour"}},
    {"WeeklySignDialogDays", {"day"}},
    {"SeasonBannerUnlock", {"count"}},
    {"SeasonPanelTime", {"day", "hour"}},
    {"More", {"value"}},
    {"TaskCompleted", {"value"}},
    {"TaskEliminate", {"value"}},
    {"TaskDrop", {"value"}},
    {"TaskBounce", {"value"}},
    {"TaskStarts", {"value"}},
};

// A language may leave out either of these, but the English source must have both, since the
// generated Locale falls back to the English function.
const std::vector<const char*> kPictures = {"CoinLevelCongratulation", "PlaygroundTip5"};

// One loaded source, complete once Load returns it. The vectors for patterns and pictures run
// parallel to kPatterns and kPictures, so the writers address them by the same index.
struct Language {
    // Equals the stem of the source file, and names the generated class as well as its .h and .cpp
    // files.
    std::string className;
    std::string language; ///< the LocalLanguage member it serves
    // Key and text pairs in the order of the source file, which ordered_json preserves; a sorting
    // JSON type would break the order comparison in Load.
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::string> patterns; ///< in kPatterns order
    std::optional<std::string> bigboxPrefix;
    std::string bigboxSuffix;
    std::vector<std::optional<std::string>> pictures; ///< in kPictures order
};

/// Reads JSON and refuses an object that names a member twice (a silently lost text otherwise).
Json ParseStrict(const fs::path& file) {
    // Binary mode hands the bytes to the parser unchanged, without any translation of line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw Failure("cannot read the file");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // One set of names for each object still open, innermost last. The same name may therefore
    // appear in two different objects, such as a key in "texts" and in "pictures", but not twice
    // in one.
    std::vector<std::set<std::string>> seen;
    std::string duplicate;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            seen.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            // Names of a closed object must go, or the next key of the enclosing object would be
            // checked against the wrong set.
            seen.pop_back();
        } else if (event == Json::parse_event_t::key && !seen.empty()) {
            // insert reports false in second when the name was already there. Only the first
            // duplicate is remembered, so the message names the earliest one in the file.
            if (!seen.back().insert(parsed.get<std::string>()).second && duplicate.empty()) {
                duplicate = parsed.get<std::string>();
            }
        }
        // Returning true keeps every parsed element; the callback only observes and never filters.
        return true;
    };
    Json json;
    try {
        json = Json::parse(buffer.str(), callback);
    } catch (const Json::exception& error) {
        // Turns the library's exception into a Failure, since the loading loop in main catches
        // nothing else.
        throw Failure(std::string("not JSON: ") + error.what());
    }
    if (!duplicate.empty()) {
        throw Failure("the member \"" + duplicate + "\" is named twice");
    }
    return json;
}

// The shared gate for reading a source: a missing member and one of another type both end the run.
// The result refers into the given object, so that object must outlive it.
const Json& Member(const Json& object, const std::string& name, Json::value_t type) {
    if (!object.is_object() || !object.contains(name)) {
        throw Failure("missing \"" + name + "\"");
    }
    const Json& member = object.at(name);
    if (member.type() != type) {
        throw Failure("\"" + name + "\" has the wrong type");
    }
    return member;
}

std::string Text(const Json& object, const std::string& name) {
    return Member(object, name, Json::value_t::string).get<std::string>();
}

// Builds a Language from one source and throws Failure at the first thing out of shape. For the
// first source english is null and its own keys become the reference; later ones are compared with
// it.
Language Load(const fs::path& file, const Language* english) {
    // Must stay alive through the whole function, as the objects fetched with Member below are
    // references into it.
    const Json json = ParseStrict(file);
    Language language;
    language.className = Text(json, "class");
    language.language = Text(json, "language");
    // The class name decides the output file names in WriteClass, so tying it to the source's stem
    // lets a generated file be traced back to its source.
    if (file.stem().string() != language.className) {
        throw Failure("the class " + language.className + " must live in " + language.className + ".json");
    }
    for (const auto& [key, value] : Member(json, "texts", Json::value_t::object).items()) {
        if (!value.is_string()) {
            throw Failure("the text of " + key + " is not a text");
        }
        language.texts.emplace_back(key, value.get<std::string>());
    }
    if (english != nullptr) {
        // Comparing the sizes first keeps the index into the English list within range in the loop
        // below.
        if (language.texts.size() != english->texts.size()) {
            throw Failure("has " + std::to_string(language.texts.size()) + " texts, English has " +
                          std::to_string(english->texts.size()));
        }
        // Position by position, so a swapped pair is refused even though both keys exist. The
        // message counts from one: a mismatch at index 4 is reported as text 5.
        for (std::size_t i = 0; i < language.texts.size(); ++i) {
            if (language.texts[i].first != english->texts[i].first) {
                throw Failure("text " + std::to_string(i + 1) + " is " + language.texts[i].first + ", English has " +
                              english->texts[i].first + " there");
            }
        }
    }
    const Json& patterns = Member(json, "patterns", Json::value_t::object);
    // The equal count together with the loop below, which demands each known name, rules out
    // unknown names: ten members that include all ten functions leave no room for another.
    if (patterns.size() != kPatterns.size()) {
        throw Failure("\"patterns\" must hold exactly the ten pattern functions");
    }
    for (const PatternFunction& function : kPatterns) {
        language.patterns.push_back(Text(patterns, function.name));
    }
    const Json& bigbox = Member(json, "TaskBigbox", Json::value_t::object);
    if (bigbox.contains("prefix")) {
        language.bigboxPrefix = Text(bigbox, "prefix");
    }
    language.bigboxSuffix = Text(bigbox, "suffix");
    // Detects extra members by count, after both known names were read. With a prefix and a suffix
    // two members are expected, so a third one gives 3 against 2 and fails.
    if (bigbox.size() != (language.bigboxPrefix ? 2u : 1u)) {
        throw Failure("\"TaskBigbox\" holds only \"prefix\" and \"suffix\"");
    }
    const Json& pictures = Member(json, "pictures", Json::value_t::object);
    // Counts the pictures that were recognised. If the source names two pictures and only one is
    // in kPictures, 1 differs from 2 and the source is refused, which catches a misspelt name that
    // would otherwise be ignored.
    std::size_t known = 0;
    for (const char* picture : kPictures) {
        if (pictures.contains(picture)) {
            language.pictures.push_back(Text(pictures, picture));
            ++known;
        } else {
            // The empty entry holds the place, so that index i still means kPictures[i] for the
            // pictures after it.
            language.pictures.push_back(std::nullopt);
        }
    }
    if (known != pictures.size()) {
        throw Failure("\"pictures\" names a picture function that does not exist");
    }
    return language;
}

/// A C++ string literal of UTF-8 text; bytes beyond ASCII pass through unchanged.
std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Quotes, backslashes and line breaks would end or corrupt the literal in the generated
        // source, so they are written as escapes.
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
            // negative there, compare below 0x20 and be escaped.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                // Always three octal digits, the most such an escape can take, so a digit
                // following in the text is not absorbed. Byte 0x01 followed by the character 7
                // becomes \0017, which reads back as those two characters. The result needs five
                // bytes with its terminator.
                std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// The parameter list for declarations and definitions: day and hour give "std::int32_t day,
// std::int32_t hour". Header and source both use it, so their signatures agree.
std::string Parameters(const PatternFunction& function) {
    std::string out;
    for (const char* parameter : function.parameters) {
        out += (out.empty() ? "" : ", ") + std::string("std::int32_t ") + parameter;
    }
    return out;
}

// The matching list of bare names, "day, hour", for the calls inside generated bodies. It follows
// the same order as Parameters.
std::string Arguments(const PatternFunction& function) {
    std::string out;
    for (const char* parameter : function.parameters) {
        out += (out.empty() ? "" : ", ") + std::string(parameter);
    }
    return out;
}

void Write(const fs::path& path, const std::string& content) {
    // Unchanged outputs keep their time stamps, so a data edit rebuilds only what it changed.
    if (std::ifstream in(path, std::ios::binary); in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == content) {
            return;
        }
    }
    // Reached when the file is absent, unreadable or different. Binary mode writes the bytes as
    // they are, which the byte-for-byte comparison above relies on at the next run.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // A stream that could not be opened is still in its failed state here, so one test covers both
    // opening and inserting.
    if (!out) {
        throw Failure("cannot write " + path.string());
    }
}

// The first line of every generated file, from both WriteClass and WriteLocale.
constexpr const char* kBanner = "// Generated by bubble_locale_gen from data/Localisation/; edit the sources there.\n";

// Writes the header and the source of one language's class. The class offers the text lookup, all
// pattern functions and TaskBigbox, but only those pictures the language has.
void WriteClass(const fs::path& dir, const Language& language) {
    std::ostringstream h;
    h << kBanner << "#pragma once\n\n#include \"engine/scene/Sprite.h\"\n\n#include <cstdint>\n#include <optional>\n"
      << "#include <string>\n#include <string_view>\n#include <unordered_map>\n\n"
      << "namespace Languages::Generated {\n\n"
      << "/// The " << language.language << " texts and pictures.\n"
      << "class " << language.className << " {\npublic:\n"
      << "    /// Key to text; built on the first call and never changed afterwards.\n"
      << "    static const std::unordered_map<std::string_view, std::string_view>& Properties();\n"
      << "    /// The text of a key, found even when empty; nothing for a key the table lacks.\n"
      << "    static std::optional<std::string_view> ReadProperty(std::string_view key);\n\n";
    for (const PatternFunction& function : kPatterns) {
        h << "    static std::string " << function.name << "(" << Parameters(function) << ");\n";
    }
    h << "    static std::string TaskBigbox(std::string_view value);\n";
    // A picture the language lacks gets no declaration at all. The definitions below and the
    // dispatch in WriteLocale use the same test; if one of them differed, the generated code would
    // not build.
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        if (language.pictures[i]) {
            h << "    static std::optional<engine::Sprite> " << kPictures[i] << "();\n";
        }
    }
    h << "};\n\n} // namespace Languages::Generated\n";
    Write(dir / (language.className + ".h"), h.str());

    std::ostringstream c;
    // The array size is written as a number, so the loop below must emit exactly one row for each
    // text.
    c << kBanner << "#include \"localisation/generated/" << language.className << ".h\"\n\n"
      << "#include \"localisation/generated/LanguageTable.h\"\n\n#include \"localisation/GlobalState.h\"\n\n"
      << "#include <array>\n#include <utility>\n\nnamespace Languages::Generated {\n\nnamespace {\n\n"
      << "constexpr std::array<std::pair<std::string_view, std::string_view>, " << language.texts.size()
      << "> kTexts{{\n";
    for (const auto& [key, text] : language.texts) {
        c << "    {" << Literal(key) << ", " << Literal(text) << "},\n";
    }
    c << "}};\n\n} // namespace\n\n"
      << "const std::unordered_map<std::string_view, std::string_view>& " << language.className
      << "::Properties() {\n    static const auto table = BuildTable(kTexts);\n    return table;\n}\n\n"
      << "std::optional<std::string_view> " << language.className
      << "::ReadProperty(std::string_view key) {\n    return Lookup(Properties(), key);\n}\n\n";
    // The index pairs each function with the language's pattern at the same place. For
    // SeasonPanelTime the generated body passes {day, hour} to FormatPattern, so the values arrive
    // in the declared order.
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        const PatternFunction& function = kPatterns[i];
        c << "std::string " << language.className << "::" << function.name << "(" << Parameters(function)
          << ") {\n    return FormatPattern(" << Literal(language.patterns[i]) << ", {" << Arguments(function)
          << "});\n}\n\n";
    }
    c << "std::string " << language.className << "::TaskBigbox(std::string_view value) {\n"
      << "    return Concatenate(" << Literal(language.bigboxPrefix.value_or("")) << ", value, "
      << Literal(language.bigboxSuffix) << ");\n}\n";
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        if (language.pictures[i]) {
            c << "\nstd::optional<engine::Sprite> " << language.className << "::" << kPictures[i] << "() {\n"
              << "    return GlobalState::Instance().LoadImage(" << Literal(*language.pictures[i]) << ");\n}\n";
        }
    }
    c << "\n} // namespace Languages::Generated\n";
    Write(dir / (language.className + ".cpp"), c.str());
}

// Writes the class the game calls. It declares one accessor for every English key, and its
// functions choose a language class at each call, with English as the fallback.
void WriteLocale(const fs::path& dir, const std::vector<Language>& languages) {
    // A reference into the vector, not a copy: the dispatch below recognises English by its
    // address. The list must not be empty, which main ensures.
    const Language& english = languages.front();
    std::ostringstream h;
    h << kBanner
      << "#pragma once\n\n#include \"localisation/LocaleFunction.h\"\n\n#include \"engine/scene/Sprite.h\"\n\n"
      << "#include <cstdint>\n#include <optional>\n#include <span>\n#include <string>\n#include <string_view>\n\n"
      << "namespace Languages::Generated {\n\n"
      << "/// The game's texts and localised pictures in the current language, read at every call; a key\n"
      << "/// the language's table lacks, and every language without a table, reads English. Main thread only.\n"
      << "class Locale {\npublic:\n"
      << "    /// Nothing when not even English has the key.\n"
      << "    static std::optional<std::string_view> GetProperty(std::string_view key);\n\n";
    // Each key is written as a function name here, so it must be a valid C++ identifier that
    // differs from the pattern and picture names.
    for (const auto& [key, text] : english.texts) {
        h << "    static std::string_view " << key << "();\n";
    }
    h << "\n    // Texts with values: the current language's own pattern, without fallback per key.\n";
    for (const PatternFunction& function : kPatterns) {
        h << "    static std::string " << function.name << "(" << Parameters(function) << ");\n";
    }
    h << "    static std::string TaskBigbox(std::string_view value);\n\n";
    for (const char* picture : kPictures) {
        h << "    static std::optional<engine::Sprite> " << picture << "();\n";
    }
    h << "\n    /// Every function above by its exact name, for calls by name.\n"
      << "    static std::span<const LocaleFunction> Functions();\n};\n\n} // namespace Languages::Generated\n";
    Write(dir / "Locale.h", h.str());

    std::ostringstream c;
    c << kBanner << "#include \"localisation/generated/Locale.h\"\n\n";
    for (const Language& language : languages) {
        c << "#include \"localisation/generated/" << language.className << ".h\"\n";
    }
    c << "\n#include \"localisation/GlobalState.h\"\n\n#include <array>\n\nnamespace Languages::Generated {\n\n"
      << "namespace {\n\nLocalLanguage Current() { return GlobalState::Instance().LocaleLanguage(); }\n\n"
      << "/// The current language's table lookup; nothing for a language without a table.\n"
      << "std::optional<std::string_view> ReadCurrent(LocalLanguage language, std::string_view key) {\n"
      << "    switch (language) {\n";
    // One case for each language. Two sources for the same LocalLanguage member would give
    // duplicate case labels, which main prevents by refusing the second.
    for (const Language& language : languages) {
        c << "    case LocalLanguage::" << language.language << ":\n        return " << language.className
          << "::ReadProperty(key);\n";
    }
    // In the generated GetProperty, English skips ReadCurrent and goes straight to its own table.
    // Another language is asked first, and both a missing key and a missing table end in the
    // English lookup.
    c << "    default:\n        return std::nullopt;\n    }\n}\n\n} // namespace\n\n"
      << "std::optional<std::string_view> Locale::GetProperty(std::string_view key) {\n"
      << "    const LocalLanguage language = Current();\n"
      << "    if (language != LocalLanguage::" << english.language << ") {\n"
      << "        if (auto text = ReadCurrent(language, key)) {\n            return text;\n        }\n    }\n"
      << "    return " << english.className << "::ReadProperty(key);\n}\n\n";
    // Goes through GetProperty, so each accessor has the same fallback for a single key; the
    // pattern functions below have none.
    for (const auto& [key, text] : english.texts) {
        c << "std::string_view Locale::" << key << "() { return GetProperty(" << Literal(key)
          << ").value_or(std::string_view()); }\n";
    }
    // Emits a function that switches on the current language and forwards the call. The has test
    // tells whether a language class has the function.
    const auto dispatch = [&](const std::string& signature, const std::string& call,
                              const std::function<bool(const Language&)>& has) {
        c << "\n" << signature << " {\n    switch (Current()) {\n";
        for (const Language& language : languages) {
            // English needs no case because the default branch calls it. If a language lacks
            // PlaygroundTip5, it gets no case either, and its players see the English picture.
            if (&language != &english && has(language)) {
                c << "    case LocalLanguage::" << language.language << ":\n        return " << language.className
                  << "::" << call << ";\n";
            }
        }
        c << "    default:\n        return " << english.className << "::" << call << ";\n    }\n}\n";
    };
    for (const PatternFunction& function : kPatterns) {
        // For SeasonPanelTime the first argument is the full signature with types, and the second
        // is the call "SeasonPanelTime(day, hour)". No filter is needed, since Load requires every
        // pattern in every language.
        dispatch(std::string("std::string Locale::") + function.name + "(" + Parameters(function) + ")",
                 std::string(function.name) + "(" + Arguments(function) + ")", [](const Language&) { return true; });
    }
    dispatch("std::string Locale::TaskBigbox(std::string_view value)", "TaskBigbox(value)",
             [](const Language&) { return true; });
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        // The default branch calls the English class without a test, so a picture missing there
        // would be a call to a function that was never declared.
        if (!english.pictures[i]) {
            throw Failure("the English table must have every picture function");
        }
        dispatch(std::string("std::optional<engine::Sprite> Locale::") + kPictures[i] + "()",
                 std::string(kPictures[i]) + "()",
                 [i](const Language& language) { return language.pictures[i].has_value(); });
    }

    // The table of functions by name.
    c << "\nnamespace {\n\n"
      << "constexpr std::array<ParameterKind, 0> kNone{};\n"
      << "constexpr std::array<ParameterKind, 1> kText{ParameterKind::Text};\n"
      << "constexpr std::array<ParameterKind, 1> kInt1{ParameterKind::Int32};\n"
      << "constexpr std::array<ParameterKind, 2> kInt2{ParameterKind::Int32, ParameterKind::Int32};\n"
      << "constexpr std::array<ParameterKind, 3> kInt3{ParameterKind::Int32, ParameterKind::Int32, "
         "ParameterKind::Int32};\n\n"
      << "std::int32_t Int(std::span<const LocaleArgument> arguments, std::size_t i) {\n"
      << "    return static_cast<std::int32_t>(arguments[i].integer);\n}\n\n"
      << "std::optional<std::string> Picture(const std::optional<engine::Sprite>& sprite) {\n"
      << "    return sprite ? std::optional<std::string>(sprite->name) : std::nullopt;\n}\n\n"
      << "const std::array<LocaleFunction, " << english.texts.size() + kPatterns.size() + 2 + kPictures.size()
      << "> kFunctions{{\n"
      << "    {\"GetProperty\", kText, [](std::span<const LocaleArgument> a) -> std::optional<std::string> {\n"
      << "         auto text = Locale::GetProperty(a[0].text.value_or(std::string()));\n"
      << "         return text ? std::optional<std::string>(*text) : std::nullopt;\n     }},\n";
    // The rows must add up to the array size written above: the texts, the patterns, the pictures,
    // and two more for GetProperty and TaskBigbox. With 100 texts that is 100 + 10 + 2 + 2 = 114.
    for (const auto& [key, text] : english.texts) {
        c << "    {" << Literal(key) << ", kNone, [](std::span<const LocaleArgument>) -> std::optional<std::string> "
          << "{ return std::string(Locale::" << key << "()); }},\n";
    }
    // The parameter count selects the constant by name, and each argument is read by position.
    // SeasonPanelTime gets kInt2 and calls Locale with "Int(a, 0), Int(a, 1)".
    for (const PatternFunction& function : kPatterns) {
        std::string args;
        for (std::size_t i = 0; i < function.parameters.size(); ++i) {
            args += (i == 0 ? "" : ", ") + std::string("Int(a, ") + std::to_string(i) + ")";
        }
        c << "    {\"" << function.name << "\", kInt" << function.parameters.size()
          << ", [](std::span<const LocaleArgument> a) -> std::optional<std::string> { return Locale::" << function.name
          << "(" << args << "); }},\n";
    }
    // The temporary string made from the argument lives until the call has returned, which
    // suffices for the view parameter because the result is an owned string.
    c << "    {\"TaskBigbox\", kText, [](std::span<const LocaleArgument> a) -> std::optional<std::string> {\n"
      << "         return Locale::TaskBigbox(a[0].text.value_or(std::string()));\n     }},\n";
    // Called by name, a picture yields the name of its sprite as text, or nothing when there is no
    // sprite.
    for (const char* picture : kPictures) {
        c << "    {\"" << picture
          << "\", kNone, [](std::span<const LocaleArgument>) { return Picture(Locale::" << picture << "()); }},\n";
    }
    c << "}};\n\n} // namespace\n\n"
      << "std::span<const LocaleFunction> Locale::Functions() { return kFunctions; }\n\n"
      << "} // namespace Languages::Generated\n";
    Write(dir / "Locale.cpp", c.str());
}

} // namespace

int main(int argc, char** argv) {
    // At least the output directory and one source are needed. Wrong usage exits with 2, which
    // sets it apart from the 1 of a failed run.
    if (argc < 3) {
        std::cerr << "usage: bubble_locale_gen OUTPUT_DIR LanguageEn.json [LanguageXx.json ...]\n";
        return 2;
    }
    const fs::path out = argv[1];
    std::vector<Language> languages;
    // The LocalLanguage members that already have a table.
    std::set<std::string> served;
    // All sources are loaded and checked before the first output is written, so a broken source
    // leaves the generated files untouched.
    for (int i = 2; i < argc; ++i) {
        try {
            // The first source gets a null pointer and so serves as English. The pointer to the
            // front is taken anew for each file and used only during Load, so the vector may move
            // its elements when it grows.
            languages.push_back(Load(argv[i], languages.empty() ? nullptr : &languages.front()));
            if (!served.insert(languages.back().language).second) {
                throw Failure("a second table for " + languages.back().language);
            }
        } catch (const Failure& failure) {
            std::cerr << argv[i] << ": " << failure.what() << "\n";
            return 1;
        }
    }
    // Catches std::exception rather than Failure, because the filesystem calls throw their own
    // errors.
    try {
        fs::create_directories(out);
        for (const Language& language : languages) {
            WriteClass(out, language);
        }
        WriteLocale(out, languages);
    } catch (const std::exception& failure) {
        std::cerr << "bubble_locale_gen: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

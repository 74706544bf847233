/*
 * Reads JSON text into a tree of Value objects with a tolerant hand-written parser. Deserialize
 * checks the length and starts a Parser, whose ParseValue looks at one character and hands over to
 * the map, list, string or number reader; maps and lists call ParseValue again for their contents.
 * The read position m_at is the shared state, and a reader leaves it just behind what it consumed.
 * A failure inside a container travels up as nullopt, so the caller gets an empty Value and not a
 * partial tree.
 */
#include "analytics/extensions/JsonClient.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace Kelvra::UserValueEvent {

// A linear search, as the map is a sequence of members in text order. A value that is no map gives
// null, the same as a missing key. The pointer refers into this value and ends with it.
const JsonClient::Value* JsonClient::Value::Find(std::string_view key) const noexcept {
    if (const Map* map = AsMap()) {
        for (const auto& [name, value] : *map) {
            if (name == key) {
                return &value;
            }
        }
    }
    return nullptr;
}

namespace {

using Value = JsonClient::Value;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// These characters end an unquoted word, so in {"a":12} the number stops before the brace.
bool IsWordBreak(char c) {
    return IsWhite(c) || c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"';
}

// The caller passes four hex digits, so the code is at most 0xFFFF and three bytes are enough. For
// example, 0xE9 needs two: 0xC0 | 3 and 0x80 | 0x29, which gives C3 A9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

/// Recursive descent over the text; nullopt is a failed value, an absent Value a literal null.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<Value> ParseValue(int depth) {
        SkipWhite();
        if (AtEnd()) {
            return std::nullopt;
        }
        const char c = m_text[m_at];
        switch (c) {
        // Depth counts the containers already open. Refusing here bounds the recursion, so nested
        // input cannot exhaust the stack beyond MaxDepth levels.
        case '{': return depth >= JsonClient::MaxDepth ? std::nullopt : ParseMap(depth + 1);
        case '[': return depth >= JsonClient::MaxDepth ? std::nullopt : ParseList(depth + 1);
        case '"': {
            auto text = ParseString();
            if (!text) {
                return std::nullopt;
            }
            return Value{std::move(*text)};
        }
        case '}':
        case ']':
        case ',':
        // A closing or separating character where a value is due is a failure, as in {"a":}.
        // ParseList consumes its own commas and bracket before it asks for a value.
        case ':': return std::nullopt;
        default: break;
        }
        // Word breaks were all handled above, so the word has at least one character. Literals
        // must match it whole and in lower case: "True" and "nullx" both fail.
        const std::string_view word = NextWord();
        if (c == '-' || (c >= '0' && c <= '9')) {
            return ParseNumber(word);
        }
        if (word == "true") {
            return Value{true};
        }
        if (word == "false") {
            return Value{false};
        }
        if (word == "null") {
            return Value{};
        }
        return std::nullopt;
    }

private:
    bool AtEnd() const { return m_at >= m_text.size(); }
    void SkipWhite() {
        while (!AtEnd() && IsWhite(m_text[m_at])) {
            ++m_at;
        }
    }
    std::string_view NextWord() {
        const std::size_t start = m_at;
        while (!AtEnd() && !IsWordBreak(m_text[m_at])) {
            ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }

    // Never fails: a word that starts like a number but cannot be read whole becomes 0, so 12abc
    // does not spoil the document around it.
    static Value ParseNumber(std::string_view word) {
        // The spelling picks the type: 5 is stored as a 64-bit integer, 5.0 and 5e0 as doubles. A
        // whole number beyond 64 bits is reported as an error by from_chars and reads as 0.
        if (word.find_first_of(".Ee") == std::string_view::npos) {
            std::int64_t whole = 0;
            auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), whole);
            // from_chars stops at the first character it cannot use and still reports success, so
            // the end must be compared as well.
            if (error != std::errc() || end != word.data() + word.size()) {
                whole = 0;
            }
            return Value{whole};
        }
        // Any number style: a leading '+' or surrounding text makes it unreadable, which reads as 0.
        double number = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (error != std::errc() || end != word.data() + word.size()) {
            number = 0;
        }
        return Value{number};
    }

    // Expects m_at on the opening quote, which both callers have checked. Bytes other than quote
    // and backslash are copied unchanged, so UTF-8 in the input passes through.
    std::optional<std::string> ParseString() {
        ++m_at; // the opening quote
        std::string out;
        while (!AtEnd()) {
            const char c = m_text[m_at++];
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd()) {
                break;
            }
            const char escaped = m_text[m_at++];
            switch (escaped) {
            case '"':
            case '\\':
            case '/': out += escaped; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // m_at never passes the end of the text, so this unsigned subtraction cannot wrap.
                if (m_text.size() - m_at < 4) {
                    return std::nullopt;
                }
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    const char h = m_text[m_at++];
                    // Shifts in four bits per digit, the highest first: 00e9 goes 0, 0, 0xE, 0xE9.
                    // A character that is no hex digit fails the whole string.
                    code <<= 4;
                    if (h >= '0' && h <= '9') {
                        code |= static_cast<unsigned>(h - '0');
                    } else if (h >= 'a' && h <= 'f') {
                        code |= static_cast<unsigned>(h - 'a' + 10);
                    } else if (h >= 'A' && h <= 'F') {
                        code |= static_cast<unsigned>(h - 'A' + 10);
                    } else {
                        return std::nullopt;
                    }
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                // Any other escaped character is dropped.
                break;
            }
        }
        // Text runs to the end of the input when no quote closes it.
        return out;
    }

    // Takes the depth already raised by one and passes it on unchanged, so sibling members share a
    // level.
    std::optional<Value> ParseMap(int depth) {
        ++m_at;
        JsonClient::Map map;
        while (true) {
            SkipWhite();
            if (AtEnd()) {
                return std::nullopt;
            }
            const char c = m_text[m_at];
            // Commas are skipped wherever a key could start and are not required, so {,"a":1
            // "b":2,} gives two members.
            if (c == ',') {
                ++m_at;
                continue;
            }
            if (c == '}') {
                ++m_at;
                return Value{std::move(map)};
            }
            if (c != '"') {
                return std::nullopt;
            }
            auto key = ParseString();
            if (!key) {
                return std::nullopt;
            }
            SkipWhite();
            if (AtEnd() || m_text[m_at] != ':') {
                return std::nullopt;
            }
            ++m_at;
            auto value = ParseValue(depth);
            if (!value) {
                return std::nullopt;
            }
            bool replaced = false;
            // Keeps keys unique: a repeated key takes the last value but stays in its first place,
            // so {"a":1,"b":2,"a":3} gives a=3, then b=2. Find relies on this when it returns the
            // first match.
            for (auto& [name, existing] : map) {
                if (name == *key) {
                    existing = std::move(*value);
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                // The key is moved from only here, after the comparisons above are finished with
                // it.
                map.push_back(JsonClient::Member{std::move(*key), std::move(*value)});
            }
        }
    }

    std::optional<Value> ParseList(int depth) {
        ++m_at;
        JsonClient::List list;
        while (true) {
            SkipWhite();
            if (AtEnd()) {
                return std::nullopt;
            }
            const char c = m_text[m_at];
            // As in maps, commas only separate: [1,,2] gives two entries and no gap.
            if (c == ',') {
                ++m_at;
                continue;
            }
            if (c == ']') {
                ++m_at;
                return Value{std::move(list)};
            }
            auto value = ParseValue(depth);
            if (!value) {
                return std::nullopt;
            }
            list.push_back(std::move(*value));
        }
    }

    // A view only, so the text must outlive the parser. The finished values hold their own strings
    // and do not depend on it.
    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

JsonClient::Value JsonClient::Deserialize(const std::optional<std::string>& json) {
    if (!json) {
        return Value{};
    }
    // The explicit view selects the other overload; a plain std::string would convert equally well
    // to either parameter.
    return Deserialize(std::string_view(*json));
}

JsonClient::Value JsonClient::Deserialize(std::string_view json) {
    if (json.size() > MaxLength) {
        return Value{};
    }
    Parser parser(json);
    // Only the first value is read, and text after it is not looked at.
    auto value = parser.ParseValue(0);
    // A failed parse and a literal null give the same empty Value, so callers cannot tell them
    // apart.
    return value ? std::move(*value) : Value{};
}

} // namespace Kelvra::UserValueEvent

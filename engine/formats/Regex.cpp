#include "engine/formats/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace engine {

struct Regex::Code {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr; ///< the limits; only read while matching
    ~Code() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

namespace {
/// One match's offsets, reused by every match on the thread: a match needs no more to tell it matched.
pcre2_match_data* MatchData() {
    struct Owned {
        pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
        ~Owned() { pcre2_match_data_free(data); }
    };
    thread_local Owned owned;
    return owned.data;
}
} // namespace

std::optional<Regex> Regex::Compile(std::string_view pattern, std::string* error) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF,
                                     &errorCode, &errorOffset, nullptr);
    if (code == nullptr) {
        if (error != nullptr) {
            PCRE2_UCHAR buffer[256];
            pcre2_get_error_message(errorCode, buffer, sizeof buffer);
            *error = reinterpret_cast<const char*>(buffer);
        }
        return std::nullopt;
    }
    auto owned = std::make_shared<Code>();
    owned->code = code;
    // Compiled to machine code where the library can (it keeps the match limit); else interpreted.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    owned->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(owned->context, kMatchLimit);
    pcre2_set_depth_limit(owned->context, 10'000);
    return Regex(std::move(owned));
}

bool Regex::IsMatch(std::string_view text) const {
    // Invalid UTF-8 in the text is not an error here: the line simply does not match. A vector too
    // small for the captures still reports a match (0).
    const int rc = pcre2_match(m_code->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, MatchData(),
                               m_code->context);
    return rc >= 0;
}

} // namespace engine

#include "engine/formats/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace engine {

struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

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
    return Regex(std::move(owned));
}

bool Regex::IsMatch(std::string_view text) const {
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, 10'000);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(m_code->code, nullptr);
    // Invalid UTF-8 in the text is not an error here: the line simply does not match.
    int rc = pcre2_match(m_code->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, context);
    pcre2_match_data_free(data);
    pcre2_match_context_free(context);
    return rc >= 0;
}

} // namespace engine

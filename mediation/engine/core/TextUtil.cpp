/*
 * Cuts UTF-8 text by counting the bytes that begin a character and stopping at the one after the
 * last wanted.
 */
#include "mediation/engine/core/TextUtil.h"

namespace OrvanMediation {

std::string FirstChars(std::string_view text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx and are not counted: one character of "éa" is
        // its first two bytes.
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts) {
            if (chars == count) {
                return std::string(text.substr(0, i));
            }
            ++chars;
        }
    }
    return std::string(text);
}

} // namespace OrvanMediation

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// A missing object or text where one is required.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Preconditions {
public:
    template <typename T>
    static T* CheckNotNull(T* reference, const std::string& errorMessage) {
        if (reference == nullptr) {
            throw NullReferenceError(errorMessage);
        }
        return reference;
    }
    /// An empty text counts as missing; a text of blanks passes.
    static void CheckNotNullNotEmpty(std::string_view text, const std::string& errorMessage) {
        if (text.empty()) {
            throw NullReferenceError(errorMessage);
        }
    }
};

} // namespace OrvanMediation

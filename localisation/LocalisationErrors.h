#pragma once

#include <stdexcept>
#include <string>

namespace Languages {

/// An operation that does not accept its input; carries no message unless one is given.
class NotSupportedError : public std::logic_error {
public:
    NotSupportedError() : std::logic_error("") {}
    explicit NotSupportedError(const std::string& message) : std::logic_error(message) {}
};

/// A part the library needs is not there.
class NotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Languages

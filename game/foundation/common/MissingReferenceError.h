#pragma once

#include <stdexcept>
#include <string>

namespace game {

/// Something that should have been configured or assigned is not there.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace game

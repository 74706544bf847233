#pragma once

#include <stdexcept>
#include <string>

namespace game {

/// An argument the operation cannot work with; the message says which (the configuration managers
/// name the missing piece of the settings asset).
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace game

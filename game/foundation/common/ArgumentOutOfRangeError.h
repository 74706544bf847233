#pragma once

#include <stdexcept>
#include <string>

namespace game {

/// An argument outside the values an operation accepts; names the offending parameter.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    explicit ArgumentOutOfRangeError(const std::string& paramName);

    const std::string& ParamName() const noexcept { return m_paramName; }

private:
    std::string m_paramName;
};

} // namespace game

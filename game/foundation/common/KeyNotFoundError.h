#pragma once

#include <stdexcept>
#include <string>

namespace game {

/// A lookup that requires its key found none.
class KeyNotFoundError : public std::out_of_range {
public:
    explicit KeyNotFoundError(const std::string& key)
        : std::out_of_range("The given key '" + key + "' was not present in the dictionary."), m_key(key) {}

    const std::string& Key() const noexcept { return m_key; }

private:
    std::string m_key;
};

} // namespace game

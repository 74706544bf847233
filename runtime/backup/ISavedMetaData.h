#pragma once

#include <cstdint>
#include <string>

namespace runtime {

/// What callers learn of one backup in a store.
class ISavedMetaData {
public:
    virtual ~ISavedMetaData() = default;
    /// The save point's name.
    virtual std::string SavedPoint() const = 0;
    /// Grows by one with every backup into the save point; the first is 1.
    virtual std::int32_t CommitId() const = 0;
};

} // namespace runtime

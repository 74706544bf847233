#pragma once

#include <cstdint>
#include <limits>

namespace OrvanMediation {

/// Ids from startId + 1 upwards, starting again after the largest value. Not locked.
class IdGenerator {
public:
    explicit IdGenerator(std::int64_t startId) noexcept : _startId(startId), _allocationId(startId) {}

    std::int64_t Generate() noexcept {
        if (_allocationId == std::numeric_limits<std::int64_t>::max()) {
            _allocationId = _startId;
        }
        return ++_allocationId;
    }

private:
    std::int64_t _startId;
    std::int64_t _allocationId;
};

} // namespace OrvanMediation

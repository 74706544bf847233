#pragma once

#include "runtime/archives/DataClient.h"

#include <initializer_list>

namespace image_test {

/// Record images laid end to end, the way a preference file holds them.
inline runtime::Bytes Concat(std::initializer_list<runtime::Bytes> parts) {
    runtime::Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

} // namespace image_test

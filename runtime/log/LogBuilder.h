#pragma once

#include "runtime/log/ILogAdapter.h"
#include "runtime/log/ILogger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace runtime::IO {

inline constexpr const char* kNoLogAdapter = "Please configure at least one LogAdapter instance";

/// Builds loggers over the adapters a factory gave.
class LogBuilder {
public:
    using Adapters = std::vector<std::shared_ptr<ILogAdapter>>;

    explicit LogBuilder(Adapters adapters) : _builder(std::move(adapters)) {}

    /// Throws std::invalid_argument(kNoLogAdapter) when there is no adapter.
    std::unique_ptr<ILogger> BuildLogger() const;

private:
    Adapters _builder;
    bool _asyncMode = false; ///< no operation sets it: lines are delivered on the caller's thread
    std::int32_t _logPriority = 2;
};

class Log {
public:
    /// Runs the factory once (when given) and keeps its adapters.
    static LogBuilder Builder(const std::function<LogBuilder::Adapters()>& factory);
};

namespace Utils {
inline constexpr const char* kCheckedNull = "object checked is null.";

/// The value itself; throws std::runtime_error(kCheckedNull) when it is null.
template <typename T>
T* CheckNotNull(T* value) {
    if (value == nullptr) {
        throw std::runtime_error(kCheckedNull);
    }
    return value;
}
} // namespace Utils

} // namespace runtime::IO

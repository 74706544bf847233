#pragma once

#include "runtime/async/CallbackOperation.h"
#include "runtime/core/ModuleBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kelvra::RemoteConfig {

enum class RemoteSource { Debug = 0, Remote = 1 };
enum class ValueSource { None = 0, Local = 1, Remote = 2 };
enum class FetchResult { Success = 0, Failure = 1 };

std::string_view ToString(RemoteSource source) noexcept;
std::string_view ToString(ValueSource source) noexcept;

/// Raised for a text that is no number in the invariant form.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One remote value: its UTF-8 text and where it came from.
class IConfigValue {
public:
    virtual ~IConfigValue() = default;
    virtual ValueSource Source() const = 0;
    /// Throw FormatError for a text that is not a number (a missing value's empty text included).
    virtual double DoubleValue() const = 0;
    virtual std::int64_t LongValue() const = 0;
    virtual std::string StringValue() const = 0;
    /// The numeric views without the error: none for a missing or non-numeric text.
    std::optional<double> TryDouble() const;
    std::optional<std::int64_t> TryLong() const;
};

namespace Model {
class ConfigValue final : public IConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string data, ValueSource source) : Data(std::move(data)), m_source(source) {}

    ValueSource Source() const override { return m_source; }
    double DoubleValue() const override;
    std::int64_t LongValue() const override;
    std::string StringValue() const override { return Data; }
    std::string ToString() const { return Data; }

    std::string Data; ///< the UTF-8 bytes

private:
    ValueSource m_source = ValueSource::None;
};
} // namespace Model

/// The once-per-process fetch result: completes on the main thread; the first result wins.
using FetchOperation = runtime::CallbackOperation<FetchResult>;

/// The remote configuration. GetValue and GetFetchResultAsync may be called from any thread.
class IRemoteConfig : public IAPI, public IStatus<ModuleStatus> {
public:
    /// An operation already completed with Failure before the module started (with an error line);
    /// throws std::runtime_error "[RemoteSource]<name> 没有启用" for a source nobody serves.
    virtual std::shared_ptr<FetchOperation> GetFetchResultAsync(RemoteSource remoteSource) = 0;
    /// An empty value of source None before the module started; the same error for an unserved source.
    virtual std::shared_ptr<const IConfigValue> GetValue(std::string_view key, RemoteSource remoteSource) = 0;
};

} // namespace Kelvra::RemoteConfig

namespace Kelvra {
using RemoteConfig::IRemoteConfig;
}

#pragma once

#include "runtime/log/FrameworkLogger.h"

#include <string_view>

namespace Kelvra {

/// The framework core's logger: lines "K_CORE : message", filtered by the level of the CoreSetting
/// asset (None, so silent, when the asset is missing). Loads the asset when made: main thread only.
class CoreLogger final : public Log::ILogger {
public:
    static constexpr std::string_view Tag = "K_CORE";

    CoreLogger();

    Kelvra::LogLevel LogLevel() const override { return m_logger.LogLevel(); }
    void Log(std::string_view message, Kelvra::LogLevel level) override;

    Log::Logger& Logger() noexcept { return m_logger; }

private:
    Log::Logger m_logger;
};

} // namespace Kelvra

#pragma once

#include "engine/core/ProcessState.h"
#include "runtime/log/FrameworkLogger.h"
#include "runtime/log/ModuleLogger.h"

#include <string>
#include <string_view>

namespace Kelvra {

/// The purchasing module's logger: "K_PURCHASING : text" at the settings asset's level (None without it).
class PurchasingLogger final : public Log::ModuleLogger {
public:
    static PurchasingLogger& Instance();

private:
    friend class engine::ProcessState<PurchasingLogger>;
    PurchasingLogger();
};

namespace Purchasing::Log {

/// A billing service's logger: its tag padded to 12, passed on to the purchasing logger.
class LoggerBase : public Kelvra::Log::ILogger {
public:
    void Log(std::string_view message, Kelvra::LogLevel level) override;
    const std::string& Tag() const noexcept { return m_tag; }
    Kelvra::LogLevel LogLevel() const override { return m_level; }

protected:
    LoggerBase(std::string tag, Kelvra::LogLevel level) : m_tag(std::move(tag)), m_level(level) {}

private:
    std::string m_tag;
    Kelvra::LogLevel m_level;
};

} // namespace Purchasing::Log

/// The billing bridge's logger, at GoogleSetting's level.
class GoogleLogger final : public Purchasing::Log::LoggerBase {
public:
    GoogleLogger();
};

/// At AppStoreSetting's level; no service here makes one.
class AppStoreLogger final : public Purchasing::Log::LoggerBase {
public:
    AppStoreLogger();
};

/// The module's log hooks: LogFix passes on, the others are silent by design.
namespace PurchasingLogExtension {
void LogFix(Log::ILogger& logger, std::string_view message, Kelvra::LogLevel level);
inline void LogModuleNoInitialized(Log::ILogger&, int /*status*/) {}
inline void LogInitiatePurchaseResult(Log::ILogger&, int /*result*/, std::string_view /*productId*/) {}
inline void LogRestorePurchaseResult(Log::ILogger&, int /*result*/) {}
inline void LogProductIdInvalid(Log::ILogger&, std::string_view /*productId*/) {}
} // namespace PurchasingLogExtension

} // namespace Kelvra

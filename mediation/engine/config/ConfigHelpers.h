#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// The library's application id from the settings' `appId`: a bare number, or platform pieces such as
/// "a-12~i-34~:-56".
class AppIdParser {
public:
    static constexpr char PrefixAndroid = 'a';
    static constexpr char PrefixIOS = 'i';
    static constexpr char PrefixWindows = 'w';
    static constexpr char PrefixMacOs = 'm';
    static constexpr char PrefixEditor = 'e';
    static constexpr char PrefixDefaults = ':';

    /// The Android id; throws std::runtime_error("Not found matched appId!origin id =" + originId).
    static std::string GetAppId(std::string_view originId);
    /// The id for the prefix, or nothing.
    static std::optional<std::string> GetAppId(std::string_view originId, char prefix);
    /// GetAppId(originId) of the settings resource's `appId`, loaded now. Throws std::runtime_error
    /// with "mediation config file can not loaded as text asset!" (no resource), "mediation config
    /// file's content is null!" (empty text) or "app_id in mdp file is null or empty.".
    static std::string GetAppId();
    /// GetAppId(originId, prefix) of the settings resource's `appId`, failing as GetAppId() does.
    static std::optional<std::string> GetRuntimeAppId(char prefix);
    /// The first piece with the prefix, else the last ":" piece; bad pieces are warned about and skipped.
    static std::optional<std::string> FindPlatformAppId(std::string_view ids, char prefix);
};

/// The argument-out-of-range error of a language number outside 0..42.
class LanguageOutOfRange : public std::out_of_range {
public:
    LanguageOutOfRange() : std::out_of_range("language") {}
};

class LanguageUtil {
public:
    /// The code of the engine's system language.
    static std::string GetLanguageCode();
    /// Throws LanguageOutOfRange outside 0..42.
    static std::string GetLanguageCode(int language);
    /// The two-letter code of the device's current region, or the empty text.
    static std::string GetRegionCode();
};

class NetworkUtils {
public:
    /// "None", "Mobile", "WIFI" or "Unknown".
    static std::string GetNetworkStatus();
    static bool NetAvailable();
};

/// A remote-configuration value.
class ConfigValue {
public:
    explicit ConfigValue(std::string text) : m_text(std::move(text)) {}
    const std::string& StringValue() const noexcept { return m_text; }
    /// 0 for an empty text; throws std::invalid_argument for a text that is not a number.
    double DoubleValue() const;

private:
    std::string m_text;
};

/// The framework's remote configuration as the library reads it.
class URemoteConfig {
public:
    static constexpr std::string_view KEY_MAX_DYNAMIC_BIDS_RATE_4_Banner = "max_dynamic_bids_rate_banner";
    static constexpr std::string_view KEY_MAX_DYNAMIC_BIDS_RATE_4_INTERSTITIAL = "max_dynamic_bids_rate_interstitial";
    static constexpr std::string_view KEY_MAX_DYNAMIC_BIDS_RATE_4_REWARD = "max_dynamic_bids_rate_reward";

    /// 0 (debug) while the remote-config debug mode is on, else 1 (remote).
    static int GetRemoteSource() noexcept;
    /// Nothing when no remote configuration is installed or it has no value.
    static std::optional<ConfigValue> GetValue(std::string_view key);
};

/// The service host: one for every package, from the service address setting.
class IDomainDistribution {
public:
    virtual ~IDomainDistribution() = default;
    virtual std::string DistributeDomain(std::string_view packageName) const = 0;
};

class DomainDistributionImpl final : public IDomainDistribution {
public:
    /// The host (and port) of the configured service address.
    std::string DistributeDomain(std::string_view packageName) const override;
};

} // namespace OrvanMediation

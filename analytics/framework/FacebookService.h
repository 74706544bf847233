#pragma once

#include "analytics/framework/AnalysisLogger.h"
#include "analytics/framework/AnalysisServiceBase.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvra::Analysis::Service {

/// The social-network backend: app events and purchases; a deferred app link with campaign data is
/// reported as "trafficsource". User properties never reach it.
class FacebookService final : public AnalysisServiceBase {
public:
    FacebookService();
    ~FacebookService() override;

    const Kelvra::ServiceSetting* ServiceSetting() const override { return m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    std::string AnalysisName() const override { return "FACEBOOK"; }
    Kelvra::Service::Platform Platform() const override { return Kelvra::Service::Platform::Facebook; }

    /// The query of an "analysis://authority" address, decoded; none for any other address.
    static std::optional<std::map<std::string, std::string>> CampaignQuery(std::string_view targetUrl);

protected:
    void Init() override;
    void OnSendEvent(const std::string& eventName, bool isSensitivity,
                     const std::vector<EventParameter>& parameters) override;
    void OnSetUserProperty(const std::string& key, const std::string& value) override;
    void OnInitSucceed() override;

private:
    void DeepLinkInit();

    const Kelvra::ServiceSetting* m_setting = nullptr;
    FacebookLogger m_logger;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Kelvra::Analysis::Service

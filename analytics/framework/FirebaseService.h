#pragma once

#include "analytics/framework/AnalysisLogger.h"
#include "analytics/framework/AnalysisServiceBase.h"
#include "engine/platform/AndroidBridge.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvra::Analysis::Service {

/// The analytics and crash-reporter backend: ready once the SDK family's readiness check succeeds;
/// then it asks for the install referrer, sends the crash keys and ids it held, and drains.
class FirebaseService final : public AnalysisServiceBase, public ICrashService {
public:
    /// Crash keys and ids held before readiness, at most this many each (the oldest goes first).
    static constexpr std::size_t MaxCrashQueue = 1000;

    FirebaseService();
    ~FirebaseService() override;

    const Kelvra::ServiceSetting* ServiceSetting() const override { return m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }
    std::string AnalysisName() const override { return "FIREBASE"; }
    Kelvra::Service::Platform Platform() const override { return Kelvra::Service::Platform::Firebase; }

    void OnSetCrashKey(ICrash& sender, const CrashKey& crashKey) override;
    void OnSetUserId(const std::string& identifier) override;

    /// The referrer cut into pieces of at most 100 UTF-16 units; a surrogate pair is never split (it goes
    /// whole into the later piece), so every piece is valid UTF-8.
    static std::vector<std::string> ReferrerPieces(std::string_view referrer);

protected:
    void Init() override;
    void SetStatus(ServiceStatus status) override;
    void OnSendEvent(const std::string& eventName, bool isSensitivity,
                     const std::vector<EventParameter>& parameters) override;
    void OnSetUserProperty(const std::string& key, const std::string& value) override;
    void OnInitSucceed() override;

private:
    void ReferrerInit();
    void CheckCrashKeyQueue();
    void CheckCrashUserIdQueue();

    const Kelvra::ServiceSetting* m_setting = nullptr;
    Log::FirebaseLogger m_logger;
    std::deque<CrashKey> CrashKeyWaitQueue;
    std::optional<std::deque<std::string>> _crashUserIdWaitQueue;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

/// The install-referrer plug-in's callback: it answers on a thread of the plug-in.
class FirebaseReferrerCallback final : public engine::AndroidJavaProxy {
public:
    FirebaseReferrerCallback();
    void onSuccess(std::string referrer);
    void onError(std::string errorMessage);
    engine::JavaValue Invoke(const std::string& method, const engine::JavaArgs& args) override;
};

} // namespace Kelvra::Analysis::Service

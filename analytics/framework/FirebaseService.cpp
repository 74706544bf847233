#include "analytics/framework/FirebaseService.h"

#include "analytics/framework/AnalysisSetting.h"
#include "engine/core/Console.h"
#include "engine/platform/SdkStandIns.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"
#include "runtime/services/FirebaseUtil.h"

#include <fmt/format.h>

namespace Kelvra::Analysis::Service {

namespace {

constexpr const char* CrashKeyQueued =
    "The crashKey has been added to the waiting queue and will be sent after initialization";
constexpr const char* UserIdQueued =
    "The identifier has been added to the waiting queue and will be sent after initialization";

/// One code point of UTF-8 text: its bytes (U+FFFD for a malformed sequence) and its UTF-16 length.
struct CodePoint {
    std::string bytes;
    std::size_t units;
};

CodePoint Next(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    bool valid = length != 0 && at + length <= text.size();
    for (std::size_t i = 1; valid && i < length; ++i) {
        valid = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
    }
    if (!valid) {
        ++at;
        return {"\xEF\xBF\xBD", 1};
    }
    CodePoint point{std::string(text.substr(at, length)), length == 4 ? 2u : 1u};
    at += length;
    return point;
}

} // namespace

FirebaseService::FirebaseService() {
    if (const auto* setting = K::ResolveSetting<AnalysisSetting>()) {
        m_setting = &setting->FirebaseSetting;
    }
}

FirebaseService::~FirebaseService() { *m_alive = false; }

void FirebaseService::Init() {
    if (InitSucceed()) {
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    if (Module != nullptr) {
        Module->AddOnSetCrashKey([this, alive](ICrash& sender, const CrashKey& key) {
            if (alive.lock()) {
                OnSetCrashKey(sender, key);
            }
        });
    }
    auto check = FirebaseUtil::Instance().Init();
    auto settle = [this, alive, check] {
        if (alive.lock()) {
            SetStatus(check->GetResult() == InitResult::Success ? ServiceStatus::Initialized
                                                                : ServiceStatus::InitializeFailed);
        }
    };
    if (check->IsCompleted()) {
        settle();
    } else {
        check->OnCompleted(settle);
    }
}

void FirebaseService::SetStatus(ServiceStatus status) {
    AnalysisServiceBase::SetStatus(status);
    if (status == ServiceStatus::InitializeFailed) {
        std::weak_ptr<bool> alive = m_alive;
        runtime::SyncContextUtil::ThreadMarshaling([this, alive] {
            if (alive.lock()) {
                CrashKeyWaitQueue.clear();
                _crashUserIdWaitQueue.reset();
            }
        });
    }
}

void FirebaseService::OnInitSucceed() {
    ReferrerInit();
    CheckCrashKeyQueue();
    CheckCrashUserIdQueue();
    AnalysisServiceBase::OnInitSucceed();
}

void FirebaseService::ReferrerInit() {
    try {
        engine::AndroidJavaClass(engine::InstallReferrerStandIn::ReferrerClass)
            .CallStaticVoid("getReferrer", std::make_shared<FirebaseReferrerCallback>());
    } catch (const std::exception& e) {
        // The drains below must still run.
        m_logger.Log(std::string("getReferrer failed : ") + e.what(), LogLevel::Error);
    }
}

void FirebaseService::CheckCrashKeyQueue() {
    while (!CrashKeyWaitQueue.empty()) {
        CrashKey key = std::move(CrashKeyWaitQueue.front());
        CrashKeyWaitQueue.pop_front();
        OnSetCrashKey(*Module, key);
    }
}

void FirebaseService::CheckCrashUserIdQueue() {
    if (!_crashUserIdWaitQueue) {
        return;
    }
    while (!_crashUserIdWaitQueue->empty()) {
        std::string id = std::move(_crashUserIdWaitQueue->front());
        _crashUserIdWaitQueue->pop_front();
        OnSetUserId(id);
    }
}

void FirebaseService::OnSendEvent(const std::string& eventName, bool, const std::vector<EventParameter>& parameters) {
    engine::SdkParameters sdk;
    sdk.reserve(parameters.size());
    for (const EventParameter& parameter : parameters) {
        if (parameter.Value.valueless_by_exception()) {
            engine::Console::LogWarning(
                fmt::format("engine::SdkValue 遇到了预期外的参数 => {0}:{1}", parameter.Key, ""));
            sdk.emplace_back(parameter.Key, std::string("Unsupported"));
            continue;
        }
        std::visit([&](const auto& value) { sdk.emplace_back(parameter.Key, value); }, parameter.Value);
    }
    engine::AnalyticsSdk::LogEvent(eventName, std::move(sdk));
}

void FirebaseService::OnSetUserProperty(const std::string& key, const std::string& value) {
    engine::AnalyticsSdk::SetUserProperty(key, value);
}

void FirebaseService::OnSetCrashKey(ICrash&, const CrashKey& crashKey) {
    if (InitSucceed()) {
        AnalysisLogExtension::LogCrashKey(m_logger, crashKey);
        engine::AnalyticsSdk::SetCrashCustomKey(crashKey.Key, crashKey.Value);
        return;
    }
    if (CurrentStatus() == ServiceStatus::InitializeFailed) {
        return;
    }
    AnalysisLogExtension::LogCrashKeyNoSet(m_logger, crashKey.Key, CrashKeyQueued);
    if (CrashKeyWaitQueue.size() >= MaxCrashQueue) {
        CrashKeyWaitQueue.pop_front();
    }
    CrashKeyWaitQueue.push_back(crashKey);
}

void FirebaseService::OnSetUserId(const std::string& identifier) {
    if (InitSucceed()) {
        AnalysisLogExtension::LogCrashUserId(m_logger, identifier);
        engine::AnalyticsSdk::SetCrashUserId(identifier);
        return;
    }
    if (CurrentStatus() == ServiceStatus::InitializeFailed) {
        return;
    }
    AnalysisLogExtension::LogCrashUserIdNoSet(m_logger, identifier, UserIdQueued);
    if (!_crashUserIdWaitQueue) {
        _crashUserIdWaitQueue.emplace();
    }
    if (_crashUserIdWaitQueue->size() >= MaxCrashQueue) {
        _crashUserIdWaitQueue->pop_front();
    }
    _crashUserIdWaitQueue->push_back(identifier);
}

std::vector<std::string> FirebaseService::ReferrerPieces(std::string_view referrer) {
    constexpr std::size_t PieceUnits = 100;
    std::vector<std::string> pieces;
    std::string piece;
    std::size_t units = 0;
    for (std::size_t at = 0; at < referrer.size();) {
        CodePoint point = Next(referrer, at);
        if (units + point.units > PieceUnits) {
            pieces.push_back(std::move(piece));
            piece.clear();
            units = 0;
        }
        piece += point.bytes;
        units += point.units;
    }
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

FirebaseReferrerCallback::FirebaseReferrerCallback()
    : engine::AndroidJavaProxy(engine::InstallReferrerStandIn::CallbackInterface) {}

void FirebaseReferrerCallback::onSuccess(std::string referrer) {
    runtime::SyncContextUtil::ThreadMarshaling([referrer = std::move(referrer)] {
        AnalysisLogger::Instance().Log("ANDROID_CALLBACK : Success : " + referrer, LogLevel::Info);
        std::vector<EventParameter> parameters;
        auto pieces = FirebaseService::ReferrerPieces(referrer);
        if (pieces.empty()) {
            return;
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            parameters.emplace_back(fmt::format("referrer_{0}", i), std::move(pieces[i]));
        }
        if (auto* analysis = K::Resolve<IAnalysis>()) {
            analysis->SendEvent("analysis_referrer", false, std::move(parameters));
        }
    });
}

void FirebaseReferrerCallback::onError(std::string errorMessage) {
    AnalysisLogger::Instance().Log("ANDROID_CALLBACK : Error   : " + errorMessage, LogLevel::Error);
}

engine::JavaValue FirebaseReferrerCallback::Invoke(const std::string& method, const engine::JavaArgs& args) {
    const std::string text = args.size() == 1 && !args[0].IsNone() ? args[0].AsString() : std::string();
    if (method == "onSuccess" && args.size() == 1) {
        onSuccess(text);
        return {};
    }
    if (method == "onError" && args.size() == 1) {
        onError(text);
        return {};
    }
    return AndroidJavaProxy::Invoke(method, args);
}

} // namespace Kelvra::Analysis::Service

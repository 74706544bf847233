/*
 * Decides whether an event may still be reported, counting hours from a reference moment, and
 * passes events on to a module under a fixed filter. Test takes the start of the window from
 * GetTimestampByTickType, which reads the user profile or, for first sends, a preference archive
 * cached in a static pointer. DynamicCondition adds its stored filter to each call it forwards.
 */
#include "analytics/framework/PeriodCondition.h"

#include "analytics/framework/AnalysisModule.h"
#include "analytics/framework/UserProfile.h"
#include "engine/core/ResetRegistry.h"
#include "runtime/archives/Archives.h"
#include "runtime/core/TimeUtil.h"

#include <stdexcept>
#include <string>

namespace Kelvra {

std::shared_ptr<runtime::IPreferenceArchive> PeriodCondition::_firstSendArchive;

bool PeriodCondition::Test(const ConfigKeyValue& configKeyValue) {
    if (configKeyValue.Duration < 1 || IsNullOrWhiteSpace(configKeyValue.Key)) {
        return false;
    }
    // For FirstSendTime this lookup can write a stamp, so the rejections above come first to keep
    // a blank key or a zero duration from storing one.
    const std::int64_t start = GetTimestampByTickType(configKeyValue.TickType, configKeyValue.Key);
    // With start 1,000,000 and Duration 2 the window ends at 8,200,000 and still counts as open at
    // that millisecond.
    return start + configKeyValue.Duration * 3'600'000 >= TimeUtil::TimeMilliseconds();
}

std::int64_t PeriodCondition::GetTimestampByTickType(TickType type, std::string_view key) {
    switch (type) {
    case TickType::FirstOpenTime: return Analysis::ICE::UserProfile::GetFirstOpenTime();
    case TickType::FirstInstallTime: return Analysis::ICE::UserProfile::GetFirstInstallTime();
    case TickType::LastUpdateTime: return Analysis::ICE::UserProfile::GetLastUpdateTime();
    case TickType::FirstSendTime: {
        if (!_firstSendArchive) {
            _firstSendArchive = runtime::Archives::GetArchive<runtime::IPreferenceArchive>(FirstSendArchiveName);
        }
        const std::int64_t stored = _firstSendArchive->GetLong(key, 0);
        // Zero is the fallback for an absent key, so only a positive value counts as an earlier
        // stamp.
        if (stored > 0) {
            return stored;
        }
        const std::int64_t now = TimeUtil::TimeMilliseconds();
        _firstSendArchive->SetLong(key, now);
        return now;
    }
    }
    throw std::out_of_range("type");
}

void PeriodCondition::ResetForTests() { _firstSendArchive.reset(); }

namespace {
const engine::ResetOnce resetPeriodCondition{"Kelvra::PeriodCondition", [] { PeriodCondition::ResetForTests(); }};
} // namespace

// The module is kept by reference and must outlive this sender.
DynamicCondition::DynamicCondition(Module::AnalysisModule& module, ConditionFilter filter)
    : _filter(std::move(filter)), _module(module) {}

void DynamicCondition::SendEvent(std::string eventName, bool isSensitivity, std::vector<EventParameter> parameters) {
    _module.SendEvent(_filter, std::move(eventName), isSensitivity, std::move(parameters));
}

void DynamicCondition::SetUserProperty(std::string key, std::string value) {
    _module.SetUserProperty(_filter, std::move(key), std::move(value));
}

} // namespace Kelvra

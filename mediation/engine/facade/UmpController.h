#pragma once

#include "engine/platform/UserConsentSdk.h"

#include <functional>
#include <optional>

namespace OrvanMediation {

/// The gate in front of ad requests: gathers the user's consent through the consent SDK, answers
/// whether ads may be requested and reports each step of the flow as an analytics event. The flags
/// live for the process. Main thread (the SDK calls back there).
class UmpController {
public:
    using FormError = engine::UserConsentSdk::FormError;
    using ConsentStatusValue = engine::UserConsentSdk::ConsentStatus;
    using OnComplete = std::function<void(const std::optional<FormError>&)>;

    /// This build has the SDK's stand-in, never the editor's open gate.
    static bool InEditor() noexcept { return false; }
    static bool CanRequestAds();
    static ConsentStatusValue ConsentStatus();
    static bool PrivacyOptionsRequired();

    /// Asks the SDK for an update and shows the form when needed; `onComplete` may run at once and
    /// again after the update. A call while an update runs is dropped (its `onComplete` never runs).
    static void GatherConsent(bool firstOpen, OnComplete onComplete);
    static void ShowPrivacyOptionsForm(OnComplete onComplete);
    static void ResetConsentInformation();

    /// The flags and counters back to the start of a run (tests).
    static void ResetForTests();

private:
    static void OnUpdated(const std::optional<FormError>& error, OnComplete onComplete);
    static void OnDismissed(ConsentStatusValue statusBefore, const std::optional<FormError>& error,
                            OnComplete onComplete);
    static void Complete(const std::optional<FormError>& error, const OnComplete& onComplete);
};

} // namespace OrvanMediation

/*
 * Drives the consent flow and reports its steps to analytics. GatherConsent requests an update;
 * its answer reaches OnUpdated, which either finishes or shows the form, and the form's end
 * reaches OnDismissed. These paths finish through Complete, which records the first time ads
 * become allowed and then calls the caller back. The shared flags keep updates and forms from
 * overlapping and number the attempts.
 */
#include "mediation/engine/facade/UmpController.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "mediation/engine/facade/AnalysisModule.h"
#include "mediation/engine/facade/AnalysisParamsBuilder.h"
#include "runtime/async/OrvanSyncContext.h"

#include <cstdint>
#include <string>
#include <utility>

namespace OrvanMediation {

namespace {

using Sdk = engine::UserConsentSdk;

struct Flags {
    bool firstUpdate = true;
    // Counts answered updates, successful ones included, not just retries after a failure.
    int updateInfoRetryCount = 0;
    int showFormRetryCount = 0;
    bool updating = false;
    bool showing = false;
    // Stays set once ads are allowed, so UMP_SDK_init is sent at most once until the flags are
    // reset.
    bool consentObtained = false;
};

Flags& State() {
    static Flags flags;
    return flags;
}

const engine::ResetOnce resetOnce{"OrvanMediation::UmpController", [] { UmpController::ResetForTests(); }};

// Measured from the engine's start-up, not from the start of a consent step; the cast drops the
// fraction, so 12.9 is reported as 12.
std::int64_t TimeConsuming() { return static_cast<std::int64_t>(engine::Engine::Current().RealtimeSinceStartup()); }

std::int64_t StatusNumber() { return static_cast<std::int64_t>(UmpController::ConsentStatus()); }

void Send(const char* name, const AnalysisParamsBuilder& builder) {
    Analytics::AnalysisModule::SendEvent(name, builder.BuildParams());
}

} // namespace

bool UmpController::CanRequestAds() { return InEditor() || Sdk::CanRequestAds(); }

UmpController::ConsentStatusValue UmpController::ConsentStatus() {
    return InEditor() ? ConsentStatusValue::Obtained : Sdk::GetConsentStatus();
}

bool UmpController::PrivacyOptionsRequired() {
    return InEditor() || Sdk::GetPrivacyOptionsRequirementStatus() == Sdk::PrivacyOptionsRequirementStatus::Required;
}

void UmpController::GatherConsent(bool firstOpen, OnComplete onComplete) {
    runtime::OrvanSyncContext::CheckOrvanContext();
    engine::Console::Log("Gathering consent.");
    if (InEditor()) {
        Complete(std::nullopt, onComplete);
        return;
    }
    Flags& flags = State();
    if (flags.updating) {
        return;
    }
    // Set before the request, so that a callback running inside the call can clear it without
    // being overwritten afterwards.
    flags.updating = true;
    Sdk::RequestConsentInfoUpdate(
        [onComplete](const std::optional<FormError>& error) { OnUpdated(error, onComplete); });
    if (flags.firstUpdate) {
        flags.firstUpdate = false;
        // On a first open there is no earlier consent to report, so -1 is sent in place of the
        // status.
        Send("UMP_status_app_open", AnalysisParamsBuilder::Create().LastConsent(firstOpen ? -1 : StatusNumber()));
    }
    // The status already held may allow ads, so the caller need not wait for the update. OnUpdated
    // can complete again, so onComplete must tolerate a second run.
    if (CanRequestAds()) {
        Complete(std::nullopt, onComplete);
    }
}

void UmpController::OnUpdated(const std::optional<FormError>& error, OnComplete onComplete) {
    Flags& flags = State();
    // Cleared before any completion, so onComplete may itself start a new GatherConsent.
    flags.updating = false;
    // Post-increment: the first answer reports 0, the second 1.
    const int retry = flags.updateInfoRetryCount++;
    Send("UMP_status_update", AnalysisParamsBuilder::Create()
                                  .ConsentStatus(StatusNumber())
                                  .Update(error ? "false" : "true")
                                  .TimeConsuming(TimeConsuming())
                                  .RetryCount(retry)
                                  .Error(error ? std::optional<std::string>(error->Message) : std::nullopt));
    // When ads are allowed, a failed update still completes without an error; the failure appears
    // only in the event above.
    if (CanRequestAds()) {
        Complete(std::nullopt, onComplete);
        return;
    }
    // One form at a time: an update answered while a form is open ends here, without calling its
    // onComplete.
    if (flags.showing) {
        return;
    }
    flags.showing = true;
    // Captured now because the form may change the status before OnDismissed compares the two.
    const ConsentStatusValue before = ConsentStatus();
    Send("UMP_show_dialog", AnalysisParamsBuilder::Create()
                                .ConsentStatus(StatusNumber())
                                .RetryCount(flags.showFormRetryCount)
                                .TimeConsuming(TimeConsuming()));
    Sdk::LoadAndShowConsentFormIfRequired([before, onComplete](const std::optional<FormError>& dismissal) {
        OnDismissed(before, dismissal, onComplete);
    });
}

void UmpController::OnDismissed(ConsentStatusValue statusBefore, const std::optional<FormError>& error,
                                OnComplete onComplete) {
    Flags& flags = State();
    flags.showing = false;
    // Only a change from Required to Obtained counts as a result; a form that was not needed or
    // left consent open sends no event.
    if (statusBefore == ConsentStatusValue::Required && ConsentStatus() == ConsentStatusValue::Obtained) {
        Send("UMP_dialog_result", AnalysisParamsBuilder::Create()
                                      .ConsentStatus(StatusNumber())
                                      .RetryCount(flags.showFormRetryCount)
                                      .TimeConsuming(TimeConsuming()));
    }
    // Raised after the event, so a form's show and result events carry the same count, 0 for the
    // first form.
    ++flags.showFormRetryCount;
    Complete(error, onComplete);
}

void UmpController::Complete(const std::optional<FormError>& error, const OnComplete& onComplete) {
    Flags& flags = State();
    if (!flags.consentObtained && CanRequestAds()) {
        flags.consentObtained = true;
        if (!InEditor()) {
            Send("UMP_SDK_init",
                 AnalysisParamsBuilder::Create().ConsentStatus(StatusNumber()).TimeConsuming(TimeConsuming()));
        }
    }
    if (onComplete) {
        onComplete(error);
    }
}

void UmpController::ShowPrivacyOptionsForm(OnComplete onComplete) {
    engine::Console::Log("Showing privacy options form.");
    if (InEditor()) {
        return;
    }
    Sdk::ShowPrivacyOptionsForm([onComplete = std::move(onComplete)](const std::optional<FormError>& error) {
        // Calling an empty std::function would throw, so a caller may pass none.
        if (onComplete) {
            onComplete(error);
        }
    });
}

// Clears the SDK's record only; the flags and counters here keep their values.
void UmpController::ResetConsentInformation() {
    if (!InEditor()) {
        Sdk::Reset();
    }
}

void UmpController::ResetForTests() { State() = Flags{}; }

} // namespace OrvanMediation

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The user-consent SDK, in process: it answers from a script instead of asking a consent service.
/// Its callbacks run on the main thread, as the SDK is configured to raise them there: an answer is
/// posted to the calling thread's context (so it comes after the call returns), or held until the
/// test releases it. Main thread.
class UserConsentSdk {
public:
    enum class ConsentStatus : std::int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
    enum class PrivacyOptionsRequirementStatus : std::int32_t { Unknown = 0, NotRequired = 1, Required = 2 };
    /// The consent SDK's error: a code and a message.
    struct FormError {
        std::int32_t ErrorCode = 0;
        std::string Message;
    };
    using Completion = std::function<void(const std::optional<FormError>&)>;

    /// What the player answers when the form shows, and how the SDK replies.
    struct Script {
        /// The status the device holds before the update (the one stored on an earlier run).
        ConsentStatus storedStatus = ConsentStatus::NotRequired;
        /// The status after the update: Required asks for the form, NotRequired and Obtained do not.
        ConsentStatus updatedStatus = ConsentStatus::NotRequired;
        /// Whether the player consents when the form shows (Required then becomes Obtained).
        bool playerConsents = true;
        std::optional<FormError> updateError;
        std::optional<FormError> formError;
        PrivacyOptionsRequirementStatus privacyOptions = PrivacyOptionsRequirementStatus::NotRequired;
        /// Held answers wait for ReleaseHeld; else they are posted to the caller's context.
        bool holdAnswers = false;
    };

    /// The answer of the run: "obtained" (consent was asked and given), "denied" (asked and refused),
    /// "not-required" (no consent needed here). Throws std::invalid_argument for another text.
    static Script ScriptFor(const std::string& answer);

    static void SetScript(Script script);
    static const Script& CurrentScript();

    static void RequestConsentInfoUpdate(Completion onUpdated);
    static bool CanRequestAds();
    static ConsentStatus GetConsentStatus();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    /// Shows the consent form when the status is Required; `onDismissed` runs after it.
    static void LoadAndShowConsentFormIfRequired(Completion onDismissed);
    static void ShowPrivacyOptionsForm(Completion onDismissed);
    static void Reset();

    /// Runs the held answers in order; their count.
    static int ReleaseHeld();
    /// The calls the SDK got, in order ("update", "form", "privacy", "reset").
    static const std::vector<std::string>& Calls();
};

} // namespace engine

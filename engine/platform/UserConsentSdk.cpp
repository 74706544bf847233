/*
 * Simulates a consent SDK whose outcomes come from a script. Requests log their name at once but
 * deliver their result later through Answer, which posts to the current dispatch context or queues
 * the work for ReleaseHeld. The answers read the script and status when they run, not when they
 * were requested, so a SetScript in between changes the outcome. An update normally comes before
 * the form, because the form can only grant consent while the status is Required.
 */
#include "engine/platform/UserConsentSdk.h"

#include "engine/core/Dispatch.h"
#include "engine/core/ProcessState.h"

#include <deque>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

struct State {
    UserConsentSdk::Script script;
    std::optional<UserConsentSdk::ConsentStatus> status; ///< none until the first update or stored status read
    std::deque<std::function<void()>> held;
    std::vector<std::string> calls;
};

State& TheState() {
    static ProcessState<State> state{"engine::UserConsentSdk"};
    return *state;
}

/// The SDK answers later, on the main thread: posted to the caller's context, or held.
void Answer(std::function<void()> answer) {
    DispatchContext* context = DispatchContext::Current();
    // Without a current context there is nowhere to post, so the answer is queued even if the
    // script does not ask for holding.
    if (TheState().script.holdAnswers || context == nullptr) {
        TheState().held.push_back(std::move(answer));
        return;
    }
    context->Post(std::move(answer));
}

} // namespace

UserConsentSdk::Script UserConsentSdk::ScriptFor(const std::string& answer) {
    Script script;
    if (answer == "not-required") {
        return script;
    }
    // Both answers start Unknown and become Required on an update. After the form, "obtained"
    // moves on to Obtained and CanRequestAds turns true, while "denied" stays Required and it
    // remains false.
    if (answer == "obtained" || answer == "denied") {
        script.storedStatus = ConsentStatus::Unknown;
        script.updatedStatus = ConsentStatus::Required;
        script.playerConsents = answer == "obtained";
        script.privacyOptions = PrivacyOptionsRequirementStatus::Required;
        return script;
    }
    throw std::invalid_argument("consent answer '" + answer + "' is none of obtained, denied, not-required");
}

void UserConsentSdk::SetScript(Script script) { TheState().script = std::move(script); }

const UserConsentSdk::Script& UserConsentSdk::CurrentScript() { return TheState().script; }

void UserConsentSdk::RequestConsentInfoUpdate(Completion onUpdated) {
    State& state = TheState();
    state.calls.emplace_back("update");
    Answer([onUpdated = std::move(onUpdated)] {
        State& s = TheState();
        // An error leaves the status as it was, and an Obtained already held there survives later
        // updates.
        if (!s.script.updateError && (!s.status || *s.status != ConsentStatus::Obtained)) {
            s.status = s.script.updatedStatus;
        }
        if (onUpdated) {
            onUpdated(s.script.updateError);
        }
    });
}

bool UserConsentSdk::CanRequestAds() {
    const ConsentStatus status = GetConsentStatus();
    return status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

UserConsentSdk::ConsentStatus UserConsentSdk::GetConsentStatus() {
    const State& state = TheState();
    // The fallback is not written back, so until a status is set, a new script's storedStatus
    // shows through at once.
    return state.status.value_or(state.script.storedStatus);
}

UserConsentSdk::PrivacyOptionsRequirementStatus UserConsentSdk::GetPrivacyOptionsRequirementStatus() {
    return TheState().script.privacyOptions;
}

void UserConsentSdk::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
    TheState().calls.emplace_back("form");
    Answer([onDismissed = std::move(onDismissed)] {
        State& s = TheState();
        std::optional<FormError> error = s.script.formError;
        // Consent is granted only from Required. In the other cases the status stays put, yet
        // onDismissed still runs, with the error if there is one.
        if (!error && GetConsentStatus() == ConsentStatus::Required && s.script.playerConsents) {
            s.status = ConsentStatus::Obtained;
        }
        if (onDismissed) {
            onDismissed(error);
        }
    });
}

void UserConsentSdk::ShowPrivacyOptionsForm(Completion onDismissed) {
    TheState().calls.emplace_back("privacy");
    Answer([onDismissed = std::move(onDismissed)] {
        if (onDismissed) {
            onDismissed(std::nullopt);
        }
    });
}

void UserConsentSdk::Reset() {
    TheState().calls.emplace_back("reset");
    // Only the status goes; the script, the held answers and the call log stay. GetConsentStatus
    // then reports storedStatus again.
    TheState().status.reset();
}

int UserConsentSdk::ReleaseHeld() {
    int count = 0;
    while (!TheState().held.empty()) {
        // Taken off the queue before it runs, because an answer may make a new request that is
        // held in turn. The loop checks the queue afresh, so such answers run and are counted too.
        auto answer = std::move(TheState().held.front());
        TheState().held.pop_front();
        answer();
        ++count;
    }
    return count;
}

// This refers to the live log, which later requests extend; copy it to compare before and after.
const std::vector<std::string>& UserConsentSdk::Calls() { return TheState().calls; }

} // namespace engine

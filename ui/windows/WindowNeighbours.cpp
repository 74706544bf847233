/*
 * Stands between the windows and the services they borrow: advertisements, store, consent form,
 * guides and support pages. The advertisement and consent calls look for a filled UiServices hook
 * first and hand everything to it; otherwise a small local form answers. The local rewarded
 * advertisement is driven by one shared script, which holds the queued answers, the log of
 * requests and a parameter for the next request. The shop and guide calls go to their own managers
 * instead.
 */
#include "ui/windows/WindowNeighbours.h"

#include "engine/core/Dispatch.h"
#include "engine/core/ResetRegistry.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "ui/UiServices.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <deque>

namespace game::ui::WindowNeighbours {

namespace {

// State of the local rewarded advertisement. Answers leave at the front as they are used, while
// requests only grow until Clear.
struct Script {
    std::deque<bool> answers;
    std::vector<std::string> requests;
    std::string extra;
};

Script& TheScript() {
    static Script script;
    // Registered on the first use of the script, so a reset also drops answers left over from an
    // earlier run.
    static const engine::ResetOnce reset{"ui::RewardScript", [] { RewardScript::Clear(); }};
    return script;
}

/// On the next main-thread turn, or now when there is no main-thread queue.
void OnMainThread(std::function<void()> work) {
    if (engine::DispatchContext* context = engine::DispatchContext::Current()) {
        context->Post(std::move(work));
    } else {
        work();
    }
}

} // namespace

void TriggerInterstitial(const std::string& scene, std::function<void()> continuation, bool isForeground) {
    const auto& services = UiServices::Get();
    if (services.TriggerInterstitial) {
        hooks::Call(services.TriggerInterstitial, scene, std::move(continuation), isForeground);
        // The continuation has been moved into the hook, which now decides when it runs; falling
        // through would not be a second chance to call it.
        return;
    }
    if (continuation) {
        continuation();
    }
}

void RewardProgress(const std::string& scene, float timeout, std::function<void(float)> progress,
                    std::function<void(bool)> result, int from, int levelId) {
    const auto& services = UiServices::Get();
    if (services.RewardProgress) {
        hooks::Call(services.RewardProgress, scene, timeout, std::move(progress), std::move(result), from, levelId);
        return;
    }
    Analytics::Get().SendMotivateEvent(from, levelId);
    Script& script = TheScript();
    // The extra parameter serves one request only. It is cleared right after being logged, so the
    // next request is recorded by its bare scene name unless a new parameter is set.
    script.requests.push_back(script.extra.empty() ? scene : scene + " " + script.extra);
    script.extra.clear();
    // The answer is taken now, not when the posted work runs. Two requests in the same turn
    // therefore get the first and second answers in order, and a later Clear cannot change them.
    bool earned = false;
    if (!script.answers.empty()) {
        earned = script.answers.front();
        script.answers.pop_front();
    }
    // Progress comes before the result, and either callback may be empty. Both are moved into the
    // closure because the caller's copies may be gone by the next turn.
    OnMainThread([progress = std::move(progress), result = std::move(result), earned] {
        if (progress) {
            progress(1.0f);
        }
        if (result) {
            result(earned);
        }
    });
}

void RewardWithExtraLocalParams(const std::string& clid) {
    const auto& services = UiServices::Get();
    if (services.RewardWithExtraLocalParams) {
        hooks::Call(services.RewardWithExtraLocalParams, clid);
        return;
    }
    // Kept until the next local request; a second call before that replaces the first value.
    TheScript().extra = clid;
}

void RewardScript::Push(bool earned) { TheScript().answers.push_back(earned); }

void RewardScript::Clear() {
    Script& script = TheScript();
    script.answers.clear();
    script.requests.clear();
    script.extra.clear();
}

const std::vector<std::string>& RewardScript::Requests() { return TheScript().requests; }

bool IsShopActive() { return hooks::Ask(FoundationServices::Get().IsShopActive); }

bool OpenShop() {
    // True means that the open was requested. The window itself loads asynchronously, so it need
    // not be visible yet.
    if (!IsShopActive()) {
        return false;
    }
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_Shop);
    return true;
}

void AddOverLayer(int trigger) { GuideManager::Instance().AddOverLayer(static_cast<GuideTrigger>(trigger)); }
void RemoveOverLayer(int trigger) { GuideManager::Instance().RemoveOverLayer(static_cast<GuideTrigger>(trigger)); }

void ShowUmpPrivacyOptionsForm() {
    const auto& services = UiServices::Get();
    if (services.ShowUmpPrivacyOptionsForm) {
        hooks::Call(services.ShowUmpPrivacyOptionsForm);
        return;
    }
    Quenmark::Log::I(std::string("ShowUmpPrivacyOptionsForm: no consent SDK"));
}

void OpenEmail() { hooks::Call(UiServices::Get().OpenEmail); }
void GoService(bool fromPrivacyDialog) { hooks::Call(UiServices::Get().GoService, fromPrivacyDialog); }
void GoPrivacy(bool fromPrivacyDialog) { hooks::Call(UiServices::Get().GoPrivacy, fromPrivacyDialog); }

} // namespace game::ui::WindowNeighbours

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game::ui {

/// What the level-flow and system windows use of the advertisements, the store, the consent SDK and
/// the tutorials. Each goes through its `UiServices` seam when a layer above fills it; until then the
/// least form here answers. Main thread only.
namespace WindowNeighbours {

/// The least interstitial: none is shown, the continuation runs at once.
void TriggerInterstitial(const std::string& scene, std::function<void()> continuation, bool isForeground);

/// The least rewarded advertisement: sends "motivate_success" ("where" = `from`, the level block of
/// `levelId`), then on the next main-thread turn reports progress 1 and the next scripted answer
/// (RewardScript); with nothing scripted no advertisement is to be had and the answer is failure.
void RewardProgress(const std::string& scene, float timeout, std::function<void(float)> progress,
                    std::function<void(bool)> result, int from, int levelId);
void RewardWithExtraLocalParams(const std::string& clid);

/// The answers the least rewarded advertisement gives, oldest first, and what it was asked.
struct RewardScript {
    static void Push(bool earned);
    static void Clear();
    /// The scenes asked for, with the local parameter set before each ("DefeatFreeOn rid_4").
    static const std::vector<std::string>& Requests();
};

/// `PurchaseManager.IsActive`: false while no store answers.
bool IsShopActive();
/// Opens "UI-Shop" when the store is active, else nothing; true when it opened.
bool OpenShop();

/// `GuideManager.AddOverLayer` / `RemoveOverLayer`; nothing while there are no guides.
void AddOverLayer(int trigger);
void RemoveOverLayer(int trigger);
constexpr int LEVEL_LIST = 0;

/// The consent form's privacy options; without a consent SDK the request is only logged.
void ShowUmpPrivacyOptionsForm();
void OpenEmail();
void GoService(bool fromPrivacyDialog);
void GoPrivacy(bool fromPrivacyDialog);

} // namespace WindowNeighbours

} // namespace game::ui

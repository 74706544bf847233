/*
 * Runs the two windows that follow a lost level: the offer to go on with extra bullets, and the
 * failed window with retry and home. Loading the offer starts a coroutine that wires the buttons,
 * settles price and bullets, and writes the offer text one frame end later. The offer is then left
 * by paying, by an advertisement result or by declining, and a shared flag lets just one of these
 * take effect. Price and offer count are static process state, so they outlive the window; the
 * failed window reads the price for its analytics. Scene nodes are reached through handles that
 * are checked at each use.
 */
#include "ui/windows/UIDefeatDialogLogic.h"

#include "engine/core/Application.h"
#include "engine/io/Layout.h"
#include "engine/media/Animation.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "ui/UiServices.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace game::ui {

namespace {

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

// Zero-based: texts and analytics add 1, so a stored 11 is shown as level 12. Without a role it
// answers 0, which then reads as the first level.
int CurrentLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->CurrentLevel : 0;
}

int Gold() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->GoldAmount() : 0;
}

// Null both when there is no session and when the running session is of another kind, so callers
// must test the result.
play::Session* CurrentSession() { return dynamic_cast<play::Session*>(GameManager::Session()); }

// The search resumes behind the inserted text, so a replacement that contains the searched string
// is not replaced again; replacing "5" by "5" would otherwise never end. The searched string must
// not be empty, because an empty string matches at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// A label whose handle yields nothing is skipped, so callers can pass handles without testing
// them.
void SetText(const engine::Handle<engine::Text>& label, const std::string& value) {
    if (engine::Text* text = label.Get()) {
        text->text = value;
    }
}

void ShowLabel(const engine::Handle<engine::Text>& label, bool shown) {
    if (engine::Text* text = label.Get()) {
        text->gameObject()->SetActive(shown);
    }
}

/// The rich-text label on a scene object (the offer texts are objects holding one).
engine::Text* LabelOf(const engine::Handle<engine::SceneObject>& object) {
    engine::SceneObject* alive = object.Get();
    if (alive == nullptr) {
        return nullptr;
    }
    // A text on the object itself wins; its children are searched just when it has none.
    if (auto* text = alive->GetComponent<engine::Text>()) {
        return text;
    }
    return alive->GetComponentInChildren<engine::Text>();
}

// The choice is 0 for declining, 1 for the advertisement and 2 for paying. Nothing is sent outside
// coin levels. The advertisement's 1 goes out at the tap, before its result is known.
void SendDailyChallengeDone(int choice) {
    if (CoinLevelManager::Ins().isCoinLevel()) {
        hooks::Call(UiServices::Get().SendDailyChallengeFailedDone, choice);
    }
}

} // namespace

void SetDifficultyLook(const std::vector<engine::Handle<SwitchesImage>>& images, bool superHard, bool hard) {
    const auto state = superHard ? SwitchesImage::SwitchState::HIGHLIGHT
                       : hard    ? SwitchesImage::SwitchState::SKIN
                                 : SwitchesImage::SwitchState::DEFAULT;
    for (const auto& image : images) {
        if (SwitchesImage* alive = image.Get()) {
            alive->SetState(state);
        }
    }
}

// SetPrice raises the count before calling this, so with a count starting at 0 the first paid
// offer costs 400, the second 600, and the third and later ones 800.
int UIDefeatDialogLogic::PaidPrice(int paidOffers) noexcept { return std::min(200 * paidOffers + 200, 800); }

// Counts 0 and 1 both give 5, 2 gives 6, and 3 or more gives 7. The free offer does not raise the
// count, so as the first offer of a play it grants 5.
int UIDefeatDialogLogic::Bullets(int paidOffers) noexcept {
    if (paidOffers == 0) {
        return 5;
    }
    return paidOffers <= 3 ? paidOffers + 4 : 7;
}

std::string UIDefeatDialogLogic::OfferText(const std::string& localised, int bullets) {
    // The count first: the colour code put in afterwards keeps its own digits.
    std::string text = localised;
    // With 7 bullets, "<color=yellow>+5" becomes "<color=yellow>+7" and then "<color=#FF652F>+7".
    // In the reverse order the 5 inside the colour would be replaced too, giving "#FF672F".
    ReplaceAll(text, "5", std::to_string(bullets));
    ReplaceAll(text, "yellow", OfferColour);
    return text;
}

void UIDefeatDialogLogic::OnLoad(LogicData& /*data*/) { StartCoroutine(Opening()); }

engine::Routine UIDefeatDialogLogic::Opening() {
    // The connection is kept in a member because the callback is bound to this window; OnUnload
    // drops it so that no gold event reaches a closed window.
    m_gold = EventBus::Instance().Register<>(Events::ID_GOLD_CHANGED,
                                             EventCallback<>::Bind<&UIDefeatDialogLogic::UpdateGoldCount>(*this));
    if (engine::Button* button = goldBtn.Get()) {
        button->onClick.AddListener([this] { OpenShop(); });
    }
    if (engine::Button* button = freeBtn.Get()) {
        button->onClick.AddListener([this] { Free(); });
    }
    if (engine::Button* button = playOnBtn.Get()) {
        button->onClick.AddListener([this] { PlayOn(); });
    }
    if (engine::Button* button = closeBtn.Get()) {
        button->onClick.AddListener([this] { Close(); });
    }
    SetShown(goldAdd, WindowNeighbours::IsShopActive());
    UpdateGoldCount();

    const GameData& data = GameManager::GameData();
    const GameManager* manager = GameManager::Instance();
    // nearbyint in the default rounding mode: halves go to the even neighbour.
    const auto duration = static_cast<std::int64_t>(std::nearbyint(manager != nullptr ? manager->RunningTime : 0.0f));
    // Reported before SetPrice runs, so the event describes the lost play and not the price about
    // to be offered.
    Analytics::Get().RecoveryDialogShow(CurrentLevel() + 1, data.Stars, data.Scores, duration, data.CompleteRate(),
                                        data.CostProps, data.PlayOnCount);
    if (CoinLevelManager::Ins().isCoinLevel()) {
        hooks::Call(UiServices::Get().SendDailyChallengeFailedPv, CurrentLevel() - 999999, data.CompleteRate());
    }

    ShowProgress(false);
    if (SwitchImage* bubble = _bubbleImage.Get()) {
        bubble->SetChecked(true);
    }
    ShowLook();
    if (!gameObject()->children().empty()) {
        if (auto* clips = gameObject()->children().front()->GetComponent<engine::Animation>()) {
            clips->Play("UI_OutBubblesAni_In");
        }
    }
    // Must precede the three steps that depend on it: the price label reads price, the clearance
    // check measures the frame that HideAd may have resized, and the offer text reads zidancount.
    SetPrice();
    SetText(priceTxt, std::to_string(*price));
    KeepClearOfTheBulletCount();

    // The rest runs at the end of the frame. If the window is unloaded before that,
    // StopAllCoroutines in OnUnload ends the routine here and the texts are not touched.
    co_yield engine::WaitForEndOfFrame{};

    const std::string offer = OfferText(Language::AddMovesContinue(), zidancount);
    // All three difficulty variants get the text, although ShowLook leaves just one of them
    // visible, so this step need not know the difficulty.
    for (const auto& object : {tex, texHard, texSuper}) {
        if (engine::Text* label = LabelOf(object)) {
            label->text = offer;
        }
    }
}

void UIDefeatDialogLogic::KeepClearOfTheBulletCount() {
    // The frame's lower rim must not cut the level's bullet count below the window (the free
    // offer's shorter frame ends just over it on some screens): the panel then stands higher.
    auto* session = dynamic_cast<play::Session*>(GameManager::Session());
    const BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
    const engine::Text* count = shooter != nullptr ? shooter->bulletCountTex.Get() : nullptr;
    engine::RectTransform* frame = bgTran.Get();
    engine::SceneObject* panel = frame != nullptr ? frame->gameObject()->parent() : nullptr;
    auto* placed = panel != nullptr ? panel->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = nullptr;
    // Walks up from the window itself and takes the nearest canvas, whose scale turns screen
    // pixels into the units the panel is placed in.
    for (const engine::SceneObject* o = gameObject(); o != nullptr && canvas == nullptr; o = o->parent()) {
        canvas = o->GetComponent<engine::Canvas>();
    }
    // A found panel transform implies that frame and panel exist too, which is why frame is used
    // below without a test of its own.
    if (count == nullptr || placed == nullptr || canvas == nullptr) {
        return;
    }
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    const std::optional<engine::Rect> rim = engine::SceneDrawer::CanvasRect(*frame->gameObject(), width, height);
    if (!rim) {
        return;
    }
    // The count's band in canvas units (y up), as a world label is drawn: one line of its size.
    const float scale = engine::SceneDrawer::CanvasScale(*canvas, width, height);
    const engine::Vector3 at = count->gameObject()->position();
    const float middle = engine::SceneDrawer::WorldToScreen(at, width, height).y / scale;
    // Half the line's height: a point fontSize / 200 world units above the centre is projected,
    // and its distance on screen is divided by the canvas scale. A font size of 40 lifts the point
    // by 0.2 units.
    const float half =
        (engine::SceneDrawer::WorldToScreen({at.x, at.y + count->fontSize / 200.0f, 0}, width, height).y -
         engine::SceneDrawer::WorldToScreen(at, width, height).y) /
        scale;
    const float top = middle + half + BulletCountGap;
    const float bottom = middle - half - BulletCountGap;
    // Moves the panel just when the rim lies strictly inside the band. With the middle at 300,
    // half a line of 20 and the gap of 16, the band is 264 to 336; a rim at 310 raises the panel
    // by 26, while one at 250 or 340 leaves it in place.
    if (rim->y > bottom && rim->y < top) {
        placed->anchoredPosition.y += top - rim->y;
    }
}

void UIDefeatDialogLogic::ShowLook() {
    const GameData& data = GameManager::GameData();
    const bool superHard = data.ExHard;
    // Super hard excludes hard, so even with both flags set exactly one title and one offer text
    // are shown.
    const bool hard = !superHard && data.Difficult;
    ShowLabel(_TitleSuper, superHard);
    ShowLabel(_TitleHard, hard);
    ShowLabel(_Title, !superHard && !hard);
    SetShown(texSuper, superHard);
    SetShown(texHard, hard);
    SetShown(tex, !superHard && !hard);
    SetDifficultyLook(_switchesImages, superHard, hard);
}

// Settles price, count and bullets together, and must run once per window: each call either uses
// up the free offer or raises the price. The count goes up when an offer is shown, not when it is
// paid, so an offer answered with the advertisement also makes the next one in the same play
// dearer.
void UIDefeatDialogLogic::SetPrice() {
    if (!GuideComponent::ReviveFree()) {
        // The player's first offer ever is free, and is used up by being shown.
        GuideComponent::ReviveFree(true);
        price = 0;
        HideAd();
    } else {
        *count += 1;
        price = PaidPrice(*count);
    }
    zidancount = Bullets(*count);
}

// For the free offer the advertisement button goes away, the play-on button takes a new place and
// the frame gets its own size. The lower rim moves with that size, so KeepClearOfTheBulletCount
// has to measure afterwards.
void UIDefeatDialogLogic::HideAd() {
    if (engine::Button* button = freeBtn.Get()) {
        button->gameObject()->SetActive(false);
    }
    if (engine::Button* button = playOnBtn.Get()) {
        // The position is set on the rect transform when there is one; the object's local position
        // is the fallback for a button without it.
        if (auto* rect = button->gameObject()->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = {0, -180};
        } else {
            button->gameObject()->localPosition = {0, -180, 0};
        }
    }
    if (engine::RectTransform* background = bgTran.Get()) {
        background->sizeDelta = {1247, 1166};
    }
}

// Runs once while the window opens and again on each gold event, so the label follows purchases
// made in the shop while the offer stays open.
void UIDefeatDialogLogic::UpdateGoldCount() { SetText(_GoldText, Util::GetCoinStr(Gold())); }

// Showing resets the countdown to its start, 6 and a full ring, so a second attempt does not begin
// with the values the first one ended on.
void UIDefeatDialogLogic::ShowProgress(bool shown) {
    SetShown(_ProgressTarget, shown);
    if (shown) {
        SetText(_ProgressText, "6");
        if (engine::Image* fill = _ProgressImg.Get()) {
            fill->fillAmount = 1;
        }
    }
}

// True for the first caller only. PlayOn and Close have tested m_left beforehand and ignore the
// answer; OnRewardResult depends on it.
bool UIDefeatDialogLogic::Leave() {
    if (m_left) {
        return false;
    }
    m_left = true;
    return true;
}

void UIDefeatDialogLogic::PlayOn() {
    if (m_left) {
        return;
    }
    Haptic();
    RoleComponent* role = GameManager::Role();
    const int level = CurrentLevel() + 1;
    // Too little gold opens the shop without leaving the offer, so the player can come back and
    // tap again. A free offer has price 0 and passes with an empty purse.
    if (role == nullptr || role->GoldAmount() < *price) {
        WindowNeighbours::OpenShop();
        Analytics::Get().OutofCoinDialogShown(level, "revive_playon");
        return;
    }
    play::Session* session = CurrentSession();
    if (session == nullptr) {
        return; // no play to go on with: nothing is charged
    }
    // Comes after the last early return: set any sooner, a tap that led to the shop or found no
    // session would leave an open window whose buttons do nothing.
    Leave();
    SendDailyChallengeDone(2);
    Analytics::Get().PlayOnRecovery(level);
    // The gold is taken before the coin event is sent, so the event carries the balance left after
    // the purchase. With 1000 coins and a price of 400 it reports 400 used and 600 left.
    role->SetGoldAmount(role->GoldAmount() - *price);
    Analytics::Get().SendCoinUse("revive", *price, role->GoldAmount());
    session->Recovery(zidancount);
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_DefeatDialog);
}

void UIDefeatDialogLogic::Free() {
    if (m_left) {
        return;
    }
    Haptic();
    // One advertisement at a time. OnRewardResult clears the flag, so after a failure the button
    // works again.
    if (_waiting) {
        return;
    }
    SendDailyChallengeDone(1);
    _canceled = false;
    _waiting = true;
    const int level = CurrentLevel() + 1;
    Analytics::Get().RewardVideoRecovery(level, Gold() < *price);
    ShowProgress(true);
    WindowNeighbours::RewardWithExtraLocalParams("rid_" + std::to_string(level));
    // The callbacks hold a handle instead of this, since they may arrive after the window is gone;
    // the handle then yields null and they do nothing.
    const engine::Handle<UIDefeatDialogLogic> self(this);
    auto progress = [self](float p) {
        UIDefeatDialogLogic* alive = self.Get();
        if (alive == nullptr || alive->_canceled) {
            return;
        }
        // The fraction p is turned into whole seconds of the 6 second limit, rounded down: 1 shows
        // 6, 0.5 shows 3 and 0.1 shows 0.
        SetText(alive->_ProgressText, std::to_string(static_cast<int>(std::floor(6 * p))));
        if (engine::Image* fill = alive->_ProgressImg.Get()) {
            fill->fillAmount = p;
        }
    };
    auto result = [self](bool success) {
        if (UIDefeatDialogLogic* alive = self.Get()) {
            alive->OnRewardResult(success);
        }
    };
    WindowNeighbours::RewardProgress(RewardScene, RewardTimeout, progress, result, RewardFrom, level);
}

void UIDefeatDialogLogic::OnRewardResult(bool success) {
    Quenmark::Log::I(std::string("bubble : 广告展示结束，更改waiting状态"));
    // Cleared before the cancel test, so the waiting state ends with every result, even one that
    // is otherwise ignored.
    _waiting = false;
    if (_canceled) {
        return;
    }
    ShowProgress(false);
    if (!success) {
        // The failures of this window add up and are not reset. The first one shows a toast and
        // keeps the offer open, and so does each one while offline. Offline failures count as
        // well: one offline followed by one online makes 2 and goes on to the grant.
        netErrorCount += 1;
        if (netErrorCount < 2 || engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
            WindowUIManager::Instance().ShowToast();
            return;
        }
    }
    // Earned, or the second failure while online: the bullets are granted either way.
    _canceled = true;
    // PlayOn does not look at _waiting, so the player may have paid while the advertisement was
    // pending. Leave then answers false and the bullets are not granted a second time.
    if (!Leave()) {
        return;
    }
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_DefeatDialog);
    if (play::Session* session = CurrentSession()) {
        session->Recovery(zidancount);
    }
}

void UIDefeatDialogLogic::Close() {
    if (m_left) {
        return;
    }
    Haptic();
    // Declining is refused while an advertisement is pending; its result must come first.
    if (_waiting) {
        Quenmark::Log::I(std::string("bubble : 当前处于等待广告展示状态"));
        return;
    }
    Leave();
    _canceled = true;
    SendDailyChallengeDone(0);
    WindowUIManager::Instance().CloseWindow(WindowUIConfig::UI_DefeatDialog);
    WindowNeighbours::TriggerInterstitial(
        InterstitialScene,
        [] {
            // Captures nothing of the window, which has been closed by the time this runs, and
            // reads the difficulty afresh to choose the next window.
            const GameData& data = GameManager::GameData();
            WindowUIManager::Instance().OpenWindow(data.ExHard || data.Difficult ? WindowUIConfig::UI_DontGiveUpWindow
                                                                                 : WindowUIConfig::UI_FailedDialog);
        },
        false);
}

void UIDefeatDialogLogic::OpenShop() {
    Haptic();
    WindowNeighbours::OpenShop();
}

void UIDefeatDialogLogic::OnUnload() {
    // Set first, so progress or a result that arrives from now on finds the window cancelled and
    // changes nothing.
    _canceled = true;
    LogicBase::OnUnload();
    m_gold = {};
    StopAllCoroutines();
}

void UIDefeatDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIDefeatDialogLogic>(
        "UIDefeatDialogLogic", [](UIDefeatDialogLogic& l, engine::LayoutFields& f) {
            // The strings are the field names used in the layout data, the pointers the members
            // they fill. Renaming a member leaves its string as it is; changing a string needs the
            // same change in the layout.
            LayoutNodes::Bind(l, f,
                              {
                                  {"_Title", &UIDefeatDialogLogic::_Title},
                                  {"_TitleHard", &UIDefeatDialogLogic::_TitleHard},
                                  {"_TitleSuper", &UIDefeatDialogLogic::_TitleSuper},
                                  {"tex", &UIDefeatDialogLogic::tex},
                                  {"texHard", &UIDefeatDialogLogic::texHard},
                                  {"texSuper", &UIDefeatDialogLogic::texSuper},
                                  {"_ProgressTarget", &UIDefeatDialogLogic::_ProgressTarget},
                                  {"_ProgressImg", &UIDefeatDialogLogic::_ProgressImg},
                                  {"_ProgressText", &UIDefeatDialogLogic::_ProgressText},
                                  {"_GoldText", &UIDefeatDialogLogic::_GoldText},
                                  {"priceTxt", &UIDefeatDialogLogic::priceTxt},
                                  {"freeBtn", &UIDefeatDialogLogic::freeBtn},
                                  {"playOnBtn", &UIDefeatDialogLogic::playOnBtn},
                                  {"closeBtn", &UIDefeatDialogLogic::closeBtn},
                                  {"goldBtn", &UIDefeatDialogLogic::goldBtn},
                                  {"goldAdd", &UIDefeatDialogLogic::goldAdd},
                                  {"_switchesImages", &UIDefeatDialogLogic::_switchesImages},
                                  {"_bubbleImage", &UIDefeatDialogLogic::_bubbleImage},
                                  {"bgTran", &UIDefeatDialogLogic::bgTran},
                              });
        });
}

// The failed window.

void UIFailedDialogLogic::OnLoad(LogicData& /*data*/) {
    if (engine::Button* button = closeBtn.Get()) {
        button->onClick.AddListener([this] { Close(); });
    }
    if (engine::Button* button = retryBtn.Get()) {
        button->onClick.AddListener([this] { Retry(); });
    }
    // Tells whether the player could not have afforded the last offer. After a free offer the
    // price is 0, so a balance of 0 or more reports false.
    Analytics::Get().RetryDialogShown(CurrentLevel() + 1, Gold() < *UIDefeatDialogLogic::price);
    SetInfo();
    const GameData& data = GameManager::GameData();
    SetDifficultyLook(_switchesImages, data.ExHard, !data.ExHard && data.Difficult);
}

// Exactly one of three variants is visible, with super hard taking precedence over hard; the plain
// variant has a label and a background but no badge.
void UIFailedDialogLogic::SetInfo() {
    const GameData& data = GameManager::GameData();
    const bool isSuper = data.ExHard;
    const bool isHard = !isSuper && data.Difficult;
    SetShown(superHard, isSuper);
    SetShown(hard, isHard);
    ShowLabel(txt2, isSuper);
    ShowLabel(txt1, isHard);
    ShowLabel(txt, !isSuper && !isHard);
    SetShown(txtbg2, isSuper);
    SetShown(txtbg1, isHard);
    SetShown(txtbg, !isSuper && !isHard);
    // A coin level is named by the daily challenge's month and day, any other by the localised
    // word and the one-based number.
    const std::string title = CoinLevelManager::Ins().isCoinLevel()
                                  ? *DailyChallengeToday::MonthStr + " " + std::to_string(DailyChallengeToday::Day)
                                  : Language::Common_Level() + " " + std::to_string(CurrentLevel() + 1);
    for (const auto& label : {txt, txt1, txt2}) {
        SetText(label, title);
    }
}

void UIFailedDialogLogic::Retry() {
    if (m_left) {
        return;
    }
    // Shared with Close, so whichever button is tapped first wins. The session is looked up after
    // closing through a free function, without reading the window's members.
    m_left = true;
    Haptic();
    Analytics::Get().RetryClick(CurrentLevel() + 1);
    CloseWindow();
    if (play::Session* session = CurrentSession()) {
        session->Retry();
    }
}

void UIFailedDialogLogic::Close() {
    if (m_left) {
        return;
    }
    m_left = true;
    Haptic();
    CloseWindow();
    play::Session::HomeBack();
}

void UIFailedDialogLogic::OnUnload() { LogicBase::OnUnload(); }

void UIFailedDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIFailedDialogLogic>(
        "UIFailedDialogLogic", [](UIFailedDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"closeBtn", &UIFailedDialogLogic::closeBtn},
                                  {"retryBtn", &UIFailedDialogLogic::retryBtn},
                                  {"txt", &UIFailedDialogLogic::txt},
                                  {"txt1", &UIFailedDialogLogic::txt1},
                                  {"txt2", &UIFailedDialogLogic::txt2},
                                  {"hard", &UIFailedDialogLogic::hard},
                                  {"superHard", &UIFailedDialogLogic::superHard},
                                  {"txtbg", &UIFailedDialogLogic::txtbg},
                                  {"txtbg1", &UIFailedDialogLogic::txtbg1},
                                  {"txtbg2", &UIFailedDialogLogic::txtbg2},
                                  {"_switchesImages", &UIFailedDialogLogic::_switchesImages},
                              });
        });
}

LogicBase::Answer UIDefeatDialogLogic::PayingNothingAnswer() { return {AnswerKind::Road}; }

LogicBase::Answer UIFailedDialogLogic::PayingNothingAnswer() { return {AnswerKind::Road}; }

} // namespace game::ui

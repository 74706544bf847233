/*
 * Runs the level map: it turns the level catalogue and the player's progress into pages for a
 * recycled scroll list, and keeps the coins, play button, cloud and banners in step. Awake wires
 * the objects and fills static fields that the guide actions read; OnEnable then registers events,
 * starts a road build and triggers the guides, and OnDisable undoes the registrations. BuildRoad
 * sets nextLevel, guidestar and itemCount, which RenderCallback, PositionOfLevel and GoLevel
 * depend on. A tapped station or the play button ends in ShowLevelInfoDialog, and ID_LOAD_GAME
 * leads through the loading screen to the play scene.
 */
#include "ui/map/LevelLoader.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/startup/Scenes.h"
#include "game/play/PlayServices.h"
#include "ui/UiServices.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/RoadList.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/UIConfirmDialogLogic.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game::ui {

namespace {

using Prefs = engine::PlayerPrefs;

// Set in Awake and cleared in OnDestroy. It stays set while the map is merely disabled, so
// Current() also answers during a played level.
engine::ProcessState<engine::Handle<LevelLoader>> s_current{"game::ui::LevelLoader::s_current"};

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

bool ShopActive() { return hooks::Ask(FoundationServices::Get().IsShopActive); }

/// The record at road index i: through the level order while that experiment is on.
const Level& RecordAt(int i) {
    // The order list holds one-based ids, hence the minus one: an id of 37 at index i gives record
    // 36. Indexes above LastOrderedIndex use the catalogue directly. A list that is too short
    // makes at() throw std::out_of_range, which BuildRoad catches for that one station.
    if (ExperimentModule::isLevelIndexModify && i <= LevelHardManager::LastOrderedIndex) {
        return LevelResources::GetLevelData(LevelHardManager::levelIds().at(static_cast<std::size_t>(i)) - 1);
    }
    return LevelResources::GetLevelData(i);
}

} // namespace

LevelLoader* LevelLoader::Current() { return s_current->Get(); }

void LevelLoader::Awake() {
    s_current = this;
    // Has to agree with LevelOffsets, which has six entries and is indexed by level % PAGE_LEVEL.
    PAGE_LEVEL = 6;
    if (!_CanvasGroup) {
        _CanvasGroup = gameObject()->GetComponent<engine::CanvasGroup>(); // the map canvas's own
    }
    SetShown(bai, true);
    SetShown(baibg, true);
    SetShown(hei, true);
    SetShown(heibg, false);
    // The guide's effect plays on the button's parent, not on the button itself.
    if (engine::Button* button = _Button.Get()) {
        LevelDialogGuideAction::okBtn = button->gameObject()->parent();
    }
    TaskAction::GoldText = _GoldText;
    if (engine::SceneObject* gold = goldPosition.Get()) {
        RewardFlightTargets::coinend = gold->position();
    }
    if (engine::SceneObject* mask = _ButtonMask.Get()) {
        RewardFlightTargets::skillend = mask->position();
    }
    // The camera belongs to the game, not to this map, so both canvases are pointed at it here at
    // run time.
    if (engine::SceneObject* camera = GameManager::MainCamera->Get()) {
        _camera = camera->GetComponent<engine::Camera>();
    }
    if (engine::Camera* camera = _camera.Get()) {
        if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) {
            canvas->worldCamera = camera;
        }
        if (engine::SceneObject* other = otherUI.Get()) {
            if (auto* canvas = other->GetComponent<engine::Canvas>()) {
                canvas->worldCamera = camera;
            }
        }
    }
    GameManager::EnableQuit = true;
    Analytics::Get().LevelListShown();
    OnGoldChanged();
    if (engine::Button* panel = goldPanel.Get()) {
        panel->onClick.AddListener([this] { OnOpenShop(); });
    }
    OnLoadConfigEnd();
    SetShown(TaskBannerRoot, false);
    SetShown(SeasonBanner, false);
    // Both were hidden just above, so exactly one of the two is switched on, chosen by the
    // experiment.
    SetShown(ExperimentModule::isDailyTask ? TaskBannerRoot : SeasonBanner, true);
    BoxOpenAction::levelLoader = this;
    ShowBoxAction::levelLoader = this;
}

// Runs on each return to the map. The star hand-over is cleared and the road build started before
// the guides are triggered, because the guides work with what these leave behind.
void LevelLoader::OnEnable() {
    BackDispatchers::Instance().RegisterDispatcher(this);
    hooks::Call(FoundationServices::Get().AddShopConfigLoaded,
                EventCallback<>::Bind<&LevelLoader::OnLoadConfigEnd>(*this));
    EventBus& bus = EventBus::Instance();
    // The event delivers a reference while the dialog method takes a pointer that may be null, so
    // a small lambda adapts one to the other.
    m_levelInfo = bus.Register<LevelInfo>(
        Events::ID_UI_LEVEL_INFO,
        EventCallback<LevelInfo>::From([this](const LevelInfo& level) { ShowLevelInfoDialog(&level); }));
    m_loadGame = bus.Register<>(Events::ID_LOAD_GAME, EventCallback<>::From([this] { LoadGame(); }));
    m_goldChanged = bus.Register<>(Events::ID_GOLD_CHANGED, EventCallback<>::From([this] { OnGoldChanged(); }));
    m_refresh = bus.Register<>(Events::ID_REFRESH_LEVEL_LIST, EventCallback<>::From([this] { LoadLevelList(); }));
    hooks::Call(play::PlayServices::Get().ShowBanner, std::string("Level"));
    OnGoldChanged();
    OnLoadConfigEnd();
    GetStarAction::levelIndex = -1;
    GetStarAction::starCount = 0;
    LoadLevelList();
    // The banner brings the task record up to today before the guides look at it.
    if (ExperimentModule::isDailyTask) {
        hooks::Call(UiServices::Get().AttachTaskBanner, TaskBannerRoot.Get());
    }
    StartGuide();
}

// Mirrors OnEnable, so that a hidden map neither reacts to events nor receives the back key. The
// road may already be destroyed, therefore it is looked up through its handle before the callback
// is removed.
void LevelLoader::OnDisable() {
    if (RoadList* road = scrollView.Get(); road != nullptr && m_renderListener != 0) {
        road->RemoveRenderCallback(m_renderListener);
    }
    // Zero means "no callback registered"; the next BuildRoad sees it and registers again.
    m_renderListener = 0;
    BackDispatchers::Instance().UnregisterDispatcher(this);
    hooks::Call(FoundationServices::Get().RemoveShopConfigLoaded,
                EventCallback<>::Bind<&LevelLoader::OnLoadConfigEnd>(*this));
    // Only this map's own listeners go: others of the same events stay.
    m_levelInfo.Disconnect();
    m_loadGame.Disconnect();
    m_goldChanged.Disconnect();
    m_refresh.Disconnect();
}

void LevelLoader::OnDestroy() {
    // Another loader may have taken the slot in its own Awake; only the one still recorded clears
    // it.
    if (s_current->Get() == this) {
        s_current->Reset();
    }
}

void LevelLoader::LoadLevelList() { StartCoroutine(BuildRoad()); }

// Works in two steps. Before the yield it fills the pages, the progress fields, the play button
// and the list; after the yield it scrolls to the target and makes the map interactive. If the
// road is gone at either point the routine ends without counting the build.
engine::Routine LevelLoader::BuildRoad() {
    RoleComponent* role = GameManager::Role();
    // A zero-based index, so the button's label adds one: top 12 reads as level 13. Without a role
    // the map is built as for a new player.
    const int top = role != nullptr ? role->TopestLevel() : 0;
    Quenmark::Log::I("[LevelLoader]:current level is " + std::to_string(top - 1) + ", toppest is " +
                     std::to_string(top));
    const int count = LevelResources::LevelCount();
    // Division rounded up: 20 levels at 6 a page give 3 full pages plus one, so 4.
    const int pageCount = count / PAGE_LEVEL + (count % PAGE_LEVEL != 0 ? 1 : 0);
    std::vector<CellItem> pages(static_cast<std::size_t>(pageCount));
    if (role != nullptr) {
        role->CurrentLevelRankLib = role->LevelRanklid();
    }
    BoxOpenAction::SetData(count);

    std::optional<LevelInfo> current;
    for (int i = 0; i < count; ++i) {
        CellItem& page = pages[static_cast<std::size_t>(i / PAGE_LEVEL)];
        if (i % PAGE_LEVEL == 0) {
            // Only an incomplete final page is shorter: with 20 levels, page 3 gets 20 % 6 = 2
            // slots and the others 6. The slots start out empty and are filled one by one below.
            const bool lastPartial = i / PAGE_LEVEL == pageCount - 1 && count % PAGE_LEVEL != 0;
            page.levels.assign(static_cast<std::size_t>(lastPartial ? count % PAGE_LEVEL : PAGE_LEVEL), std::nullopt);
        }
        try {
            const Level& record = RecordAt(i);
            auto& slot = page.levels[static_cast<std::size_t>(i % PAGE_LEVEL)];
            slot.emplace(i, record, LevelResources::SearchLevelInfo(i));
            // If top lies beyond the catalogue, or its record is missing, current stays empty; the
            // play button then opens nothing and the dialog guide completes at once.
            if (i == top) {
                current = slot;
            }
        } catch (const std::out_of_range& error) {
            // The station stays empty; the rest of the road is still built.
            engine::Console::LogError("[LevelLoader] Empty Level data for " + std::to_string(i) + ": " + error.what());
        }
    }
    // The list runs from top to bottom while the road climbs, so the highest levels must come
    // first. With 4 pages, level 13 moves from page 2 to item 1; PositionOfLevel does the same
    // reversal in its index.
    std::reverse(pages.begin(), pages.end());
    _currentLevelInfo = current;
    LevelDialogGuideAction::levelInfo = _currentLevelInfo;

    // Stations below nextLevel count as passed. Once the key exists, the top level itself is
    // passed too, so nextLevel moves one beyond it.
    nextLevel = Prefs::HasKey(KeyTopestLevelMax) ? top + 1 : top;
    // -1 means that no station is waiting for its stars to fly in.
    guidestar = Prefs::GetInt(KeyGuideStartLevel, -1);

    if (engine::Button* button = _Button.Get()) {
        _buttonSwitch = button->gameObject()->GetComponent<SwitchesImage>();
        const bool exHard = _currentLevelInfo && _currentLevelInfo->IsExHard();
        // Extra hard wins over hard, so at most one of the two captions is shown.
        const bool hard = !exHard && _currentLevelInfo && _currentLevelInfo->IsDifficult();
        if (SwitchesImage* look = _buttonSwitch.Get()) {
            look->SetState(exHard ? SwitchesImage::SwitchState::HIGHLIGHT
                           : hard ? SwitchesImage::SwitchState::SKIN
                                  : SwitchesImage::SwitchState::DEFAULT);
        }
        SetShown(HardText, hard);
        SetShown(SuperHardText, exHard);
        // Only the first child that carries a rich-text label gets the level number; other texts
        // on the button are left alone.
        for (const auto& child : button->gameObject()->children()) {
            if (auto* label = child->GetComponentInChildren<engine::Text>(); label != nullptr && label->richText) {
                label->text = Language::Common_Level() + " " + std::to_string(top + 1);
                break;
            }
        }
    }

    // PositionOfLevel counts pages back from this value, so it has to be set before the scroll
    // below.
    itemCount = pageCount;
    RoadList* road = scrollView.Get();
    if (road == nullptr) {
        co_return;
    }
    // Builds repeat on every refresh event; this check keeps a single callback registered, since a
    // second one would render each cell twice.
    if (m_renderListener == 0) {
        m_renderListener = road->AddRenderCallback([this](ScrollListItem<CellItem>* item, const CellItem& data,
                                                          bool isFresh) { RenderCallback(item, data, isFresh); });
    }
    road->SetData(pages);

    co_yield engine::WaitForEndOfFrame{};

    // The road may have been destroyed during the wait, so the pointer from before the yield must
    // not be used again.
    road = scrollView.Get();
    if (road == nullptr) {
        co_return;
    }
    // A station waiting for its stars takes precedence over the top level, so that the flight
    // happens in view.
    const int target = guidestar >= 0 ? guidestar : top;
    const float pos = PositionOfLevel(target);
    // GoLevel returns to this resting position after its excursion.
    lastGoLevelpos = pos;
    road->ScrollToPosition(engine::Vector2{0, pos});
    // Also undoes the ChangeInteractable(false) made when a level was loaded.
    ChangeInteractable(true);
    ++m_builds;
}

// Finds the page item and an offset inside it. With 4 pages, level 13 is slot 1 of item 4 - 1 - 2
// = 1; with a template height of 1200 its offset is 96 - 600 + 800 = 296. A missing road or a
// negative level gives 0. The result is valid only after BuildRoad has set itemCount.
float LevelLoader::PositionOfLevel(int level) {
    RoadList* road = scrollView.Get();
    if (road == nullptr || level < 0) {
        return 0;
    }
    // In whole units: the half height is truncated toward zero.
    const int h = static_cast<int>(road->TemplateHeight());
    const int offset = LevelOffsets[static_cast<std::size_t>(level % PAGE_LEVEL)] -
                       static_cast<int>(static_cast<float>(h) * 0.5f) + StationBelowTop;
    return road->ScrollToItem(itemCount - 1 - level / PAGE_LEVEL, static_cast<float>(offset));
}

// Binds a cell to its page when the list reports it as fresh; other calls change nothing. Item 0
// is the page with the highest levels, and its cell is remembered for the cloud.
void LevelLoader::RenderCallback(ScrollListItem<CellItem>* listItem, const CellItem& item, bool isFresh) {
    if (!isFresh) {
        return;
    }
    auto* cell = dynamic_cast<Cell*>(listItem);
    if (cell == nullptr) {
        return;
    }
    cell->UpdateContent(this, item, nextLevel, guidestar);
    if (cell->Index == 0) {
        _cloudCell = cell;
    } else if (_cloudCell.Get() == cell) {
        // The remembered cell has been recycled for another page, so the cloud must let go of it.
        _cloudCell.Reset();
    }
    PlaceCloud();
}

void LevelLoader::LateUpdate() { PlaceCloud(); }

void LevelLoader::PlaceCloud() {
    engine::SceneObject* sky = cloud.Get();
    if (sky == nullptr) {
        return;
    }
    // The cloud hangs in the view, not in the recycled content: it follows the cell of the road's
    // last page, which the road hands to other pages once the player scrolls away from the top.
    Cell* top = _cloudCell.Get();
    auto* page = top != nullptr ? top->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    engine::SceneObject* content = top != nullptr ? top->gameObject()->parent() : nullptr;
    auto* contentRect = content != nullptr ? content->GetComponent<engine::RectTransform>() : nullptr;
    auto* rect = sky->GetComponent<engine::RectTransform>();
    RoadList* road = scrollView.Get();
    auto* scroll = road != nullptr ? road->gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
    bool shown = false;
    // page is non-null only when top is, so top->Index can be read here without a test of its own.
    // If any piece is missing, shown stays false and the cloud is hidden.
    if (page != nullptr && contentRect != nullptr && rect != nullptr && scroll != nullptr && top->Index == 0 &&
        top->gameObject()->activeInHierarchy()) {
        // How far the page's top stands above the view's top (pages and cloud hang from their tops).
        const float pageTop = page->anchoredPosition.y + contentRect->anchoredPosition.y;
        // Zero is the view's top edge and negative values lie below it. A page at -300 in content
        // moved by 200 gives -100, which is shown in any view taller than 100.
        shown = pageTop < 0 && pageTop > -scroll->ViewportSize().y;
        // With pageTop -100 and a cloud 250 high, the cloud's top goes to 150 and its lower edge
        // to -100.
        rect->anchoredPosition.y = pageTop + rect->sizeDelta.y; // its lower edge on the page's top
    }
    SetShown(cloud, shown);
}

// Plays as a chain: scroll there, action, pause, scroll back, endaction. Both ends are road
// positions, and the starting one is the position stored by the last build. The tweens hold a
// handle instead of relying on this, because the map can be destroyed while they run.
void LevelLoader::GoLevel(int golevel, std::function<void()> action, float time, std::function<void()> endaction) {
    const float pos = PositionOfLevel(golevel);
    const float back = lastGoLevelpos;
    // Shared by the getter and the setter of both tweens, so the way back starts from the value
    // where the way out ended.
    auto value = std::make_shared<float>(back);
    const engine::Handle<LevelLoader> self(this);
    auto step = [self, value](float v) {
        *value = v;
        if (LevelLoader* alive = self.Get()) {
            if (RoadList* road = alive->scrollView.Get()) {
                road->ScrollToPosition(engine::Vector2{0, v});
            }
        }
    };
    auto get = [value] { return *value; };
    engine::Tweens::To(get, step, pos, GoLevelSeconds)
        .SetTarget(this)
        .OnComplete([self, get, step, back, time, action = std::move(action), endaction = std::move(endaction)] {
            // action runs even if the loader has gone by now; the way back, and with it endaction,
            // needs a living loader.
            if (action) {
                action();
            }
            LevelLoader* alive = self.Get();
            if (alive == nullptr) {
                return;
            }
            engine::Tweens::To(get, step, back, GoLevelSeconds).SetDelay(time).SetTarget(alive).OnComplete(endaction);
        });
}

// An empty template key means that there is no effect. The object is removed after
// GoNextEffectSeconds, through a handle because it hangs under the map and may be destroyed with
// it during the wait.
engine::Routine LevelLoader::PlayGoLevelNextEffect(engine::Vector3 position) {
    if (GoLevelNextEffect.empty()) {
        co_return;
    }
    engine::SceneObject* effect = ResourceLoad::Instance().Instantiate(GoLevelNextEffect, gameObject());
    effect->SetActive(true);
    effect->SetPosition(position);
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>()) {
        particles->Play();
    }
    const engine::Handle<engine::SceneObject> handle(effect);
    co_yield engine::WaitForSeconds{GoNextEffectSeconds};
    if (engine::SceneObject* alive = handle.Get()) {
        engine::Object::DestroyImmediate(alive);
    }
}

void LevelLoader::StartGuide() {
    if (gameObject() == nullptr) {
        return;
    }
    GuideManager& guides = GuideManager::Instance();
    // Avoids triggering the level-list guides a second time while one of them is running or has an
    // overlay up.
    if (guides.HasOverLayers(GuideTrigger::LEVEL_LIST) || guides.Guiding(GuideTrigger::LEVEL_LIST)) {
        return;
    }
    guides.TriggerGuide(GuideTrigger::LEVEL_LIST);
}

void LevelLoader::ShowLevelInfoDialog(const LevelInfo* levelInfo) {
    // GoGameScene passes null when the top level has no record; no dialog opens then.
    if (levelInfo == nullptr) {
        return;
    }
    WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_ConfirmDialog,
                                           std::make_shared<UIConfirmDialogData>(*levelInfo));
}

void LevelLoader::GoGameScene() {
    Haptic();
    // While a guide runs the press only gives its vibration, so the dialog cannot be opened behind
    // the guide.
    if (GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST)) {
        return;
    }
    Analytics::Get().ClickLevel();
    Quenmark::Log::I_WithVersion("Level Loader", "Show Level Info");
    ShowLevelInfoDialog(_currentLevelInfo ? &*_currentLevelInfo : nullptr);
}

void LevelLoader::LoadGame() { LoadingScene(LevelMode::BUBBLE_EMIT); }

void LevelLoader::LoadingScene(LevelMode mode) {
    const engine::Handle<LevelLoader> self(this);
    // The scene change waits until the loading screen calls back; the handle covers a map
    // destroyed in the meantime.
    WindowUIManager::Instance().OpenLoadUI([self, mode] {
        if (LevelLoader* alive = self.Get()) {
            alive->LoadingScened(mode);
        }
    });
}

void LevelLoader::LoadingScened(LevelMode mode) {
    // Blocks further taps on stations, which check CanvasInteractable, until the next build opens
    // the map again.
    ChangeInteractable(false);
    if (mode != LevelMode::BUBBLE_EMIT && mode != LevelMode::DIAMOND_COLLECT) {
        throw ArgumentOutOfRangeError("mode");
    }
    ScenesExtension::OpenScene(Scenes::Playground, nullptr, true);
}

void LevelLoader::OnOpenShop() {
    Haptic();
    if (ShopActive()) {
        WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_Shop);
    }
}

void LevelLoader::OnGoldChanged() {
    const RoleComponent* role = GameManager::Role();
    if (engine::Text* text = _GoldText.Get()) {
        text->text = Util::GetCoinStr(role != nullptr ? role->GoldAmount() : 0);
    }
}

// Called from Awake, from OnEnable and when the shop's configuration arrives, since the answer can
// change with each of them.
void LevelLoader::OnLoadConfigEnd() { SetShown(goldAdd, ShopActive()); }

void LevelLoader::ShowSettings() {
    Haptic();
    WindowUIManager::Instance().OpenWindow(hooks::Ask(UiServices::Get().UmpPrivacyOptionsRequired)
                                               ? WindowUIConfig::UI_UMPSettingsDialog
                                               : WindowUIConfig::UI_SettingsDialog);
}

void LevelLoader::ClearGameWindow() { WindowUIManager::Instance().OpenWindow(WindowUIConfig::UI_ClearGameDialog); }

// A missing canvas group counts as not interactable, so the stations ignore taps in that case.
bool LevelLoader::CanvasInteractable() const {
    const engine::CanvasGroup* group = _CanvasGroup.Get();
    return group != nullptr && group->interactable;
}

void LevelLoader::ChangeInteractable(bool open) {
    if (engine::CanvasGroup* group = _CanvasGroup.Get()) {
        group->interactable = open;
    }
}

// Calls the road's scroll handlers by hand, so that whatever reacts to scrolling behaves as if the
// player had started or stopped.
void LevelLoader::ChangeDismiss(bool hide) {
    if (RoadList* road = scrollView.Get()) {
        if (hide) {
            road->OnScrolling();
        } else {
            road->OnScrollingEnd();
        }
    }
}

// Back is ignored while a guide overlay, a window lock or an open window is present. The first
// press that gets past this only sets isQuit and returns false; the next one saves the
// preferences, quits and returns true.
bool LevelLoader::HandleBackDispatch() {
    const WindowUIManager* manager = WindowUIManager::Existing();
    if (GuideManager::Instance().HasOverLayers(GuideTrigger::LEVEL_LIST) ||
        (manager != nullptr && (manager->isLock || manager->isShowWindow()))) {
        return false;
    }
    if (!isQuit) {
        isQuit = true;
        return false;
    }
    // A failure stays pending and in SaveFailures, which the run's end reports.
    (void)Prefs::Save();
    if (engine::Engine::HasCurrent()) {
        engine::Engine::Current().Quit();
    }
    return true;
}

} // namespace game::ui

/*
 * Offers a grid of one-click cheats and language switches, plus rows for starting a level and
 * filling level records. Initialization builds the menu entries and then copies their titles, so a
 * grid index means the same entry in both lists. A click runs the entry's function, which changes
 * role, game data or a manager and, where others must redraw, posts an event or updates the
 * shooter. The number rows edit the two targets in place, and the buttons below them use the
 * values. Calls into services that may throw are caught and logged in several actions, so the
 * overlay's draw can finish.
 */
#include "devtools/panels/QuenmarkPanel.h"

#include "analytics/framework/NetworkWatcher.h"
#include "devtools/overlay/DebugBox.h"
#include "devtools/overlay/DebugInjector.h"
#include "engine/core/Console.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "localisation/GlobalState.h"
#include "mediation/formats/OrvanAdManager.h"
#include "progression/season/SeasonManager.h"
#include "progression/season/SeasonNotification.h"
#include "progression/tasks/TaskBanner.h"
#include "progression/tasks/TaskSystemManager.h"
#include "store/game/PurchaseManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>

namespace devtools {

BUBBLE_DEBUG_INJECTOR(QuenmarkPanel);

namespace {

using game::EventBus;
using game::Events;
using game::LevelProps;

// The getter and setter are passed as member pointers so one function serves all four props.
// Without a role nothing is added, but the change event is still posted.
void AddToRole(int (game::RoleComponent::*get)() const noexcept, void (game::RoleComponent::*set)(int),
               LevelProps prop) {
    if (game::RoleComponent* role = game::GameManager::Role()) {
        (role->*set)((role->*get)() + 1);
    }
    EventBus::Instance().PostEvent<LevelProps>(Events::ID_PROP_CHANGED, prop);
}

/// The shooter of the level being played shows the level state's bullets.
void ShowBullets() {
    auto* session = dynamic_cast<game::play::Session*>(game::GameManager::Session());
    if (session != nullptr && session->Shooter() != nullptr) {
        session->Shooter()->SetBulletCount(game::GameManager::GameData().BulletCount);
    }
}

void SeasonExperience() {
    // A locked season ends the action before any experience is given.
    if (!game::SeasonGate::UnlockedSeason()) {
        return;
    }
    std::optional<std::vector<game::progression::TaskResult>> results;
    try {
        results = game::progression::SeasonManager::Instance().SeasonBubbleCompleted(400);
    } catch (const std::exception& e) {
        Quenmark::Log::E(std::string("QuenmarkPanel : ") + e.what());
        return;
    }
    engine::SceneObject* ui = engine::SceneObject::Find("UI");
    // Experience has been added by this point; without results or a "UI" object only the
    // notification is left out. The results are moved into it and must not be used afterwards.
    if (ui != nullptr && results.has_value()) {
        game::progression::SeasonNotification::Show(std::move(*results), ui);
    }
}

void FinishTask() {
    // Stored before the guide is triggered, and kept even when the conditions below hold the guide
    // back.
    engine::PlayerPrefs::SetInt(game::progression::TaskSystemManager::KeyTaskSystemAddCount, 1000);
    auto& guides = game::GuideManager::Instance();
    // Inside a running level-list sequence the count waits for the next return to the level list.
    if (game::progression::TaskBanner::Ins->Get() != nullptr && !guides.HasOverLayers(game::GuideTrigger::LEVEL_LIST) &&
        !guides.Guiding(game::GuideTrigger::LEVEL_LIST)) {
        guides.TriggerGuide(game::GuideTrigger::LEVEL_LIST);
    }
}

void ShowDeviceId() {
    std::string id;
    try {
        // A missing id and a thrown error both end as a blank id, and the alert and console line
        // still follow.
        id = Kelvra::ApplicationExtension::GetClientId().value_or("");
    } catch (const std::exception& e) {
        // A platform without the id is a blank id, not a failed draw of the overlay.
        Quenmark::Log::E(std::string("QuenmarkPanel : ") + e.what());
    }
    DebugBox::Alert("DeviceId:" + id, MessageType::Info);
    engine::Console::Log("DeviceId=" + id);
}

/// The index names a level of the catalogue or of the coin levels.
bool IsLevel(int index) {
    // The two ranges are tested separately: below CoinLevelStart the catalogue's count decides,
    // from there on the coin assets do. An index equal to CoinLevelStart is coin level 0. Negative
    // indices are not rejected here; EnterGame passes 0 or more.
    if (index < game::LevelResources::CoinLevelStart) {
        return index < game::LevelResources::LevelCount();
    }
    const auto coin = static_cast<std::size_t>(index - game::LevelResources::CoinLevelStart);
    return coin < game::CoinLevelManager::Ins().Assets.size();
}

} // namespace

void QuenmarkPanel::OnInitialized() {
    // Emptied first so that initializing again does not repeat the entries.
    _menus.clear();
    _menus.push_back({"金币+100", [] {
                          if (game::RoleComponent* role = game::GameManager::Role()) {
                              role->SetGoldAmount(role->GoldAmount() + 100);
                          }
                          EventBus::Instance().PostEvent<>(Events::ID_GOLD_CHANGED);
                      }});
    using Role = game::RoleComponent;
    _menus.push_back({"炸弹 +1", [] { AddToRole(&Role::BoomCount, &Role::SetBoomCount, LevelProps::Bomb); }});
    _menus.push_back({"彩虹 +1", [] { AddToRole(&Role::PaintCount, &Role::SetPaintCount, LevelProps::Nectar); }});
    _menus.push_back({"闪电 +1", [] { AddToRole(&Role::HLaserCount, &Role::SetHLaserCount, LevelProps::Laser); }});
    _menus.push_back({"火箭 +1", [] { AddToRole(&Role::VLaserCount, &Role::SetVLaserCount, LevelProps::Rocket); }});
    _menus.push_back({"子弹+5", [] {
                          // The count changes in the game data first, because ShowBullets copies
                          // it from there to the shooter.
                          game::GameManager::GameData().BulletCount += 5;
                          ShowBullets();
                      }});
    _menus.push_back({"子弹-1", [] {
                          auto& data = game::GameManager::GameData();
                          // The count stops at zero: 1 becomes 0, and 0 stays 0.
                          data.BulletCount = std::max(0, data.BulletCount - 1);
                          ShowBullets();
                      }});
    _menus.push_back({"积分+200", [] {
                          game::GameManager::GameData().Scores += 200;
                          EventBus::Instance().PostEvent<>(Events::ID_SCORE_CHANGED);
                      }});
    _menus.push_back({"获取赛季经验", SeasonExperience});
    _menus.push_back({"完成任务", FinishTask});
    _menus.push_back({"显示Banner", [] { game::ads::OrvanAdManager::ShowBanner("ODB"); }});
    _menus.push_back({"隐藏Banner", [] { game::ads::OrvanAdManager::DisableBanner(); }});
    _menus.push_back({"获取DeviceId", ShowDeviceId});
    // Must run before the titles are copied below, or the languages would have no cells in the
    // grid. They follow the 13 cheats, so "en" has index 13.
    CreateLanguageMenu();
    _selected = -1;
    _titles.clear();
    for (const Menu& menu : _menus) {
        _titles.push_back(menu.Title);
    }
}

void QuenmarkPanel::CreateLanguageMenu() {
    using Languages::LocalLanguage;
    static constexpr std::pair<const char*, LocalLanguage> Entries[] = {
        {"en", LocalLanguage::English},
        {"pt", LocalLanguage::Portuguese},
        {"fr", LocalLanguage::French},
        {"de", LocalLanguage::German},
        {"ru", LocalLanguage::Russian},
        {"in", LocalLanguage::Indonesian},
        {"ja", LocalLanguage::Japanese},
        {"es", LocalLanguage::Spanish},
        {"ko", LocalLanguage::Korean},
        {"vi", LocalLanguage::Vietnamese},
        {"th", LocalLanguage::Thai},
        {"tr", LocalLanguage::Turkish},
        {"zh-hk", LocalLanguage::ChineseTraditional},
        {"ms", LocalLanguage::Malay},
        {"it", LocalLanguage::Italian},
    };
    for (const auto& entry : Entries) {
        const auto language = entry.second;
        // The language is captured by value, so the stored action does not depend on the loop
        // variable.
        _menus.push_back({entry.first, [language] { Languages::GlobalState::Instance().SetLocaleLanguage(language); }});
    }
}

// An index outside the menu, including the -1 that means no selection, is ignored.
void QuenmarkPanel::Click(int index) {
    if (index >= 0 && index < static_cast<int>(_menus.size())) {
        _menus[static_cast<std::size_t>(index)].Action();
    }
}

// Accepts the text only if from_chars consumes all of it. "25" gives 25 and "-3" gives -3, while
// "", "12a", " 7", "+7" and "99999999999", which overflows int, keep the previous value.
int QuenmarkPanel::ParseNumber(std::string_view text, int previous) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end && !text.empty() ? value : previous;
}

void QuenmarkPanel::EnterGame() {
    // Turns the one-based target into a zero-based index: 25 becomes 24, and 1, 0 or -7 all become
    // 0. Comparing before subtracting also avoids overflow at the smallest int.
    const int index = _targetLevel > 1 ? _targetLevel - 1 : 0; // the field takes any int
    if (!IsLevel(index)) {
        // Loading a level that is not there leaves the play empty; nothing starts.
        DebugBox::Alert("关卡不存在:" + std::to_string(_targetLevel), MessageType::Info);
        return;
    }
    if (game::RoleComponent* role = game::GameManager::Role()) {
        // Set before either branch, since the load event below carries no level number.
        role->CurrentLevel = index;
    }
    auto* session = dynamic_cast<game::play::Session*>(game::GameManager::Session());
    // An active session loads the level directly; otherwise the event asks for the game to be
    // loaded. A failed load is logged and the debug window still closes.
    if (session != nullptr && session->isActiveAndEnabled()) {
        try {
            session->LoadLevel(index, false);
        } catch (const std::exception& e) {
            Quenmark::Log::E(std::string("QuenmarkPanel : ") + e.what());
        }
    } else {
        EventBus::Instance().PostEvent<>(Events::ID_LOAD_GAME);
    }
    DebugBox::BackDebugWindow();
}

void QuenmarkPanel::FillLevelRecords() {
    // More records than levels only grows the archive.
    game::LevelResources::FakeInfos(std::min(_targetFillCount, game::LevelResources::LevelCount()));
    DebugBox::BackDebugWindow();
}

std::string QuenmarkPanel::RankCaption() {
    // The stored rank counts from zero and the caption from one, so rank 0 reads as group 1.
    return "内购分组" + std::to_string(game::PurchaseManager::Instance().valueRank + 1);
}

void QuenmarkPanel::NextRank() {
    int& rank = game::PurchaseManager::Instance().valueRank;
    // Ranks run 0, 1, 2, 3 and back to 0. A negative rank goes to 0 first, because the remainder
    // alone could stay negative: -3 would give -2.
    rank = rank < 0 ? 0 : (rank + 1) % 4;
    // The reference has already changed the manager's rank in memory; this stores the same value
    // in the preferences.
    engine::PlayerPrefs::SetInt(game::PurchaseManager::KeyAdValueRank, rank);
}

void QuenmarkPanel::BuildStyles() {
    engine::GuiStyle label;
    label.textColor = {1, 1, 1, 1};
    label.fontSize = 18;
    // Setting this optional also marks the styles as built, so OnDraw calls BuildStyles only once.
    _labelStyle = label;
    _buttonStyle.fontSize = 16;
    _textStyle.fontSize = 60;
    _textStyle.centred = true;
}

void QuenmarkPanel::NumberRow(int& value) {
    using engine::Gui;
    engine::GuiStyle row;
    row.fixedHeight = 120;
    Gui::BeginHorizontal(&row);
    Gui::Space(80);
    if (Gui::Button("-", &_textStyle, 40, 40)) {
        // The result never falls below 1: 5 gives 4, while 1, 0 and -8 give 1.
        value = std::max(value, 2) - 1;
    }
    // Taken after the minus button, so the field shows the lowered value in the same draw.
    const std::string text = std::to_string(value);
    const std::string field = Gui::TextField(text, 200);
    // Only an edited field is parsed, and text that is not a number leaves the value alone.
    if (field != text) {
        value = ParseNumber(field, value);
    }
    if (Gui::Button("+", &_textStyle, 40, 40)) {
        // Clamping before adding prevents overflow at the largest int and lifts negative values:
        // -8 gives 1, and the maximum stays the maximum.
        value = std::clamp(value, 0, std::numeric_limits<int>::max() - 1) + 1;
    }
    Gui::FlexibleSpace();
    Gui::EndHorizontal();
}

void QuenmarkPanel::OnDraw() {
    using engine::Gui;
    if (!_labelStyle) {
        BuildStyles();
    }
    const int clicked = Gui::SelectionGrid(_selected, _titles, 4);
    if (clicked != _selected) {
        Click(clicked);
        // The selection returns to -1 so the same cell can be clicked again; a cell left selected
        // would show no change on the next click.
        _selected = -1;
    }

    Gui::BeginHorizontal();
    Gui::Space(130);
    // Read once before the toggle, so the check mark in the caption and the toggle show the same
    // state.
    const bool open = game::ExperimentModule::isBulletAlgoOpen;
    game::ExperimentModule::isBulletAlgoOpen =
        Gui::Toggle(open, std::string(open ? Checked : UnChecked) + "开启子弹算法");
    Gui::EndHorizontal();

    NumberRow(_targetLevel);
    if (Gui::Button("进入游戏", &_buttonStyle, 0, 30)) {
        EnterGame();
    }
    Gui::Space(20);
    if (Gui::Button(RankCaption(), &_buttonStyle, 0, 30)) {
        NextRank();
    }
    Gui::Space(10);
    NumberRow(_targetFillCount);
    if (Gui::Button("补足关卡记录", &_buttonStyle, 0, 30)) {
        FillLevelRecords();
    }
}

} // namespace devtools

#pragma once

#include "engine/core/Time.h"
#include "engine/io/Addressables.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/LogicBase.h"
#include "localisation/GlobalState.h"
#include "localisation/LocaleLayoutKinds.h"
#include "localisation/LocaleRuntime.h"
#include "localisation/generated/Install.h"
#include "progression/wheel/TurnTableChecker.h"
#include "store/game/Offers.h"
#include "store/game/PiggyBankManager.h"
#include "tests/store/game/StoreGameFixture.h"
#include "ui/widgets/GameTime.h"
#include "ui/widgets/WidgetLayoutKinds.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace store_test {

/// The store with the offers' goods added, the local wall clock set by hand (UTC, no offset), and
/// helpers to open the shipped offer templates as the window manager does.
struct OffersTest : StoreGameTest {
    /// The data each window was last opened with, by name.
    std::map<std::string, std::shared_ptr<game::LogicData>> opened;

    OffersTest() {
        ResetOffers();
        // The store's level-list guides, as the guide registry registers them.
        for (std::shared_ptr<game::IGuideAction> action :
             {std::shared_ptr<game::IGuideAction>(std::make_shared<game::PiggyBankLevelAction>()),
              std::shared_ptr<game::IGuideAction>(std::make_shared<game::PiggyBankAction>()),
              std::shared_ptr<game::IGuideAction>(std::make_shared<game::WeekendSaleWindowActive>())}) {
            game::GuideManager::Instance().RegisterGuideAction(game::GuideTrigger::LEVEL_LIST, action);
        }
        game::ui::RegisterWidgetLayoutKinds();
        // The icon bar's wheel button carries the wheel's own component.
        game::progression::TurnTableChecker::RegisterLayoutKind();
        Languages::RegisterLayoutKinds();
        Languages::Generated::Install(); // the layouts' localised labels read the texts
        SetPurchasingSetting(true, {"specialoffer", "dontgiveup", "levelclear"});
        Role().SetTopestLevel(0);
        Role().CurrentLevel = 0;
        game::FoundationServices::Get().OpenWindow = [this](const std::string& name,
                                                            std::shared_ptr<game::LogicData> data,
                                                            std::function<void(game::LogicBase*)>) {
            log->lines.push_back("open " + name);
            opened[name] = data;
            if (name == "UI-PayFail") {
                lastPayFail = data;
            }
            if (auto success = std::dynamic_pointer_cast<game::ui::PaySuccessData>(data)) {
                lastPaySuccess = success;
            }
        };
    }
    ~OffersTest() override {
        ResetOffers();
        game::FoundationServices::Get().LocalisedText = nullptr;
        game::FoundationServices::Get().InitializeLocale = nullptr;
    }

    static void ResetOffers() { game::PiggyBankLevelAction::isfull = false; }

    /// The small goods and the offers' own.
    static game::GoodsSetting OfferGoods() {
        game::GoodsSetting setting = SmallGoods();
        for (auto& tier : setting.goodsLists) {
            for (const char* id : {"specialoffer", "dontgiveup", "levelclear"}) {
                game::Goods goods;
                goods.id = id;
                goods.price = 2.99f;
                goods.coinCount = 300;
                goods.originCoinCount = 150;
                goods.bombCount = 2;
                goods.isPack = true;
                tier.push_back(goods);
            }
        }
        return setting;
    }

    /// Sets the local wall clock (the fixture's zone has no offset).
    void SetNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        const auto at = game::ui::UI::DateTime::Of(year, month, day, hour, minute, second);
        engine.ManualWall()->Set(at.ticks / game::ui::UI::DateTime::TicksPerMillisecond);
    }
    /// Local ticks (since 0001-01-01) of a local date and time.
    static std::int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        return game::ui::UI::DateTime::Of(year, month, day, hour, minute, second).ticks + 621'355'968'000'000'000;
    }
    /// Runs frames of real time.
    void Seconds(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0 / 60.0);
        }
        Drain();
    }
    /// The log's window lines only.
    std::vector<std::string> Windows() const {
        std::vector<std::string> out;
        std::copy_if(log->lines.begin(), log->lines.end(), std::back_inserter(out), [](const std::string& line) {
            return line.rfind("open ", 0) == 0 || line.rfind("close ", 0) == 0;
        });
        return out;
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log->lines.begin(), log->lines.end(), line));
    }
    bool Locked() const {
        auto* manager = game::ui::WindowUIManager::Existing();
        return manager != nullptr && manager->isLock;
    }

    /// The shipped template of a window, made and loaded as the window manager does.
    template <typename Logic>
    Logic& OpenTemplate(const std::string& name, std::shared_ptr<game::LogicData> data = nullptr) {
        engine::SceneObject* window = engine::Addressables::Instantiate("prefab_" + name, nullptr).object;
        window->SetActive(true);
        auto* logic = window->GetComponent<Logic>();
        EXPECT_NE(logic, nullptr) << name;
        if (logic == nullptr) {
            throw std::runtime_error("no logic on " + name);
        }
        logic->uiName = name;
        if (!data) {
            data = std::make_shared<game::LogicData>();
        }
        data->uiName = name; // as OpenWindow names it
        logic->Load(std::move(data));
        return *logic;
    }
};

} // namespace store_test

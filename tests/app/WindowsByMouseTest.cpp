// The map's windows opened in a real window by mouse clicks alone, where a player sees their buttons:
// the daily challenge's calendar, the shop (scrolled by a drag), the lucky wheel (spun) and settings;
// each window's controls are drawn inside its panel. Needs a display (run under xvfb-run).
#include "WindowFixture.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/startup/Scenes.h"
#include "runtime/core/Hooks.h"
#include "store/game/IconButtonGrid.h"
#include "ui/map/LevelLoader.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game::app::test {
namespace {

constexpr int R = 1;

struct WindowsByMouse : WindowTest {
    static ui::WindowUIManager& Windows() { return ui::WindowUIManager::Instance(); }
    static SDL_Point WindowPixel(engine::Vector2 screen) {
        return {static_cast<int>(screen.x * WindowScale),
                static_cast<int>((static_cast<float>(Height()) - screen.y) * WindowScale)};
    }
    void CloseAll() {
        for (int round = 0; round < 5 && Windows().isShowWindow(); ++round) {
            std::vector<std::string> open;
            for (const auto& [name, window] : Windows().windows) {
                open.push_back(name);
            }
            for (const auto& name : open) {
                Windows().CloseWindow(name);
            }
            FramesUntil([] { return !Windows().isShowWindow(); }, 120);
        }
    }
    /// A click where a player sees the control, pressed in one frame and let go in the next.
    void Click(const engine::SceneObject& control) {
        const engine::TapVisibility seen = engine::Visibility::OfControl(control, Width(), Height());
        std::string open;
        for (const auto& [name, window] : Windows().windows) {
            open += " " + name;
        }
        std::string path;
        if (!seen.Visible()) {
            const auto r = engine::SceneDrawer::CanvasRect(control, Width(), Height());
            const float k = 1;
            if (engine::Behaviour* top = engine::SceneDrawer::Raycast(
                    {(r->x + r->width / 2) * k, (r->y + r->height / 2) * k}, Width(), Height())) {
                for (const engine::SceneObject* o = top->gameObject(); o != nullptr; o = o->parent()) {
                    path = o->name() + "/" + path;
                }
            }
        }
        ASSERT_TRUE(seen.Visible()) << control.name() << ": " << seen.Why() << "; open:" << open << " top " << path;
        const SDL_Point at = WindowPixel(seen.point);
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        Frame();
        PushMouse(SDL_MOUSEBUTTONUP, at);
        Frame();
    }
    engine::SceneObject* OpenByClicking(const engine::SceneObject& control, const char* window) {
        Click(control);
        if (!FramesUntil([&] { return Windows().IsShow(window) && !Windows().isLock; }, 60 * 5)) {
            ADD_FAILURE() << window << " did not open";
            return nullptr;
        }
        FramesUntil([] { return false; }, 30); // its show clip and first second settle
        return Windows().windows.at(window).Get();
    }
    /// Every shown button of the window drawn inside the panel's drawn rectangle (its centre, for a
    /// close button on the frame's edge).
    static void ExpectControlsInside(const engine::SceneObject& window, const engine::SceneObject& panel) {
        const std::optional<engine::Rect> frame = engine::SceneDrawer::CanvasRect(panel, Width(), Height());
        ASSERT_TRUE(frame);
        std::vector<const engine::SceneObject*> buttons;
        Collect(window, buttons);
        EXPECT_FALSE(buttons.empty());
        for (const engine::SceneObject* button : buttons) {
            const std::optional<engine::Rect> r = engine::SceneDrawer::CanvasRect(*button, Width(), Height());
            ASSERT_TRUE(r);
            const float cx = r->x + r->width / 2;
            const float cy = r->y + r->height / 2;
            EXPECT_TRUE(cx >= frame->x && cx <= frame->x + frame->width && cy >= frame->y &&
                        cy <= frame->y + frame->height)
                << button->name() << " lies outside " << panel.name();
        }
    }
    static void Collect(const engine::SceneObject& object, std::vector<const engine::SceneObject*>& out) {
        if (!object.activeSelf()) {
            return;
        }
        if (auto* button = object.GetComponent<engine::Button>(); button != nullptr && button->interactable) {
            out.push_back(&object);
        }
        for (const auto& child : object.children()) {
            Collect(*child, out);
        }
    }
    static engine::SceneObject* Child(engine::SceneObject* object, std::initializer_list<const char*> path) {
        for (const char* name : path) {
            object = object != nullptr ? object->FindChild(name) : nullptr;
        }
        return object;
    }
};

TEST_F(WindowsByMouse, TheCalendarShopWheelAndSettingsOpenAndWorkByMouse) {
    Catalogue({MakeLevel({{R, R, R}}, {R, R}, 3)});
    hooks::Call(FoundationServices::Get().LoadGoodsConfigs); // the shop's goods, as the start-up loads them
    GameManager::Role()->SetTopestLevel(25);
    engine.Scenes().LoadScene(ScenesExtension::Name(Scenes::Level_B));
    FramesUntil([] { return ui::LevelLoader::Current() != nullptr; }, 60);
    // The map's own guides open their windows (the daily tasks); a player closes them first.
    for (int settled = 0, frame = 0; settled < 60 && frame < 60 * 20; ++frame) {
        CloseAll();
        settled = Windows().isShowWindow() ? 0 : settled + 1;
        Frame();
    }
    ui::LevelLoader* map = ui::LevelLoader::Current();
    ASSERT_NE(map, nullptr);
    auto* bar = engine.FindObjectOfType<IconButtonGrid>();
    ASSERT_NE(bar, nullptr);

    // The calendar, from the home bar's daily challenge button.
    engine::SceneObject* calendar =
        OpenByClicking(*bar->dailyChallenge->gameObject(), ui::WindowUIConfig::UI_DailyChallenge);
    ASSERT_NE(calendar, nullptr);
    ExpectControlsInside(*calendar, *calendar->FindChild("Frame"));
    Click(*Child(calendar, {"Frame", "Close"}));
    ASSERT_TRUE(FramesUntil([] { return !Windows().IsShow(ui::WindowUIConfig::UI_DailyChallenge); }, 120));
    CloseAll();

    // The shop, from the coin counter's panel, scrolled by a drag over its rows.
    engine::SceneObject* shop = OpenByClicking(*map->goldPanel->gameObject(), ui::WindowUIConfig::UI_Shop);
    ASSERT_NE(shop, nullptr);
    engine::SceneObject* scroll = Child(shop, {"Frame", "Scroll"});
    ASSERT_NE(scroll, nullptr);
    const std::optional<engine::Rect> view = engine::SceneDrawer::CanvasRect(*scroll, Width(), Height());
    ASSERT_TRUE(view);
    auto* rect = scroll->GetComponent<engine::ScrollRect>();
    const float before = rect->content->anchoredPosition.y;
    const float scale = engine::SceneDrawer::CanvasScale(*shop->GetComponent<engine::Canvas>(), Width(), Height());
    const engine::Vector2 low{(view->x + view->width / 2) * scale, (view->y + view->height * 0.2f) * scale};
    const engine::Vector2 high{low.x, (view->y + view->height * 0.8f) * scale};
    PushMouse(SDL_MOUSEBUTTONDOWN, WindowPixel(low));
    Frame();
    for (int i = 1; i <= 20; ++i) {
        PushMouse(SDL_MOUSEMOTION, WindowPixel({low.x, low.y + (high.y - low.y) * static_cast<float>(i) / 20}));
        Frame();
    }
    PushMouse(SDL_MOUSEBUTTONUP, WindowPixel(high));
    FramesUntil([] { return false; }, 30);
    EXPECT_GT(rect->content->anchoredPosition.y, before) << "the rows scrolled up under the finger";
    Click(*Child(shop, {"Frame", "Close"}));
    ASSERT_TRUE(FramesUntil([] { return !Windows().IsShow(ui::WindowUIConfig::UI_Shop); }, 120));
    CloseAll();

    // The wheel, from its home bar button, spun by its button: the wheel turns.
    engine::SceneObject* wheel = OpenByClicking(*bar->turnTableBtn->gameObject(), ui::WindowUIConfig::UI_BigTurnTable);
    ASSERT_NE(wheel, nullptr);
    engine::SceneObject* table = Child(wheel, {"UI_BigTurnTableAni", "Mid", "Table"});
    ASSERT_NE(table, nullptr);
    const float angle = table->localRotationZ;
    Click(*Child(wheel, {"UI_BigTurnTableAni", "Button"}));
    FramesUntil([] { return false; }, 60);
    EXPECT_NE(table->localRotationZ, angle) << "the wheel turns on Spin";
    // The prize's window comes after the turn; its Get takes the prize, then the wheel's X closes it.
    ASSERT_TRUE(
        FramesUntil([] { return Windows().IsShow(ui::WindowUIConfig::UI_GetReward) && !Windows().isLock; }, 60 * 10));
    FramesUntil([] { return false; }, 60);
    Click(*Child(Windows().windows.at(ui::WindowUIConfig::UI_GetReward).Get(), {"Panel", "GetButton"}));
    ASSERT_TRUE(FramesUntil([] { return !Windows().IsShow(ui::WindowUIConfig::UI_GetReward); }, 60 * 10));
    FramesUntil([] { return false; }, 60);
    if (Windows().IsShow(ui::WindowUIConfig::UI_BigTurnTable)) {
        Click(*wheel->FindChild("Close"));
        ASSERT_TRUE(FramesUntil([] { return !Windows().IsShow(ui::WindowUIConfig::UI_BigTurnTable); }, 120));
    }
    CloseAll();

    // Settings, from the map's gear.
    engine::SceneObject* settings = OpenByClicking(*Child(map->gameObject(), {"RightColumn", "SettingsButton"}),
                                                   ui::WindowUIConfig::UI_SettingsDialog);
    ASSERT_NE(settings, nullptr);
    ExpectControlsInside(*settings, *settings->FindChild("Panel"));
    Click(*Child(settings, {"Panel", "closeBtn"}));
    EXPECT_TRUE(FramesUntil([] { return !Windows().IsShow(ui::WindowUIConfig::UI_SettingsDialog); }, 120));
}

} // namespace
} // namespace game::app::test

/*
 * Tests the overlay's host object, its windows and the scan that finds marked panels. Fake panels
 * write their life cycle into one shared log, and the tests compare that log after opening,
 * switching, collapsing and closing. The usual order is to mark panels, run the box, wait for the
 * scan with Scanned(), step frames so that controls are drawn, and then tap them by caption.
 * Further tests cover the mapping from design space to screen pixels, the frame counter, touch
 * interception and the fonts.
 */
#include "devtools/overlay/DebugBox.h"

#include "devtools/DevtoolsFixture.h"
#include "devtools/overlay/DebugWindow.h"
#include "devtools/overlay/FPSCalculator.h"
#include "devtools/overlay/OverlayTexts.h"
#include "devtools/overlay/SingleWindow.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <future>
#include <stdexcept>

namespace devtools::test {

namespace {

/// A panel that writes its life cycle into a shared log.
struct Lifecycle {
    // One function-local list serves all FakePanel instantiations, so entries from different panel
    // types keep their true order.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
};

// Each pair of arguments makes a type of its own. FakePanel<1> and FakePanel<2> therefore count as
// two panel types, though they share all their code.
template <int PriorityValue, bool Intercepts = false>
class FakePanel : public IDebugPanel {
public:
    std::string Title() const override { return "P" + std::to_string(PriorityValue); }
    int Priority() const override { return PriorityValue; }
    int Height() const override { return 100; }
    bool InterceptTouchEvent() const override { return Intercepts; }
    void OnInitialized() override { Lifecycle::Log().push_back(Title() + " init"); }
    void OnEnable() override { Lifecycle::Log().push_back(Title() + " enable"); }
    void OnDraw() override { engine::Gui::Label(Title() + " content"); }
    void OnDisable() override { Lifecycle::Log().push_back(Title() + " disable"); }
    void OnDestroy() override { Lifecycle::Log().push_back(Title() + " destroy"); }
};

// More() and the inherited pure functions stay unimplemented, so it derives from IDebugPanel but
// cannot be constructed. OpenPanel must refuse it instead of failing to compile.
class AbstractPanel : public IDebugPanel {
public:
    virtual void More() = 0;
};

struct NotAPanel {};

/// Its constructor waits until the test lets the scan go on.
class SlowPanel : public FakePanel<150> {
public:
    // Blocks the constructing thread until the promise is set; after that, waits on the same latch
    // return at once.
    SlowPanel() { Gate().future.wait(); }
    // The future is taken from the promise in its initializer, so the promise must stay declared
    // first. Sharing the future lets more than one panel wait on it.
    struct Latch {
        std::promise<void> promise;
        std::shared_future<void> future = promise.get_future().share();
    };
    static Latch& Gate() {
        static Latch gate;
        return gate;
    }
};

class FailingPanel : public FakePanel<40> {
public:
    // The exception leaves the constructor, so the scan gets no panel object at all.
    FailingPanel() { throw std::runtime_error("no device"); }
};

struct DebugBoxTest : DevtoolsTest {
    // The log is static and would otherwise still hold the entries of the test before.
    DebugBoxTest() { Lifecycle::Log().clear(); }
};

} // namespace

// Design space is 480 by 960. For 1080x1920 the scale is 1060 / 480 = 2.208, the height becomes
// 2120, and half of the surplus of 200 gives y = -100. For 1920x1080 the scale is 1080 / 960 =
// 1.125, the width 540, and (1920 - 540) / 2 = 690. The square gives x = 250.
TEST(DebugBoxMatrix, FitsTheDesignSpaceOnTheScreen) {
    struct Case {
        int width, height;
        float scale, x, y;
    };
    const Case cases[] = {
        {1080, 1920, (1080.0f - 20) / 480, 0, -100}, // portrait: 20 pixels narrower, centred in height
        {1920, 1080, 1.125f, 690, 0},                // landscape: full height, centred in width
        {1000, 1000, 1000.0f / 960, (1000 - 480 * 1000.0f / 960) / 2, 0}, // square takes the landscape rule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto m = DebugBox::CalculateMatrix(c.width, c.height);
        EXPECT_NEAR(m.scale, c.scale, 1e-4);
        EXPECT_NEAR(m.x, c.x, 1e-2);
        EXPECT_NEAR(m.y, c.y, 1e-2);
    }
}

TEST(FPSCalculatorTest, CountsFramesOverAtLeastASecond) {
    FPSCalculator fps;
    // Opened at 0.5 s: the first second of frames, then one update.
    for (int i = 1; i <= 30; ++i) {
        // The last of the 30 updates falls at 0.5 + 0.49 = 0.99 s, just short of the first full
        // second.
        fps.UpdateEvent(0.5 + i * (0.49 / 30));
    }
    EXPECT_EQ(fps.FPS, 0) << "no full second has passed";
    FPSCalculator later;
    for (int i = 1; i < 59; ++i) {
        // These 58 updates end at 0.99 s, so the next one is the first past a second.
        later.UpdateEvent(i * (0.99 / 58));
    }
    later.UpdateEvent(1.02); // the 59th frame at 1.02 s: 59 / 1.02 = 57.8
    // The quotient is cut, not rounded: 57.8 gives 57.
    EXPECT_EQ(later.FPS, 57);
    later.UpdateEvent(1.5);
    // Just 0.48 s have gone by since the count at 1.02 s.
    EXPECT_EQ(later.FPS, 57) << "held until the next full second";
}

TEST_F(DebugBoxTest, RunTwiceOpensOneFrameRateWindowOnAPersistentHost) {
    EXPECT_EQ(DebugBox::Get(), nullptr);
    DebugBox::Run();
    // The second call must find the host and its window and add nothing.
    DebugBox::Run();
    ASSERT_NE(DebugBox::Get(), nullptr);
    EXPECT_EQ(DebugBox::Get()->gameObject()->name(), "ODB");
    ASSERT_EQ(Windows().size(), 1u);
    auto* window = dynamic_cast<DebugWindow*>(Windows()[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->WindowRect, (engine::GuiRect{0, 76, 76, 76}));
    EXPECT_FALSE(window->IsExpand());
    EXPECT_FALSE(window->InterceptTouchEvent());
}

TEST_F(DebugBoxTest, OpenPanelKeepsOneWindowPerPanelTypeAndRefusesNonPanels) {
    // Refusal is a false return, with no window and no log entry.
    EXPECT_FALSE(DebugBox::OpenPanel<AbstractPanel>());
    EXPECT_FALSE(DebugBox::OpenPanel<NotAPanel>());
    EXPECT_TRUE(DebugBox::OpenPanel<FakePanel<1>>());
    // Opening the same type again also returns true but makes no second window, which is why the
    // log below holds a single "P1 init".
    EXPECT_TRUE(DebugBox::OpenPanel<FakePanel<1>>());
    EXPECT_TRUE(DebugBox::OpenPanel<FakePanel<2>>());
    ASSERT_EQ(Windows().size(), 2u);
    auto* first = DebugBox::Get()->FindSingleWindowByPanel<FakePanel<1>>();
    auto* second = DebugBox::Get()->FindSingleWindowByPanel<FakePanel<2>>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GE(first->WindowId(), 1015);
    EXPECT_EQ(second->WindowId(), first->WindowId() + 1);
    // The window is the panel's height plus 65, so 100 gives 165. Centred in the design height of
    // 960, y is (960 - 165) / 2 = 397.5, the same as (895 - 100) * 0.5.
    EXPECT_EQ(first->WindowRect, (engine::GuiRect{0, (895 - 100) * 0.5f, 480, 165}));
    EXPECT_EQ(Lifecycle::Log(), (std::vector<std::string>{"P1 init", "P1 enable", "P2 init", "P2 enable"}));

    // EXPECT_THROW checks the type alone. The inner catch compares the message and throws again so
    // that the outer check still sees the exception.
    EXPECT_THROW(
        {
            try {
                DebugBox::CloseWindow<SingleWindow>();
            } catch (const InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), "Call CloseSingleWindow instead");
                throw;
            }
        },
        InvalidOperationException);
    // The refused call must leave both windows open.
    EXPECT_EQ(Windows().size(), 2u);

    // Drops the opening entries so that the comparison below holds just the closing of P2.
    Lifecycle::Log().clear();
    Step(2);
    ASSERT_TRUE(Drawn("关闭"));
    Tap("关闭"); // the later window's button is drawn last
    EXPECT_EQ(Lifecycle::Log(), (std::vector<std::string>{"P2 disable", "P2 destroy"}));
    DebugBox::CloseSingleWindow<FakePanel<1>>();
    EXPECT_TRUE(Windows().empty());
}

TEST_F(DebugBoxTest, PanelsAreFoundByTheirMarkAndOrderedByPriorityThenTypeName) {
    // The marks are made out of order, and one type is marked twice under different names, so
    // neither the order of marking nor the type can give the expected result.
    Mark<FakePanel<5>>("B");
    Mark<FakePanel<20>>("Z");
    Mark<FakePanel<5>>("A");
    DebugBox::Run();
    DebugWindow& window = Scanned();
    ASSERT_EQ(window.State, InitializeState::Completed);
    std::vector<std::string> titles;
    for (const auto& panel : window.Panels()) {
        titles.push_back(panel->Title());
    }
    // The game's pages (90, 80, 70), the console (20) and the environment panel (10) are marked in the
    // library; ties keep the type names' order.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"调试面板", "泡泡树", "分组实验", "系统日志", "P20", "开发环境", "P5", "P5"}));
    // The scan initializes panels but enables none; enabling waits until a panel is selected.
    EXPECT_EQ(Lifecycle::Log(), (std::vector<std::string>{"P20 init", "P5 init", "P5 init"}));
}

TEST_F(DebugBoxTest, TheButtonExpandsOnTheFirstPanelAndBackCollapsesIt) {
    Mark<FakePanel<120, true>>("AnIntercepting"); // before every library page
    DebugBox::Run();
    Scanned();
    Step(2);
    DebugWindow& window = *DebugBox::Get()->FindWindow<DebugWindow>();
    // A copy, because expanding overwrites WindowRect and the position is compared after the
    // collapse.
    const engine::GuiRect collapsed = window.WindowRect;
    Tap("FPS");
    ASSERT_TRUE(window.IsExpand());
    EXPECT_EQ(window.Selected()->Title(), "P120");
    EXPECT_EQ(window.WindowTitle(), "ODB[FPS:0]");
    EXPECT_EQ(window.WindowRect.x, 0);
    EXPECT_EQ(window.WindowRect.y, (960 - 165) * 0.5f) << "centred in the design height";
    // The window passes on the answer of the selected panel, which is an intercepting one here.
    EXPECT_TRUE(window.InterceptTouchEvent());
    Step();
    EXPECT_TRUE(Drawn("P120 content"));

    // Another tab selects its page (the environment page, the one that lets touches through, is
    // scrolled out of this strip of six; its own test switches it).
    Tap("泡泡树");
    EXPECT_EQ(window.Selected()->Title(), "泡泡树");
    // The disable entry shows that the old page is switched off when another tab takes over. The
    // library page writes nothing to this log.
    EXPECT_EQ(Lifecycle::Log(), (std::vector<std::string>{"P120 init", "P120 enable", "P120 disable"}));

    Tap("返回");
    EXPECT_FALSE(window.IsExpand());
    EXPECT_EQ(window.Selected(), nullptr);
    EXPECT_EQ(window.WindowRect.x, collapsed.x);
    EXPECT_EQ(window.WindowRect.y, collapsed.y);
    // Collapsing destroys no panel. P120 was disabled before and gets no second disable; its
    // destroy entry comes when the debug window is closed.
    EXPECT_EQ(Lifecycle::Log(), (std::vector<std::string>{"P120 init", "P120 enable", "P120 disable"}));

    DebugBox::CloseDebugWindow();
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(Lifecycle::Log().back(), "P120 destroy");
}

TEST_F(DebugBoxTest, PressedBeforeTheScanEndsItWaitsThenSelectsTheFirstPanelInPlace) {
    // A promise can be set once only, so each run of this test needs a fresh latch, put in place
    // before the scan can construct a SlowPanel.
    SlowPanel::Gate() = SlowPanel::Latch{};
    Mark<SlowPanel>("Slow");
    DebugBox::Run();
    Step(2);
    DebugWindow& window = *DebugBox::Get()->FindWindow<DebugWindow>();
    Tap("FPS");
    // The tap came while the scan was still held up. The window expands anyway and shows the
    // waiting text.
    ASSERT_EQ(window.State, InitializeState::Initializing);
    Step();
    EXPECT_TRUE(Drawn("请等待..."));
    EXPECT_EQ(window.WindowRect.x, 0);
    EXPECT_EQ(window.WindowRect.y, 460);
    EXPECT_EQ(window.WindowRect.width, 480);
    // Must come before Scanned(), since the scan cannot end while the constructor waits.
    SlowPanel::Gate().promise.set_value();
    Scanned();
    // Nobody tapped again: the end of the scan itself selects the first panel, P150, which
    // outranks the library pages.
    ASSERT_NE(window.Selected(), nullptr);
    EXPECT_EQ(window.Selected()->Title(), "P150");
    EXPECT_EQ(window.WindowRect.y, 460) << "selected where it stands";
}

TEST_F(DebugBoxTest, AFailingPanelMakesTheScanShowItsErrorLine) {
    Mark<FailingPanel>("Failing");
    DebugBox::Run();
    Step(2);
    Tap("FPS");
    DebugWindow& window = Scanned();
    // One throwing constructor puts the whole scan into the error state, and the window then shows
    // a message in place of the pages.
    EXPECT_EQ(window.State, InitializeState::Error);
    Step(2);
    EXPECT_TRUE(Drawn("扫描面板出错了，请检查."));
    // With no page to ask, the expanded window lets touches through.
    EXPECT_FALSE(window.InterceptTouchEvent());
}

TEST_F(DebugBoxTest, SixPanelsScrollInAStripOfWideButtons) {
    // Returns the width of one tab when the given number of panels is marked. Marks last from call
    // to call, so the loop adds just the missing ones: none for 5, one for 6.
    auto tabWidth = [this](int panels) {
        // The library marks five panels of its own (the game's three, the console, the environment page).
        for (int i = static_cast<int>(registered.size()) + 5; i < panels; ++i) {
            Mark<FakePanel<1>>("Fake" + std::to_string(i));
        }
        DebugBox::Run();
        Scanned();
        Step(2);
        Tap("FPS");
        Step(2);
        const auto tab = engine::Gui::FindControl("开发环境");
        // Closing here makes the next call open a new window, whose scan sees the added panel.
        DebugBox::CloseDebugWindow();
        // The -1 stands for a tab that was not found, and the check for a width above 0 catches
        // it.
        return tab ? tab->rect.width : -1.0f;
    };
    const float fixedRow = tabWidth(5);
    EXPECT_GT(fixedRow, 0);
    EXPECT_LT(fixedRow, 90);
    EXPECT_GE(tabWidth(6), 90);
}

TEST_F(DebugBoxTest, AnInterceptingWindowTakesEveryTouchUntilItCollapses) {
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* button = engine::SceneObject::Create("GameButton");
    button->SetParent(canvas);
    // As large as the 1080x1920 screen, so that the tapped point lies on the game's button
    // whenever the overlay does not take the touch.
    button->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
    button->AddComponent<engine::Image>();
    int clicks = 0;
    button->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // Press and release go into separate frames, so the event system handles each in turn as with
    // a real tap.
    auto tapGame = [&] {
        engine::Input::FeedTouch({0, {540, 300}, engine::TouchPhase::Began});
        Step();
        engine::Input::FeedTouch({0, {540, 300}, engine::TouchPhase::Ended});
        Step();
    };

    // Equal priorities are ordered by name, and this one has to come first because expanding
    // selects the first panel.
    Mark<FakePanel<20, true>>("AnIntercepting"); // before the console, also 20
    DebugBox::Run();
    Scanned();
    Step(2);
    tapGame();
    EXPECT_EQ(clicks, 1) << "the collapsed button intercepts nothing";
    Tap("FPS");
    // The host object itself becomes the touch target and so keeps the touch from the game's
    // button beneath it.
    EXPECT_EQ(engine::EventSystem::TargetAt({540, 300}, 1080, 1920), DebugBox::Get()->gameObject());
    tapGame();
    EXPECT_EQ(clicks, 1);
    DebugBox::BackDebugWindow();
    // Collapsing must give the target back to the game, or the button would stay dead after the
    // overlay was used once.
    EXPECT_EQ(engine::EventSystem::TargetAt({540, 300}, 1080, 1920), button);
    tapGame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(DebugBoxTest, TheFingerReachesTheButtonThroughTheMatrix) {
    DebugBox::Run();
    Scanned();
    Step(2);
    const auto fps = engine::Gui::FindControl("FPS");
    ASSERT_TRUE(fps);
    const auto m = DebugBox::CalculateMatrix(1080, 1920);
    const float cx = fps->rect.x + fps->rect.width / 2;
    const float cy = fps->rect.y + fps->rect.height / 2;
    EXPECT_NEAR(fps->screenRect.x + fps->screenRect.width / 2, cx * m.scale + m.x, 0.5);
    // A real finger at that pixel (engine touches count from the bottom), down and up in one frame.
    const engine::Vector2 finger{cx * m.scale + m.x, 1920 - (cy * m.scale + m.y)};
    engine::Input::FeedTouch({0, finger, engine::TouchPhase::Began});
    engine::Input::FeedTouch({0, finger, engine::TouchPhase::Ended});
    Step(2);
    EXPECT_TRUE(DebugBox::Get()->FindWindow<DebugWindow>()->IsExpand());
}

TEST_F(DebugBoxTest, TheFontsCarryEveryTextTheOverlayShows) {
    DebugBox::GetOrCreateDebugBox(); // hands the texts to the interface
    // Texts are checked against the loaded glyphs one by one, so a new overlay text that the fonts
    // lack fails here with the text printed.
    for (std::string_view text : OverlayTexts()) {
        EXPECT_TRUE(engine::Gui::HasGlyphs(text)) << text;
    }
    EXPECT_TRUE(engine::Gui::HasGlyphs("✔☑☐"));
}

} // namespace devtools::test

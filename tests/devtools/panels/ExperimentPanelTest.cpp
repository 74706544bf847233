/*
 * Checks the experiment page's group text and buttons, first by calling GroupLine on hand-built
 * experiments, then by tapping through the drawn overlay. The page tests run DebugBox, let its
 * scan finish, tap "FPS" and then the experiment tab, stepping frames so that each tap takes
 * effect before the next check. ExperimentPageTest starts the client over overridden settings
 * before a page opens, while the DevtoolsTest case looks at the page without starting it. Results
 * are read from the drawn captions, the client's experiment and the alerts in the console.
 */
#include "devtools/panels/ExperimentPanel.h"

#include "analytics/experiments/ExperimentClient.h"
#include "analytics/experiments/Experiments.h"
#include "devtools/DevtoolsFixture.h"
#include "engine/io/Resources.h"

namespace devtools::test {

TEST(ExperimentPanel, TheGroupLineShowsLetterCountAndSource) {
    Kelvra::LocalExperiment none;
    none.weights = {1, 1, 1};
    EXPECT_EQ(ExperimentPanel::GroupLine(none), "当前分组:-【分组数：3】【来源:OriginGroup】") << "no group reads -";

    Kelvra::LocalExperiment forced = none;
    forced.group = Kelvra::ExperimentGroup::A;
    // Group A stays underneath: the line must show the forced C, so letter and source change
    // together.
    ASSERT_TRUE(forced.SetForceGroup(Kelvra::ExperimentGroup::C));
    EXPECT_EQ(ExperimentPanel::GroupLine(forced), "当前分组:C【分组数：3】【来源:ForceGroup】");

    // Copied from none rather than from forced, so no forced group competes with the distributed
    // one.
    Kelvra::LocalExperiment distributed = none;
    distributed.group = Kelvra::ExperimentGroup::A;
    distributed.DistributeGroupTo(Kelvra::ExperimentGroup::B);
    EXPECT_EQ(ExperimentPanel::GroupLine(distributed), "当前分组:B【分组数：3】【来源:DistributeGroup】");
}

TEST_F(DevtoolsTest, TheExperimentPageWaitsForTheClient) {
    DebugBox::Run();
    Scanned();
    Step(2);
    Tap("FPS");
    Step();
    Tap("分组实验");
    Step();
    EXPECT_TRUE(Drawn("分组实验还未初始化成功..."));
    // Not started and started but empty are separate states with separate texts.
    EXPECT_FALSE(Drawn("分组实验为空..."));
}

} // namespace devtools::test

namespace devtools::test {

namespace {

/// The client started over one local experiment of three groups.
struct ExperimentPageTest : DevtoolsTest {
    // Members are built before the constructor body runs, so the client starts with the temporary
    // folder already in place.
    engine::ScopedTempDataDir folder;
    ExperimentPageTest() {
        engine::Resources::Override(
            "ExperimentSettings",
            R"({"localExperiments": [{"id": 12, "experimentName": "local_one", "weights": [1, 1, 1]}]})");
        auto task = Kelvra::ExperimentClient::Initialize();
        EXPECT_TRUE(engine->MainQueue().DrainUntil([&] { return task.IsDone(); }));
        task.Result();
    }
    ~ExperimentPageTest() override { engine::Resources::UnloadAll(); }
    // Dereferences the lookup, so it may be used only while the experiment exists. The archive
    // test compares the pointer itself with null instead.
    Kelvra::LocalExperiment& Experiment() { return *Kelvra::ExperimentClient::GetLocalExperiment("local_one"); }
    void Open() {
        DebugBox::Run();
        Scanned();
        Step(2);
        Tap("FPS");
        Step();
        Tap("分组实验");
        Step();
    }
    /// A group other than the current one.
    Kelvra::ExperimentGroup Other() const {
        // The starting group is not assumed: A gives B, and B, C or no group gives A, so the
        // result differs in each case.
        return Kelvra::ExperimentClient::WhichGroup("local_one") == Kelvra::ExperimentGroup::A
                   ? Kelvra::ExperimentGroup::B
                   : Kelvra::ExperimentGroup::A;
    }
};

} // namespace

TEST_F(ExperimentPageTest, ForcingAGroupShowsAtOnceAndUnforcingReturnsToTheOrigin) {
    Open();
    ASSERT_TRUE(Drawn("实验名:local_one"));
    EXPECT_TRUE(Drawn("本地"));
    EXPECT_TRUE(Drawn("实验Id:12"));
    EXPECT_FALSE(Drawn("配置详情")) << "only remote experiments have settings";
    EXPECT_FALSE(Drawn("取消强制分组"));

    const Kelvra::ExperimentGroup other = Other();
    Tap(Kelvra::GroupName(other));
    Step();
    EXPECT_EQ(Experiment().Group(), other);
    EXPECT_TRUE(Drawn(ExperimentPanel::GroupLine(Experiment())));
    EXPECT_NE(ExperimentPanel::GroupLine(Experiment()).find("ForceGroup"), std::string::npos);

    Tap("取消强制分组");
    Step();
    EXPECT_EQ(Experiment().GroupSource(), Kelvra::GroupSource::OriginGroup);
    EXPECT_TRUE(console.Contains("[ODB] alert Info 操作成功！"));
    Step(30);
    EXPECT_FALSE(Drawn("取消强制分组"));
}

TEST_F(ExperimentPageTest, ADistributedGroupOutranksTheForcedOneWithAWarning) {
    // Distributed before the tap, so forcing A meets a group C that already outranks it.
    Experiment().DistributeGroupTo(Kelvra::ExperimentGroup::C);
    Open();
    Tap("A");
    Step();
    EXPECT_EQ(Experiment().Group(), Kelvra::ExperimentGroup::C) << "the shown group stays the distributed one";
    EXPECT_TRUE(
        console.Contains("[ODB] alert Info 切换分组已成功，但当前分组来源为更高优先级的远程下发，目前将无法生效。"));
}

TEST_F(ExperimentPageTest, ClearingTheArchiveAsksFirst) {
    Open();
    Tap("清除实验存档");
    Step(30);
    Tap("取消");
    Step(30);
    EXPECT_NE(Kelvra::ExperimentClient::GetLocalExperiment("local_one"), nullptr) << "取消 only closes the message";

    Tap("清除实验存档");
    Step(30);
    Tap("继续");
    Step(3);
    EXPECT_EQ(Kelvra::ExperimentClient::GetLocalExperiment("local_one"), nullptr);
    EXPECT_TRUE(console.Contains("[ODB] alert Info 清除实验存档成功!"));
    Step(30);
    EXPECT_TRUE(Drawn("分组实验为空..."));
}

} // namespace devtools::test

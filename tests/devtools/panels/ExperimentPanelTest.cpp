#include "devtools/panels/ExperimentPanel.h"

#include "devtools/DevtoolsFixture.h"

#include "analytics/experiments/ExperimentClient.h"
#include "analytics/experiments/Experiments.h"

namespace devtools::test {

TEST(ExperimentPanel, TheGroupLineShowsLetterCountAndSource) {
    Kelvra::LocalExperiment none;
    none.weights = {1, 1, 1};
    EXPECT_EQ(ExperimentPanel::GroupLine(none), "当前分组:-【分组数：3】【来源:OriginGroup】") << "no group reads -";

    Kelvra::LocalExperiment forced = none;
    forced.group = Kelvra::ExperimentGroup::A;
    ASSERT_TRUE(forced.SetForceGroup(Kelvra::ExperimentGroup::C));
    EXPECT_EQ(ExperimentPanel::GroupLine(forced), "当前分组:C【分组数：3】【来源:ForceGroup】");

    Kelvra::LocalExperiment distributed = none;
    distributed.group = Kelvra::ExperimentGroup::A;
    distributed.DistributeGroupTo(Kelvra::ExperimentGroup::B);
    EXPECT_EQ(ExperimentPanel::GroupLine(distributed), "当前分组:B【分组数：3】【来源:DistributeGroup】");
}

TEST_F(DevtoolsTest, TheExperimentPageWaitsForTheClient) {
    Kelvra::ExperimentClient::ResetForTests();
    DebugBox::Run();
    Scanned();
    Step(2);
    Tap("FPS");
    Step();
    Tap("分组实验");
    Step();
    EXPECT_TRUE(Drawn("分组实验还未初始化成功..."));
    EXPECT_FALSE(Drawn("分组实验为空..."));
}

} // namespace devtools::test

/*
 * Checks which thermal source the module watches at each API level and when a status goes out to
 * analytics. Reports are fired from a separate thread and are sent only once the main queue is
 * drained, so the reporting tests join that thread and drain before they compare the lines.
 */
#include "runtime/services/DynamicPerformance.h"

#include "runtime/services/DeviceConditionFixture.h"

#include <thread>

using runtime::DynamicPerformanceServiceModule;

TEST_F(DeviceConditionTest, ThermalWatchPicksItsSourceByApiLevel) {
    struct Case {
        int apiLevel;
        bool native;
        bool manager;
    };
    // Below 29 nothing is watched, 29 alone uses the manager, and 30 upwards uses the native
    // source.
    const Case cases[] = {{28, false, false}, {29, false, true}, {30, true, false}, {33, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apiLevel);
        engine::ThermalNative::Register();
        SetApiLevel(c.apiLevel);
        DynamicPerformanceServiceModule().OnInitialized();
        EXPECT_EQ(engine::ThermalNative::IsNativeWatching(), c.native);
        EXPECT_EQ(engine::ThermalNative::IsManagerWatching(), c.manager);
    }
}

TEST_F(DeviceConditionTest, ThermalReportsAreSentOnTheMainThreadOnlyWhenTheStatusChanges) {
    // The module is a temporary and is gone after this line, so the watch it starts must not
    // depend on its lifetime.
    DynamicPerformanceServiceModule().OnInitialized();
    auto report = [](int status) {
        std::thread native([status] { engine::ThermalNative::FireNative(status); });
        native.join();
    };
    report(0); // the first report always goes, whatever it says
    EXPECT_TRUE(Sent().empty()) << "sent from the native thread";
    Drain();
    // Repeats the last status and must add nothing: the reports 0, 0, 2 give two lines, for 0 and
    // 2.
    report(0);
    Drain();
    report(2);
    Drain();
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"lib_therm_status status=0 ->main", "lib_therm_status status=2 ->main"}));
}

TEST_F(DeviceConditionTest, ThermalReportsThroughThePlayersManagerOnApiLevel29) {
    SetApiLevel(29);
    DynamicPerformanceServiceModule().OnInitialized();
    std::thread android([] { engine::ThermalNative::FireManager(4); });
    android.join();
    Drain();
    EXPECT_EQ(Sent(), std::vector<std::string>{"lib_therm_status status=4 ->main"});
}

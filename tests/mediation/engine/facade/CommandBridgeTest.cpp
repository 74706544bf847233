// The debug command channel: the command table, the configuration report and the placement pause,
// with commands arriving from a thread other than the main one.
#include "mediation/engine/facade/CommandBridge.h"

#include "../MediationFixture.h"
#include "engine/core/Application.h"
#include "engine/io/Resources.h"
#include "engine/platform/AdsPrefsStandIn.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/MediationAndroidStandIn.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/config/Reflection.h"
#include "mediation/engine/facade/BaseMediation.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <thread>

using namespace OrvanMediation;
using Control = MediationDebugger::PlacementRequestStateControl;

namespace {

struct CommandBridgeTest : MediationTest {
    engine::ScopedTempDataDir dataDir;

    CommandBridgeTest() {
        engine::AdsPrefsStandIn::Register();
        MediationSwitches::SetTestModeForTests(true);
    }
    ~CommandBridgeTest() override {
        Drain();
        engine::Resources::UnloadAll();
    }
    /// The command as the native library delivers it: from a thread of its own.
    std::optional<std::string> FromAndroid(const std::string& command) {
        std::optional<std::string> reply;
        std::thread([&] { reply = BaseCommandBridge::OnExecuteCmdFromAndroid(command); }).join();
        return reply;
    }
};

TEST_F(CommandBridgeTest, PlacementStatesTakeEffectOnTheMainThread) {
    struct Case {
        const char* state;
        bool paused;
        bool resumeOnce;
    };
    const Case cases[] = {{"0", true, false}, {"1", false, false}, {"2", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Control::ResetForTests();
        EXPECT_FALSE(
            FromAndroid(std::string("om://cmd/change_placement_request_state?placement_id=27245&state=") + c.state));
        EXPECT_FALSE(Control::IsPauseState("27245")); // posted, not applied on the native thread
        Drain();
        EXPECT_EQ(Control::IsPauseState("27245"), c.paused);
        EXPECT_EQ(Control::IsResumeOnceState("27245"), c.resumeOnce);
    }
    Control::ResetForTests();
    FromAndroid("om://cmd/change_placement_request_state?state=0");
    FromAndroid("om://cmd/change_placement_request_state?placement_id=27245&state=9");
    Drain();
    EXPECT_FALSE(Control::IsPauseState("27245"));
}

TEST_F(CommandBridgeTest, CommandsOutsideTheTableHaveNoEffect) {
    const char* ignored[] = {"om://other/show_log", "http://cmd/show_log",       "om://cmd",        "om://cmd/",
                             "not a uri",           "om://cmd/cs_level_indexes", "om://cmd/unknown"};
    for (const char* command : ignored) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(FromAndroid(command));
    }
    Drain();
    EXPECT_FALSE(L::ShowLog());
    EXPECT_EQ(FromAndroid(""), std::optional<std::string>(""));

    FromAndroid("om://cmd/show_log");
    Drain();
    EXPECT_TRUE(L::ShowLog());
}

TEST_F(CommandBridgeTest, MonitorModeIsCheckedStoredAndReadAtTheNextStart) {
    for (const char* bad : {"om://cmd/change_ad_monitor_mode?type=3", "om://cmd/change_ad_monitor_mode?type=x",
                            "om://cmd/change_ad_monitor_mode"}) {
        SCOPED_TRACE(bad);
        try {
            BaseCommandBridge::OnExecuteCmdFromAndroid(bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Please check ") + bad + " for type.");
        }
    }
    EXPECT_EQ(AdMonitorHelper::MonitorMode(), AdMonitorMode::None); // read once, now
    FromAndroid("om://cmd/change_ad_monitor_mode?type=1");
    Drain();
    EXPECT_EQ(AdPrefs::GetAdMonitorMode(), AdMonitorMode::PrefabAd);
    EXPECT_EQ(AdMonitorHelper::MonitorMode(), AdMonitorMode::None);
    AdMonitorHelper::ResetForTests(); // the next start
    EXPECT_TRUE(AdMonitorHelper::UsePrefabAd());
    EXPECT_TRUE(AdMonitorHelper::IsMonitorAdOn());
    MediationSwitches::SetTestModeForTests(false);
    EXPECT_FALSE(AdMonitorHelper::IsMonitorAdOn());
}

TEST_F(CommandBridgeTest, TheReportListsTheConfigurationsInFieldOrder) {
    engine::Resources::Override(BaseMediation::ControllerFileName,
                                R"({"status":"ok","errno":0,"data":{"app_id":"7","controller":[]}})");
    MediationDebugger::RememberDefaultConfig();
    std::ofstream(BaseMediation::PhoneMonitorConfigFilePath()) << "";
    const auto reply = FromAndroid("om://cmd/read_mediation_config");
    ASSERT_TRUE(reply);
    const auto report = nlohmann::ordered_json::parse(*reply);
    std::vector<std::string> keys;
    for (const auto& item : report.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"log_on", "ads_app_id", "ad_monitor_mode", "version_code", "version_name",
                                              "ad_config"}));
    EXPECT_EQ(report["version_code"], 2141);
    EXPECT_EQ(report["version_name"], "OM_5.7.0-beta,1");
    EXPECT_EQ(report["ad_config"]["default_"]["data"]["app_id"], "7");
    EXPECT_TRUE(report["ad_config"]["cached"].is_null());
    EXPECT_TRUE(report["ad_config"]["monitor"].is_null()); // an empty file
    EXPECT_TRUE(report["ad_config"]["monitor_file_path"].get<std::string>().ends_with("_monitor_config_m.json"));
}

constexpr BindingFlags StaticPublic = BindingFlags::Static | BindingFlags::Public;

/// The debug tools' type of that full name, found through the toolkit.
const ReflectedType& Tool(const std::string& fullName) {
    const ReflectedType* type = TypeHandler::FindClass("", fullName);
    if (type == nullptr) {
        throw std::runtime_error(fullName + " is not registered");
    }
    return *type;
}

template <typename T>
std::optional<T> As(const ReflectedValue& value) {
    const T* typed = std::get_if<T>(&value);
    return typed != nullptr ? std::optional<T>(*typed) : std::nullopt;
}

TEST_F(CommandBridgeTest, TheToolkitReadsWhatTheCommandsChanged) {
    const ReflectedType& control = Tool("OrvanMediation.MediationDebugger+PlacementRequestStateControl");
    auto paused = [&](const std::string& id) {
        return As<bool>(MethodHandler::InvokeStaticMethod(control, "IsPauseState", {id}, {}, StaticPublic));
    };
    EXPECT_EQ(paused("27245"), false);
    FromAndroid("om://cmd/change_placement_request_state?placement_id=27245&state=0");
    Drain();
    EXPECT_EQ(paused("27245"), true);
    // And the other way: the toolkit changes what the channel's effects read.
    MethodHandler::InvokeStaticMethod(control, "ChangeToResumeState", {std::string("27245"), false}, {}, StaticPublic);
    EXPECT_TRUE(Control::IsResumeOnceState("27245"));

    const ReflectedType& log = Tool("OrvanMediation.L");
    EXPECT_EQ(As<bool>(MethodHandler::InvokeStaticMethod(log, "ShowLog", {}, {}, StaticPublic)), false);
    FromAndroid("om://cmd/show_log");
    Drain();
    EXPECT_EQ(As<bool>(MethodHandler::InvokeStaticMethod(log, "ShowLog", {}, {}, StaticPublic)), true);

    const MediationDebuggerInfo info = MediationDebugger::DebuggerInfo();
    const ReflectedObject report{&Tool("OrvanMediation.MediationDebuggerInfo"), &info};
    const auto instancePublic = BindingFlags::Instance | BindingFlags::Public;
    EXPECT_EQ(As<bool>(FieldHandler::GetInstanceField(report, "log_on", instancePublic)), true);
    EXPECT_EQ(As<std::int32_t>(FieldHandler::GetInstanceField(report, "version_code", instancePublic)), 2141);
    const auto channelReport = nlohmann::ordered_json::parse(*FromAndroid("om://cmd/read_mediation_config"));
    EXPECT_EQ(As<std::string>(FieldHandler::GetInstanceField(report, "version_name", instancePublic)),
              channelReport["version_name"].get<std::string>());
}

TEST_F(CommandBridgeTest, TheToolkitFindsOnlyRegisteredNamesAndCachesWhatItFound) {
    TypeHandler::ResetForTests();
    EXPECT_EQ(TypeHandler::FindClass("", "OrvanMediation.Nowhere"), nullptr);
    EXPECT_EQ(TypeHandler::FindClass("Other", "OrvanMediation.L"), nullptr) << "another assembly";
    EXPECT_EQ(TypeHandler::FindClass("", "L"), nullptr) << "the full name, not the short one";
    EXPECT_TRUE(TypeHandler::TypeCache().empty()) << "misses are not cached";
    const ReflectedType* log = TypeHandler::FindClass("OrvanMediation", "OrvanMediation.L");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(TypeHandler::FindClass("", "OrvanMediation.L"), log);
    const auto cache = TypeHandler::TypeCache();
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.count("OrvanMediation.L, OrvanMediation"), 1u);
    EXPECT_EQ(cache.count("OrvanMediation.L"), 1u);

    // The commands reach the registry through nothing: a path naming a member is one more unknown path.
    for (const char* command : {"om://cmd/invoke?type=OrvanMediation.L&method=ForceShowLog",
                                "om://cmd/OrvanMediation.MediationDebugger/ForceShowLog"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(FromAndroid(command));
    }
    Drain();
    EXPECT_FALSE(L::ShowLog());
}

TEST_F(CommandBridgeTest, TheToolkitRefusesUnknownMembersAndCallsThatDoNotFit) {
    const ReflectedType& debugger = Tool("OrvanMediation.MediationDebugger");
    const ReflectedType& control = Tool("OrvanMediation.MediationDebugger+PlacementRequestStateControl");
    const ReflectedType& helper = Tool("OrvanMediation.AdMonitorHelper");
    const MediationDebuggerInfo info = MediationDebugger::DebuggerInfo();
    const ReflectedObject report{&Tool("OrvanMediation.MediationDebuggerInfo"), &info};
    auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const MissingMemberError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* error;
    };
    const Case cases[] = {
        {"an unknown field", [&] { FieldHandler::GetStaticField(helper, "Mode", StaticPublic); },
         "Field AdMonitorHelper.Mode not found"},
        {"a static field asked as an instance one",
         [&] { FieldHandler::GetStaticField(helper, "MonitorMode", BindingFlags::Instance | BindingFlags::Public); },
         "Field AdMonitorHelper.MonitorMode not found"},
        {"a public field asked as a hidden one",
         [&] { FieldHandler::GetInstanceField(report, "log_on", BindingFlags::Instance | BindingFlags::NonPublic); },
         "Field MediationDebuggerInfo.log_on not found"},
        {"an unknown method", [&] { MethodHandler::InvokeStaticMethod(debugger, "Crash", {}, {}, StaticPublic); },
         "Method MediationDebugger.Crash not found"},
        {"an argument of another kind",
         [&] { MethodHandler::InvokeStaticMethod(control, "IsPauseState", {std::int32_t{7}}, {}, StaticPublic); },
         "Method PlacementRequestStateControl.IsPauseState not found"},
        {"an argument too many",
         [&] {
             MethodHandler::InvokeStaticMethod(control, "IsPauseState", {std::string("a"), std::string("b")}, {},
                                               StaticPublic);
         },
         "Method PlacementRequestStateControl.IsPauseState not found"},
        {"a parameter left without a default",
         [&] {
             MethodHandler::InvokeStaticMethod(control, "ChangeToResumeState", {std::string("a")}, {}, StaticPublic);
         },
         "Method PlacementRequestStateControl.ChangeToResumeState not found"},
        {"a named argument no parameter takes",
         [&] {
             MethodHandler::InvokeStaticMethod(control, "IsPauseState", {std::string("a")}, {{"extra", true}},
                                               StaticPublic);
         },
         "Method PlacementRequestStateControl.IsPauseState not found"},
        {"an instance method of a record without any",
         [&] {
             MethodHandler::InvokeInstanceMethod(report, "ToString", {}, {},
                                                 BindingFlags::Instance | BindingFlags::Public);
         },
         "Method MediationDebuggerInfo.ToString not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(message(c.call), c.error);
    }
    EXPECT_THROW(FieldHandler::GetField(*report.type, nullptr, "log_on", BindingFlags::Instance | BindingFlags::Public),
                 std::invalid_argument)
        << "an instance field needs its object";
    EXPECT_FALSE(Control::IsPauseState("a")) << "nothing refused was called";
    // What the method itself throws reaches the caller.
    EXPECT_THROW(
        MethodHandler::InvokeStaticMethod(debugger, "ChangeAdMonitorMode", {std::int32_t{9}}, {}, StaticPublic),
        std::invalid_argument);
}

TEST_F(CommandBridgeTest, TheAndroidBridgeRegistersItsHandlerWithTheNativeLibraryOnce) {
    engine::MediationAndroidStandIn::Register();
    auto bridge = CommandBridgeImpl::Create();
    bridge->Init();
    bridge->Init();
    EXPECT_EQ(engine::NativeLibraries::CallCount("mediation", "setCommandHandler"), 1u);
    auto reply = engine::MediationAndroidStandIn::SendCommand("om://cmd/read_mediation_config");
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->find("\"version_code\":2141"), std::string::npos);
    // A refused command reaches the native side as no reply (the stand-in reads a null reply as empty).
    EXPECT_EQ(engine::MediationAndroidStandIn::SendCommand("om://cmd/change_ad_monitor_mode?type=7"),
              std::optional<std::string>(""));
    engine::MediationAndroidStandIn::SetCommandReply("pong");
    EXPECT_EQ(bridge->SendCmdToAndroid("ping"), std::optional<std::string>("pong"));
}

} // namespace

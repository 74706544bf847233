#include "runtime/core/KContainer.h"

#include "engine/core/Application.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneObject.h"
#include "runtime/FrameworkFixture.h"
#include "runtime/core/FrameworkHostUtil.h"
#include "runtime/core/K.h"
#include "runtime/core/StartupRegistry.h"
#include "runtime/services/StandInPurchasing.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Kelvra::K;
using Kelvra::KTypeTable;
using Kelvra::LogLevel;
using Kelvra::ModuleStatus;
using runtime::FullTypeName;

namespace {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class AlphaSetting final : public Kelvra::ModuleSetting {};
class BetaSetting final : public Kelvra::ModuleSetting {};
class FirstExtensionSetting final : public Kelvra::ExtensionSetting {};
class SecondExtensionSetting final : public Kelvra::ExtensionSetting {};

class IAlpha : public Kelvra::IAPI {};
class IBeta : public Kelvra::IAPI {};
class IShared : public Kelvra::IAPI {};
class INeverRegistered : public Kelvra::IAPI {};

/// A module that notes when it is made and initialised; its constructor resolves its settings as real
/// modules do, and its Init notes which published interfaces it can already see.
template <typename Setting, typename... Published>
class ProbeModule : public Kelvra::ModuleBase, public Published... {
public:
    ProbeModule() : m_setting(K::ResolveSetting<Setting>()) {
        Events().push_back("new " + runtime::SimpleTypeName(typeid(Setting)) + (m_setting ? "" : " (no setting)"));
    }
    const Kelvra::ModuleSetting* ModuleSetting() const override { return m_setting; }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }

protected:
    void OnInit() override {
        std::string seen;
        seen += K::KContainer().InstanceDictionary().count(typeid(IAlpha)) ? " alpha" : "";
        seen += K::KContainer().InstanceDictionary().count(typeid(IBeta)) ? " beta" : "";
        Events().push_back("init " + runtime::SimpleTypeName(typeid(Setting)) + seen);
        SetStatus(ModuleStatus::Initialized);
    }

private:
    const Setting* m_setting;
    Kelvra::Log::Logger m_logger{LogLevel::None};
};

class AlphaModule final : public ProbeModule<AlphaSetting, IAlpha, IShared> {};
class BetaModule final : public ProbeModule<BetaSetting, IBeta, IShared> {};

class ThrowingConstructorModule final : public ProbeModule<AlphaSetting> {
public:
    ThrowingConstructorModule() { throw std::runtime_error("no device"); }
};
class ThrowingInitModule final : public Kelvra::ModuleBase, public IBeta {
public:
    const Kelvra::ModuleSetting* ModuleSetting() const override { return K::ResolveSetting<BetaSetting>(); }
    Kelvra::Log::ILogger& Logger() override { return m_logger; }

protected:
    void OnInit() override { throw std::runtime_error("backend refused"); }

private:
    Kelvra::Log::Logger m_logger{LogLevel::None};
};

template <typename Setting>
class ProbeExtension : public Kelvra::IExtension {
public:
    ProbeExtension() { Events().push_back("new " + runtime::SimpleTypeName(typeid(Setting))); }
    const Kelvra::ExtensionSetting* ExtensionSetting() const override { return K::ResolveSetting<Setting>(); }
    void Init() override { Events().push_back("init " + runtime::SimpleTypeName(typeid(Setting))); }
};
class FirstExtension final : public ProbeExtension<FirstExtensionSetting> {};
class SecondExtension final : public ProbeExtension<SecondExtensionSetting> {};
class ThrowingExtension final : public ProbeExtension<FirstExtensionSetting> {
public:
    void Init() override { throw std::runtime_error("no timer"); }
};

KTypeTable FullTable() {
    KTypeTable table;
    table.AddSetting<AlphaSetting>()
        .AddSetting<BetaSetting>()
        .AddSetting<FirstExtensionSetting>()
        .AddSetting<SecondExtensionSetting>()
        .AddModule<AlphaModule, IAlpha>()
        .AddModule<BetaModule, IBeta>()
        .AddExtension<FirstExtension>()
        .AddExtension<SecondExtension>()
        .AddLauncher("launch", [] { Events().push_back("launch"); });
    return table;
}

} // namespace

struct KContainerTest : FrameworkTest {
    KContainerTest() {
        Events().clear();
        for (const char* name : {"Settings/AlphaSetting", "Settings/BetaSetting", "Settings/FirstExtensionSetting",
                                 "Settings/SecondExtensionSetting"}) {
            engine::Resources::Override(name, "{}");
        }
    }
    ~KContainerTest() override { Events().clear(); }

    std::size_t Warnings(const std::string& text) const {
        std::size_t count = 0;
        for (auto& line : console.Lines()) {
            count += line.type == engine::LogType::Warning && line.text == "K_CORE : " + text ? 1 : 0;
        }
        return count;
    }
};

TEST_F(KContainerTest, FirstResolveRegistersEverythingInOrderOnce) {
    K::Reset(FullTable());
    IAlpha* alpha = K::Resolve<IAlpha>();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "new AlphaSetting", "new BetaSetting", // constructors see their settings
                            "init AlphaSetting alpha beta", "init BetaSetting alpha beta", // every API before any Init
                            "new FirstExtensionSetting", "init FirstExtensionSetting", // each extension starts at once
                            "new SecondExtensionSetting", "init SecondExtensionSetting", "launch"}));
    EXPECT_NE(K::Resolve<FirstExtension>(), nullptr);
    EXPECT_NE(K::ResolveSetting<BetaSetting>(), nullptr);
    EXPECT_EQ(Events().size(), 9u) << "registration ran again";
    EXPECT_TRUE(console.Contains(Core("Debug", "RegisterSetting : " + FullTypeName(typeid(AlphaSetting)))));
    EXPECT_TRUE(console.Contains(Core("Debug", "RegisterModule : " + FullTypeName(typeid(AlphaModule)))));
    EXPECT_TRUE(console.Contains(Core("Debug", "RegisterAPI : " + FullTypeName(typeid(IAlpha)))));
    EXPECT_TRUE(console.Contains(Core("Debug", "RegisterExtension : " + FullTypeName(typeid(SecondExtension)))));
}

TEST_F(KContainerTest, AModuleWithoutSettingsIsInitialisedButNotPublished) {
    engine::Resources::UnloadAll();
    engine::Resources::Override("Settings/CoreSetting", R"({"LogLevel": -1})");
    engine::Resources::Override("Settings/AlphaSetting", "{}");
    K::Reset(KTypeTable()
                 .AddSetting<AlphaSetting>()
                 .AddSetting<BetaSetting>()
                 .AddModule<AlphaModule, IAlpha>()
                 .AddModule<BetaModule, IBeta>());
    EXPECT_EQ(K::Resolve<IBeta>(), nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"new AlphaSetting", "new BetaSetting (no setting)",
                                                  "init AlphaSetting alpha", "init BetaSetting alpha"}));
    EXPECT_EQ(Warnings("RegisterSetting : Not Found : " + FullTypeName(typeid(BetaSetting))), 1u);
    EXPECT_TRUE(console.Contains(Core("Debug", "RegisterModule : Continue : " + FullTypeName(typeid(BetaModule)) +
                                                   " : ModuleSetting Not Found")));
    EXPECT_EQ(Warnings("没有找到" + FullTypeName(typeid(IBeta))), 1u);
}

TEST_F(KContainerTest, ADisabledModuleIsRegisteredAndInitialisedAllTheSame) {
    engine::Resources::Override("Settings/BetaSetting", R"({"Enable": false})");
    K::Reset(FullTable());
    EXPECT_NE(K::Resolve<IBeta>(), nullptr);
    EXPECT_TRUE(console.Contains(
        Core("Debug", "RegisterModule : Continue : " + FullTypeName(typeid(BetaModule)) + " : Module Disabled")));
    EXPECT_EQ(K::KContainer().Modules()[1]->CurrentStatus(), ModuleStatus::Initialized);
}

TEST_F(KContainerTest, AnExtensionNeedsItsSettingsPresentAndEnabled) {
    struct Case {
        const char* name;
        std::optional<std::string> asset;
        bool registered;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false}, {"disabled", R"({"Enable": false})", false}, {"enabled", "{}", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events().clear();
        engine::Resources::UnloadAll();
        engine::Resources::Override("Settings/CoreSetting", R"({"LogLevel": -1})");
        if (c.asset) {
            engine::Resources::Override("Settings/FirstExtensionSetting", *c.asset);
        }
        console.Clear();
        K::Reset(KTypeTable().AddSetting<FirstExtensionSetting>().AddExtension<FirstExtension>());
        K::KContainer().AutoRegister();
        EXPECT_EQ(K::KContainer().InstanceDictionary().count(typeid(FirstExtension)), c.registered ? 1u : 0u);
        std::vector<std::string> expected{"new FirstExtensionSetting"};
        if (c.registered) {
            expected.push_back("init FirstExtensionSetting");
        }
        EXPECT_EQ(Events(), expected);
        EXPECT_EQ(console.Contains("RegisterExtension"), c.registered) << "a dropped extension is dropped silently";
    }
}

TEST_F(KContainerTest, AnUnknownTypeWarnsOnEveryLookup) {
    K::Reset(FullTable());
    EXPECT_EQ(K::Resolve<INeverRegistered>(), nullptr);
    EXPECT_EQ(K::Resolve<INeverRegistered>(), nullptr);
    EXPECT_EQ(Warnings("没有找到" + FullTypeName(typeid(INeverRegistered))), 2u);
}

TEST_F(KContainerTest, ALaterModuleReplacesAnEarlierOneUnderTheSameInterface) {
    K::Reset(FullTable().AddModule<AlphaModule, IShared>().AddModule<BetaModule, IShared>());
    IShared* shared = K::Resolve<IShared>();
    // Table modules were made in order: Alpha, Beta, then the second Alpha and Beta, which publish IShared.
    auto& modules = K::KContainer().Modules();
    ASSERT_EQ(modules.size(), 4u);
    EXPECT_EQ(shared, static_cast<IShared*>(static_cast<BetaModule*>(modules[3].get())));
}

TEST_F(KContainerTest, AThrowingComponentIsLoggedAndSkipped) {
    auto table = FullTable();
    table
        .AddSetting<AlphaSetting>() // a second registration of one settings type
        .AddModule<ThrowingConstructorModule>()
        .AddModule<ThrowingInitModule, IBeta>()
        .AddExtension<ThrowingExtension>()
        .AddLauncher("broken", [] { throw std::runtime_error("bad launcher"); })
        .AddLauncher("after", [] { Events().push_back("after"); });
    K::Reset(std::move(table));
    K::KContainer().AutoRegister();

    // Everything sound still registered and started.
    EXPECT_NE(K::Resolve<IAlpha>(), nullptr);
    EXPECT_NE(K::Resolve<FirstExtension>(), nullptr);
    EXPECT_NE(K::Resolve<SecondExtension>(), nullptr);
    EXPECT_EQ(Events().back(), "after");
    // The module whose start-up threw is published, and says it failed.
    auto& modules = K::KContainer().Modules();
    ASSERT_EQ(modules.size(), 3u) << "the module whose constructor threw is not made";
    EXPECT_EQ(modules[2]->CurrentStatus(), ModuleStatus::InitializeFailed);
    EXPECT_TRUE(modules[2]->InitTask()->IsCompleted());
    EXPECT_EQ(modules[2]->InitTask()->GetResult(), Kelvra::InitResult::Failure);
    EXPECT_EQ(K::Resolve<ThrowingExtension>(), nullptr) << "a half-started extension is not handed out";
    for (const char* fragment : {"RegisterSetting : Failed", "RegisterModule : Failed : ", "InitModule : Failed : ",
                                 "RegisterExtension : Failed : ", "Launcher : Failed : broken : bad launcher"}) {
        EXPECT_TRUE(console.Contains(engine::LogType::Error, fragment)) << fragment;
    }
}

TEST_F(KContainerTest, InstallMakesThePersistentHostWhichRegisters) {
    K::Reset(FullTable());
    runtime::StartupRegistry registry;
    Kelvra::FrameworkHostUtil::AddTo(registry);
    registry.InstallInto(engine);
    engine.Boot("");

    auto* host = Kelvra::FrameworkHostUtil::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name(), "Kelvra Runtime");
    EXPECT_EQ(host->gameObject()->scene(), &engine.Scenes().DontDestroyOnLoadScene());
    EXPECT_TRUE(console.Contains(engine::LogType::Log, Core("Info", "Kelvra Install")));
    EXPECT_TRUE(K::KContainer().IsInitialized());
    EXPECT_EQ(Events().back(), "launch");
}

TEST_F(KContainerTest, InstallAfterAResolveDoesNotRegisterAgain) {
    K::Reset(FullTable());
    K::Resolve<IAlpha>();
    auto events = Events();
    Kelvra::FrameworkHostUtil::Install();
    EXPECT_EQ(Events(), events);
    EXPECT_NE(Kelvra::FrameworkHostUtil::Instance(), nullptr);
}

TEST_F(KContainerTest, TheShippedFrameworkTableRegistersItsSettingsAndSeams) {
    engine::Resources::UnloadAll(); // the assets under data/
    K::Reset();
    auto* core = K::ResolveSetting<Kelvra::CoreSetting>();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->LogLevel, Kelvra::DefaultSettingLogLevel);
    EXPECT_NE(K::ResolveSetting<Kelvra::StandIn::PurchasingSetting>(), nullptr);
    EXPECT_NE(K::Resolve<Kelvra::StandIn::IPurchasing>(), nullptr);
}

TEST_F(KContainerTest, InnerDebugFollowsTheIdentifierAndIsComputedOnce) {
    struct Case {
        const char* identifier;
        bool inner;
    };
    const Case cases[] = {{"com.bubble.shooter.inner", true},
                          {"com.bubble.shooterinner", true},
                          {"com.bubble.shooter", false},
                          {"com.bubble.inner.shooter", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        engine::Application::SetIdentifier(c.identifier);
        K::Reset();
        EXPECT_EQ(K::IsInnerDebug(), c.inner);
        engine::Application::SetIdentifier("changed.later");
        EXPECT_EQ(K::IsInnerDebug(), c.inner);
    }
}

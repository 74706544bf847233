/*
 * Checks how settings objects are filled from JSON assets through SerializeSetting. The loading
 * tests put JSON text under "Settings/CoreSetting", call LoadSetting and look at the returned
 * pointer and its fields. Fields absent from the JSON keep their defaults. An asset that exists
 * but cannot be read gives null and one error line, while a missing asset gives null silently.
 */
#include "runtime/core/SerializeSetting.h"

#include "engine/io/Resources.h"
#include "runtime/FrameworkFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Kelvra::CoreSetting;
using Kelvra::LogLevel;

struct SerializeSettingTest : FrameworkTest {};

TEST_F(SerializeSettingTest, PathIsSettingsAndTheSimpleTypeName) {
    EXPECT_EQ(Kelvra::SerializeSetting::SettingPath(typeid(CoreSetting)), "Settings/CoreSetting");
}

TEST_F(SerializeSettingTest, AbsentFieldsKeepTheirDefaults) {
    engine::Resources::Override("Settings/CoreSetting", "{}");
    auto setting = Kelvra::SerializeSetting::LoadSetting<CoreSetting>();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->Enable);
    EXPECT_EQ(setting->LogLevel, Kelvra::DefaultSettingLogLevel);
    EXPECT_TRUE(setting->AutoInit);
    EXPECT_FALSE(setting->Debug);
}

TEST_F(SerializeSettingTest, ReadsEveryField) {
    engine::Resources::Override("Settings/CoreSetting",
                                R"({"Enable": false, "LogLevel": 12, "AutoInit": false, "Debug": true})");
    auto setting = Kelvra::SerializeSetting::LoadSetting<CoreSetting>();
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(setting->Enable);
    // The number is read as a bit mask: 12 is 4 + 8, the Warn and Error flags.
    EXPECT_EQ(setting->LogLevel, LogLevel::Warn | LogLevel::Error);
    EXPECT_FALSE(setting->AutoInit);
    EXPECT_TRUE(setting->Debug);
}

TEST_F(SerializeSettingTest, AnAssetThatDoesNotReadIsNone) {
    struct Case {
        const char* name;
        const char* asset;
    };
    // The number 1 is not accepted as a boolean, and 4294967296 is 2^32, one past the largest
    // unsigned 32-bit value, so it is rejected rather than truncated to 0.
    const Case cases[] = {
        {"not JSON", "{\"Enable\": tr"},
        {"not an object", "[1, 2]"},
        {"wrong type", R"({"Enable": 1})"},
        {"level beyond 32 bits", R"({"LogLevel": 4294967296})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Resources::Override("Settings/CoreSetting", c.asset);
        // Error lines would otherwise add up over the cases and break the count of one.
        console.Clear();
        EXPECT_EQ(Kelvra::SerializeSetting::LoadSetting<CoreSetting>(), nullptr);
        EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
    }
}

TEST_F(SerializeSettingTest, AMissingAssetIsNoneWithoutAnError) {
    class NeverShippedSetting final : public Kelvra::ModuleSetting {};
    // Nothing was set for this type, and absence must stay distinguishable from a broken asset,
    // hence no error line.
    EXPECT_EQ(Kelvra::SerializeSetting::LoadSetting<NeverShippedSetting>(), nullptr);
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

TEST_F(SerializeSettingTest, ServiceSettingsWriteEverythingByDefault) {
    Kelvra::ServiceSetting service;
    EXPECT_TRUE(service.Enable);
    EXPECT_EQ(service.LogLevel, LogLevel::All);
    // Read overwrites the defaults of an existing object; 8 is the Error flag alone.
    service.Read(nlohmann::json::parse(R"({"Enable": false, "LogLevel": 8})"));
    EXPECT_FALSE(service.Enable);
    EXPECT_EQ(service.LogLevel, LogLevel::Error);
}

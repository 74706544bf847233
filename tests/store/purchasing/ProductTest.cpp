/*
 * Exercises the runtime product object, the product definitions with their deduplicating builder,
 * the JSON purchasing setting and the loggers that take their levels from it. The plain tests
 * build objects directly. The fixture tests put a JSON text in place of the setting resource,
 * rebuild the K container so that the text is parsed anew, and then reload the module logger, in
 * that order. The container, the resource overrides and the module logger are shared by the whole
 * process, so the fixture resets them when a test ends.
 */
#include "store/purchasing/Product.h"

#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "runtime/core/K.h"
#include "store/purchasing/PurchasingLogger.h"
#include "store/purchasing/PurchasingSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Kelvra;

TEST(Product, WithoutMetadataHasZeroPriceAndNoTexts) {
    Product product(std::make_shared<ProductDefinition>("x", ProductType::Consumable));
    EXPECT_EQ(product.LocalizedPrice(), engine::Decimal{});
    EXPECT_FALSE(product.IsoCurrencyCode().has_value());
    EXPECT_FALSE(product.LocalizedTitle().has_value());
    EXPECT_EQ(product.ToString(), "{Id:x, ProductType:Consumable, LocalizedPriceString:, LocalizedTitle:}");

    auto metadata = std::make_shared<ProductMetadata>();
    metadata->PriceString = "€0.99";
    metadata->Title = "Coins";
    metadata->CurrencyCode = "EUR";
    metadata->Price = *engine::Decimal::Parse("0.99");
    // Metadata may arrive after construction: the same object answered with zero and empty texts
    // above and must answer from the new metadata from here on.
    product.SetProductMetadata(metadata);
    EXPECT_EQ(product.LocalizedPrice().ToString(), "0.99");
    EXPECT_EQ(product.IsoCurrencyCode(), "EUR");
    EXPECT_EQ(product.ToString(), "{Id:x, ProductType:Consumable, LocalizedPriceString:€0.99, LocalizedTitle:Coins}");

    EXPECT_THROW(Product(nullptr), std::invalid_argument);
    Product subscription(std::make_shared<ProductDefinition>("vip", ProductType::Subscription));
    EXPECT_EQ(subscription.ToString(), "{Id:vip, ProductType:Subscription, LocalizedPriceString:, LocalizedTitle:}");
}

TEST(ProductDefinition, EqualityAndTheBuilderSet) {
    const ProductDefinition a("coins", ProductType::Consumable);
    EXPECT_TRUE(a.Equals(ProductDefinition("coins", ProductType::Consumable)));
    EXPECT_FALSE(a.Equals(ProductDefinition("coins", ProductType::NonConsumable)));
    EXPECT_FALSE(a.Equals(ProductDefinition("Coins", ProductType::Consumable)));
    EXPECT_FALSE(a.Equals(ProductDefinition(std::nullopt, ProductType::Consumable)));
    // A definition without an id must still be hashable; for Subscription the expected value is 2.
    EXPECT_EQ(ProductDefinition(std::nullopt, ProductType::Subscription).GetHashCode(), 2u);

    ProductDefinitionBuilder builder;
    builder.AddProduct("coins", ProductType::Consumable).AddProduct("coins", ProductType::Consumable);
    builder.AddProduct("coins", ProductType::NonConsumable);
    auto set = builder.Build();
    // Three adds leave two entries, because equality needs both id and type: the second Consumable
    // "coins" collapses into the first, while the NonConsumable one stays.
    EXPECT_EQ(set.size(), 2u);
    // Build hands over what was collected and leaves the builder empty, so a second call starts
    // from nothing.
    EXPECT_TRUE(builder.Build().empty());
    // This overload keeps the spaces around the id, unlike the setting's own definition, which
    // trims them.
    EXPECT_EQ(builder.Build(" pad ", ProductType::Consumable)->Id(), " pad ");
}

namespace {

class PurchasingSettingTest : public ::testing::Test {
protected:
    ~PurchasingSettingTest() override {
        // The logger is reloaded after the empty table is in place, so it finds no setting and
        // cannot carry this test's level into the next one.
        K::Reset(KTypeTable());
        PurchasingLogger::Instance().Reload();
        engine::Resources::UnloadAll();
    }
    // Can be called several times in one test. The pointer comes from the container and is not the
    // caller's to delete; take a new one after each Load, since every call resets the container.
    const PurchasingSetting* Load(const std::string& json) {
        engine::Resources::UnloadAll();
        engine::Resources::Override("Settings/PurchasingSetting", json);
        K::Reset(KTypeTable().AddSetting<PurchasingSetting>());
        PurchasingLogger::Instance().Reload();
        return K::ResolveSetting<PurchasingSetting>();
    }
};

} // namespace

TEST_F(PurchasingSettingTest, ReadsTheCatalogueWithTrimmedIdsAndDecimalPrices) {
    const auto* setting = Load(R"({"AdjustEventToken": "tok", "GoogleSetting": {"PublicKey": "KEY"},
        "ProductList": [
          {"ProductDefinition": {"id": "  coins_1 ", "ProductType": 0},
           "ProductMetadata": {"LocalizedPrice": 1.99, "IsoCurrencyCode": "EUR"}},
          {"ProductDefinition": {"id": "vip", "ProductType": 2}, "ProductMetadata": {"LocalizedPrice": 4.99}}]})");
    ASSERT_NE(setting, nullptr);
    ASSERT_EQ(setting->ProductList.size(), 2u);
    EXPECT_EQ(setting->ProductList[0].ProductDefinition.Id(), "coins_1");
    EXPECT_EQ(setting->ProductList[0].ToString(), "coins_1");
    // Compared as text, so a price that picked up binary rounding digits on its way from the JSON
    // number 1.99 would fail.
    EXPECT_EQ(setting->ProductList[0].ProductMetadata.LocalizedPriceM.ToString(), "1.99");
    EXPECT_EQ(setting->ProductList[0].ProductMetadata.IsoCurrencyCode, "EUR");
    EXPECT_EQ(setting->ProductList[1].ProductDefinition.ProductType, Setting::ProductType::Subscription);
    // The second product names no currency and falls back to USD; the timeout below is likewise
    // absent from the JSON and takes its default.
    EXPECT_EQ(setting->ProductList[1].ProductMetadata.IsoCurrencyCode, "USD");
    EXPECT_TRUE(setting->IsValid());
    EXPECT_EQ(setting->GoogleSetting->RequestTimeoutSeconds, GoogleSetting::DefaultRequestTimeoutSeconds);
}

TEST_F(PurchasingSettingTest, TheBridgesTimeOutFallsBackToTheDefaultWhenNotPositive) {
    // The seconds are spliced into the JSON as a bare number: 12.5 is kept, while 0 and -3 both
    // become 30.
    for (const auto& [seconds, expected] : {std::pair{"12.5", 12.5}, std::pair{"0", 30.0}, std::pair{"-3", 30.0}}) {
        const auto* setting =
            Load(std::string(R"({"GoogleSetting": {"PublicKey": "KEY", "RequestTimeoutSeconds": )") + seconds + "}}");
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(setting->GoogleSetting->RequestTimeoutSeconds, expected) << seconds;
    }
}

TEST_F(PurchasingSettingTest, ValidityNeedsTokenKeyAndNoBlankId) {
    // The first row is the smallest valid setting: a token and a Google key, with no products at
    // all. Each later row spoils one thing: a blank token, no Google section, a blank key, and a
    // product id that is empty once trimmed.
    const struct {
        const char* json;
        bool valid;
    } cases[] = {
        {R"({"AdjustEventToken": "tok", "GoogleSetting": {"PublicKey": "KEY"}})", true},
        {R"({"AdjustEventToken": "  ", "GoogleSetting": {"PublicKey": "KEY"}})", false},
        {R"({"AdjustEventToken": "tok"})", false},
        {R"({"AdjustEventToken": "tok", "GoogleSetting": {"PublicKey": " "}})", false},
        {R"({"AdjustEventToken": "tok", "GoogleSetting": {"PublicKey": "KEY"},
             "ProductList": [{"ProductDefinition": {"id": "   "}}]})",
         false},
    };
    for (const auto& c : cases) {
        const auto* setting = Load(c.json);
        ASSERT_NE(setting, nullptr) << c.json;
        EXPECT_EQ(setting->IsValid(), c.valid) << c.json;
    }
    Setting::ProductDefinition definition;
    // An absent id stays absent and does not turn into an empty text. Trimming touches the ends
    // only, so " a b " becomes "a b".
    definition.SetId(std::nullopt);
    EXPECT_FALSE(definition.Id().has_value());
    definition.SetId(" a b ");
    EXPECT_EQ(definition.Id(), "a b");
}

TEST_F(PurchasingSettingTest, ServiceLoggersPadTheirTagAndPassBothLevels) {
    // The module level of -1 lets both Google messages through, so Google's own level of 4
    // decides: Debug is dropped and Warn is written.
    Load(R"({"LogLevel": -1, "GoogleSetting": {"LogLevel": 4}, "AppStoreSetting": {"LogLevel": -1}})");
    engine::ConsoleCapture console;
    GoogleLogger google;
    google.Log("hidden", LogLevel::Debug);
    EXPECT_TRUE(console.Lines().empty());
    google.Log("connected", LogLevel::Warn);
    AppStoreLogger appStore;
    appStore.Log("tagged", LogLevel::Info);
    PurchasingLogExtension::LogFix(appStore, "fixed", LogLevel::Info);
    // The three lines expected below come from "connected", "tagged" and "fixed", so this call is
    // expected to write none here.
    PurchasingLogExtension::LogProductIdInvalid(appStore, "nope");
    const auto lines = console.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Service tags are padded to twelve characters, the length of K_PURCHASING, so the texts line
    // up: GOOGLE gets six spaces and AppStore four, before the separator. Info lines also carry a
    // level prefix, which the Warn line does not.
    EXPECT_EQ(lines[0].text, "K_PURCHASING : GOOGLE       : connected");
    EXPECT_EQ(lines[1].text, "[Info]K_PURCHASING : AppStore     : tagged");
    EXPECT_EQ(lines[2].text, "[Info]K_PURCHASING : AppStore     : fixed");

    // The reverse case: Google's -1 would pass the warning, but the module level of 8 drops it. A
    // message needs both levels to let it through.
    Load(R"({"LogLevel": 8, "GoogleSetting": {"LogLevel": -1}})");
    engine::ConsoleCapture quiet;
    GoogleLogger google2;
    google2.Log("warn dropped by the module level", LogLevel::Warn);
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST_F(PurchasingSettingTest, WithoutTheAssetEveryLoggerIsSilent) {
    // The steps of Load without an override or a registered setting. Reload then has no level to
    // read and falls back to None, which drops even errors.
    engine::Resources::UnloadAll();
    K::Reset(KTypeTable());
    PurchasingLogger::Instance().Reload();
    engine::ConsoleCapture console;
    EXPECT_EQ(PurchasingLogger::Instance().LogLevel(), LogLevel::None);
    GoogleLogger google;
    EXPECT_EQ(google.LogLevel(), LogLevel::None);
    PurchasingLogger::Instance().Log("nothing", LogLevel::Error);
    google.Log("nothing", LogLevel::Error);
    EXPECT_FALSE(console.Contains("nothing"));
}

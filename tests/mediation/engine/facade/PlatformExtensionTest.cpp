/*
 * Checks the annotations that PlatformExtension reads for each network and the clients it hands
 * out. The fixture installs a FakeClient factory in FormatServices and counts its calls in made,
 * which lets a test tell a reused client from a new one and a refusal from a creation. Values that
 * cannot have a client end in an exception, whose text the tests compare through MessageOf.
 */
#include "mediation/engine/facade/PlatformExtension.h"

#include "../MediationFixture.h"
#include "mediation/engine/facade/IPlatformClient.h"

#include <optional>
#include <stdexcept>

using namespace OrvanMediation;

namespace {

// Its answers are built from the platform and the arguments, so a result shows which client was
// asked: Admob with Banner gives "Admob.Banner".
class FakeClient final : public IPlatformClient {
public:
    explicit FakeClient(Core::Platform platform) : m_platform(platform) {}
    Core::Platform Platform() const override { return m_platform; }
    // The callback is dropped without a call, so code that waits for an init result gets none from
    // this client.
    void Initialize(const PlatformInfo&, std::function<void(bool)>) override {}
    std::string GetTestUnitId(ADStyle, std::string_view unitId) const override { return "test-" + std::string(unitId); }
    std::string RetrieveAdClientClassName(ADStyle style) const override {
        // The namespace qualifier is needed: inside the class, the member ToString() hides the
        // free functions of the same name.
        return OrvanMediation::ToString(m_platform) + "." + OrvanMediation::ToString(style);
    }
    std::string ToString() const override { return "FakeClient"; }

private:
    Core::Platform m_platform;
};

struct PlatformExtensionTest : MediationTest {
    int made = 0;
    PlatformExtensionTest() {
        FormatServices& services = FormatServices::Get();
        // The factory captures this to count calls, so it must not be called once the fixture is
        // gone.
        services.CreatePlatformClient = [this](Core::Platform platform) {
            ++made;
            return std::make_unique<FakeClient>(platform);
        };
    }
};

// Turns the outcome of a call into text, so that one EXPECT_EQ covers both the throw and its
// message. A call that returns normally gives "no error", which matches none of the expected
// messages; an exception not derived from std::exception passes through.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST_F(PlatformExtensionTest, AnnotationTable) {
    struct Case {
        Core::Platform platform;
        bool required;
        // The first flag is Android and the second iOS: Facebook is {true, false} here and has
        // android set in the table of the next test.
        std::pair<bool, bool> matchKeys;
    };
    const Case cases[] = {
        {Core::Platform::Facebook, false, {true, false}}, {Core::Platform::Admob, false, {false, true}},
        {Core::Platform::Applovin, true, {false, false}}, {Core::Platform::Aps, true, {true, true}},
        {Core::Platform::Adx, true, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        EXPECT_EQ(PlatformExtension::IsRequiredInitSucceed(c.platform), c.required);
        EXPECT_EQ(PlatformExtension::GetMatchKeys(c.platform), c.matchKeys);
        EXPECT_EQ(PlatformExtension::GetStatus(c.platform), PlatformStatus::Running);
    }
    // CoreFramework has a status and match keys but no client annotation, so of these three
    // readers only IsRequiredInitSucceed throws.
    EXPECT_EQ(PlatformExtension::GetStatus(Core::Platform::CoreFramework), PlatformStatus::Running);
    EXPECT_EQ(PlatformExtension::GetMatchKeys(Core::Platform::CoreFramework), std::make_pair(false, false));
    EXPECT_EQ(MessageOf([] { PlatformExtension::IsRequiredInitSucceed(Core::Platform::CoreFramework); }),
              "Don't found PlatformClient Annotation for platform CoreFramework");
}

TEST_F(PlatformExtensionTest, AttributesOfEachKindAsRegistered) {
    struct Case {
        Core::Platform platform;
        std::optional<bool> required; ///< the client annotation's flag; none without one
        bool android;
        bool ios;
    };
    const Case cases[] = {
        {Core::Platform::CoreFramework, std::nullopt, false, false},
        {Core::Platform::Facebook, false, true, false},
        {Core::Platform::Admob, false, false, true},
        {Core::Platform::Applovin, true, false, false},
        {Core::Platform::Aps, true, true, true},
        {Core::Platform::Adx, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        auto keys = PlatformExtension::GetAttributeOfType<MatchKeys>(c.platform);
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->Android, c.android);
        EXPECT_EQ(keys->iOS, c.ios);
        auto client = PlatformExtension::GetAttributeOfType<PlatformClientAttribute>(c.platform);
        EXPECT_EQ(client.has_value(), c.required.has_value());
        // Both sides are checked before either is dereferenced, so a missing annotation is
        // reported by the comparison above instead of reading an empty optional.
        if (client && c.required) {
            EXPECT_EQ(client->RequiredInitSucceed, *c.required);
        }
        auto status = PlatformExtension::GetAttributeOfType<PlatformStatusAttribute>(c.platform);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->Status, PlatformStatus::Running);
    }
    // A value that is no network carries nothing; the readers built on the annotations say so.
    const auto unknown = static_cast<Core::Platform>(12345);
    EXPECT_FALSE(PlatformExtension::GetAttributeOfType<MatchKeys>(unknown));
    EXPECT_FALSE(PlatformExtension::GetAttributeOfType<PlatformClientAttribute>(unknown));
    EXPECT_FALSE(PlatformExtension::GetAttributeOfType<PlatformStatusAttribute>(unknown));
    // GetMatchKeys falls back to two false flags where the annotation is missing, while
    // CreatePlatformClient throws. Its message carries the number for a value without a name.
    EXPECT_EQ(PlatformExtension::GetMatchKeys(unknown), std::make_pair(false, false));
    EXPECT_EQ(MessageOf([&] { PlatformExtension::CreatePlatformClient(unknown); }), "Dot support for platform 12345");
    EXPECT_EQ(MessageOf([] { PlatformExtension::CreatePlatformClient(Core::Platform::CoreFramework); }),
              "Dot support for platform CoreFramework");
    // The refusals come before the factory is reached; a check made afterwards would have counted
    // a client.
    EXPECT_EQ(made, 0);
}

TEST_F(PlatformExtensionTest, OneClientPerNetworkMadeOnFirstUse) {
    IPlatformClient& first = PlatformExtension::GetPlatformClient(Core::Platform::Applovin);
    IPlatformClient& again = PlatformExtension::GetPlatformClient(Core::Platform::Applovin);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(made, 1);
    // Asking for a class name goes through the network's client, so the first question about Admob
    // makes a second one. Applovin's client was made once for two lookups.
    EXPECT_EQ(PlatformExtension::GetAdClientClassName(Core::Platform::Admob, ADStyle::Banner), "Admob.Banner");
    EXPECT_EQ(made, 2);
}

TEST_F(PlatformExtensionTest, NetworksWithoutAClientAreRefused) {
    EXPECT_EQ(MessageOf([] { PlatformExtension::CreatePlatformClient(static_cast<Core::Platform>(12345)); }),
              "Dot support for platform 12345");
    EXPECT_EQ(MessageOf([] { PlatformExtension::CreatePlatformClient(Core::Platform::CoreFramework); }),
              "Dot support for platform CoreFramework");
    EXPECT_EQ(made, 0);
}

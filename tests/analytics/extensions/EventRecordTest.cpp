/*
 * Checks how two stored event records are saved, read back and matched to their declarations,
 * running one set of typed tests on both. RecordRow gives each test what differs between the
 * records: the declaration type, the JSON key of the progress list, the error text and access to
 * the list. The test bodies name neither record, so a difference in behaviour between the two
 * fails under the type concerned.
 */
#include "ExtensionsFixture.h"
#include "analytics/extensions/CoreEventRecord.h"
#include "analytics/extensions/UserValueRecord.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace extensions_test {
namespace {

// A row per stored record the shared record template replaced.
template <typename Record>
struct RecordRow;

template <>
struct RecordRow<Kelvra::CoreEvent::CoreEventRecord> {
    using Declaration = Kelvra::CoreEvent::CoreEventCondition;
    static constexpr const char* infosKey = "CoreEventInfos";
    static constexpr const char* badEntry = "a core-event progress entry is no object";
    static auto& Infos(Kelvra::CoreEvent::CoreEventRecord& record) { return record.CoreEventInfos; }
};

template <>
struct RecordRow<Kelvra::UserValueEvent::UserValueRecord> {
    using Declaration = Kelvra::UserValueEvent::UserValueCondition;
    static constexpr const char* infosKey = "RevenueInfos";
    static constexpr const char* badEntry = "a user-value progress entry is no object";
    static auto& Infos(Kelvra::UserValueEvent::UserValueRecord& record) { return record.RevenueInfos; }
};

template <typename Record>
struct EventRecords : ExtensionsTest {};
using RecordKinds = ::testing::Types<Kelvra::CoreEvent::CoreEventRecord, Kelvra::UserValueEvent::UserValueRecord>;
// Another record type needs an entry in RecordKinds and a RecordRow specialization; the primary
// template is only declared, so a missing row stops the build.
TYPED_TEST_SUITE(EventRecords, RecordKinds);

TYPED_TEST(EventRecords, KeepTheirStartAndEveryInfosKeyNameAndFiringThroughASave) {
    using Row = RecordRow<TypeParam>;
    TypeParam record;
    record.StartDateTime = 1767225600000; // 2026-01-01 00:00 UTC
    Row::Infos(record).resize(2);
    Row::Infos(record)[0].eventKey = "k";
    Row::Infos(record)[0].EventName = "first";
    Row::Infos(record)[0].IsAced = true;
    Row::Infos(record)[1].EventName = "second";

    // ordered_json keeps insertion order, so begin() is the key written first; the default json
    // type would sort the keys and hide the order.
    nlohmann::ordered_json json = record;
    EXPECT_EQ(json.begin().key(), "StartDateTimeString") << json.dump();
    EXPECT_EQ(json["StartDateTimeString"], "01/01/2026 00:00:00");
    EXPECT_EQ(json[Row::infosKey][0].begin().key(), "eventKey");

    TypeParam back;
    json.get_to(back);
    EXPECT_EQ(back.StartDateTime, record.StartDateTime);
    EXPECT_EQ(back.StartDateTimeString, "01/01/2026 00:00:00");
    ASSERT_EQ(Row::Infos(back).size(), 2u);
    EXPECT_EQ(Row::Infos(back)[0].eventKey, "k");
    EXPECT_TRUE(Row::Infos(back)[0].IsAced);
    EXPECT_FALSE(Row::Infos(back)[1].IsAced);
    // Saving the copy again covers the fields that have no check of their own.
    EXPECT_EQ(nlohmann::ordered_json(back), json);
    EXPECT_EQ(Row::Infos(back)[1].EventKey(), "second") << "an empty key is the name";
}

TYPED_TEST(EventRecords, StartNowOnABadStartTimeAndRefuseAnEntryThatIsNoObject) {
    using Row = RecordRow<TypeParam>;
    TypeParam record;
    const std::int64_t now = record.StartDateTime;
    nlohmann::ordered_json::parse(R"({"StartDateTimeString":"not a time"})").get_to(record);
    EXPECT_EQ(record.StartDateTime, now);
    EXPECT_FALSE(record.StartDateTimeString.empty());

    nlohmann::ordered_json bad = {{Row::infosKey, {1}}};
    try {
        // Only a std::runtime_error is caught. The type errors of nlohmann derive from another
        // base and would escape, failing the test.
        bad.get_to(record);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), Row::badEntry);
    }
}

TYPED_TEST(EventRecords, AttachDeclarationsByKeyAndMakeAnInfoPerNewDeclaration) {
    using Row = RecordRow<TypeParam>;
    TypeParam record;
    Row::Infos(record).resize(1);
    Row::Infos(record)[0].EventName = "old"; // stored without a key
    // Init leaves pointers to these elements in the infos, so the vector must neither grow nor go
    // away while the infos are used.
    std::vector<typename Row::Declaration> declarations(3);
    declarations[0].event_name = "old";
    declarations[1].event_name = "new";
    declarations[2].event_name = "new";
    record.Init(declarations);
    const auto& infos = Row::Infos(record);
    ASSERT_EQ(infos.size(), 3u) << "two declarations of one new key make two infos";
    // The stored info has an empty key, so its name "old" stands in for it and the declaration
    // attaches to it instead of adding an info.
    EXPECT_EQ(infos[0].Condition, &declarations[0]);
    EXPECT_EQ(infos[1].Condition, &declarations[1]);
    EXPECT_EQ(infos[2].Condition, &declarations[2]);
    EXPECT_EQ(infos[1].eventKey, "new");
    EXPECT_EQ(infos[1].EventName, "new");
}

} // namespace
} // namespace extensions_test

#include "runtime/backup/BackupUtils.h"

#include "../BackupTestSupport.h"
#include "runtime/backup/ArchiveBackup.h"
#include "runtime/backup/LocalBackupServiceImpl.h"
#include "runtime/backup/SaveMetaDataImpl.h"
#include "runtime/log/LogCache.h"

#include <gtest/gtest.h>

namespace {

using runtime::BackupMeta;
using runtime::BackupUtils;
using runtime::MetaInfo;

TEST(BackupUtils, Description2MetaAcceptsOnlyTheRecord) {
    struct Case {
        std::optional<std::string> text;
        std::optional<BackupMeta> expected;
    };
    // An empty object is accepted and gives a default record, unknown members are ignored and
    // member order does not matter. A wrong type for a known member rejects the whole text, not
    // just that member. The commit id must be a whole number within 32 bits: 2147483648 and
    // -2147483649 each lie one step outside the range and are refused, not wrapped. The last row
    // lacks its closing brace.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"{}", BackupMeta{}},
        {"not json", std::nullopt},
        {"[1]", std::nullopt},
        {"7", std::nullopt},
        {R"({"fileName":"bubble_core_archive.bin","commitId":5})", BackupMeta{"bubble_core_archive.bin", 5}},
        {R"({"commitId":3,"fileName":"a.bin","extra":true})", BackupMeta{"a.bin", 3}},
        {R"({"fileName":null,"commitId":-2})", BackupMeta{std::nullopt, -2}},
        {R"({"fileName":5,"commitId":1})", std::nullopt},
        {R"({"fileName":"a.bin","commitId":"1"})", std::nullopt},
        {R"({"fileName":"a.bin","commitId":1.5})", std::nullopt},
        {R"({"fileName":"a.bin","commitId":2147483648})", std::nullopt},
        {R"({"fileName":"a.bin","commitId":-2147483649})", std::nullopt},
        {R"({"fileName":"a.bin","commitId":1)", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<absent>"));
        EXPECT_EQ(BackupUtils::Description2Meta(c.text), c.expected);
    }
}

TEST(BackupUtils, BackupMeta2TextWritesTheTwoMembersInOrder) {
    // An absent record becomes empty text, whereas a default record, two checks below, still
    // writes both members.
    EXPECT_EQ(BackupUtils::BackupMeta2Text(std::nullopt), "");
    EXPECT_EQ(BackupUtils::BackupMeta2Text(BackupMeta{"bubble_core_archive.bin", 1}),
              R"({"fileName":"bubble_core_archive.bin","commitId":1})");
    EXPECT_EQ(BackupUtils::BackupMeta2Text(BackupMeta{}), R"({"fileName":"","commitId":0})");
    // The text reads back as the record.
    const BackupMeta meta{"x \"quoted\" \u00e9.bin", 2147483647};
    // The quotes, the non-ASCII letter and the largest 32-bit id must all survive writing and
    // parsing unchanged.
    EXPECT_EQ(BackupUtils::Description2Meta(BackupUtils::BackupMeta2Text(meta)), meta);
}

TEST(BackupUtils, MetaInfoTextRoundTripsInDeclarationOrder) {
    // The save time is far beyond 32 bits, so this value also checks that the text keeps the full
    // 64-bit number.
    const MetaInfo meta{"slot", "notes.bin", 638000000000000000, 4};
    const std::string text = BackupUtils::MetaInfo2Text(meta);
    EXPECT_EQ(text, R"({"savedPoint":"slot","archiveName":"notes.bin","saveTime":638000000000000000,"commitId":4})");
    EXPECT_EQ(BackupUtils::Text2MetaInfo(text), meta);
    EXPECT_EQ(BackupUtils::Text2MetaInfo("{}"), MetaInfo{});
    EXPECT_EQ(BackupUtils::Text2MetaInfo(R"({"saveTime":"now"})"), std::nullopt);
    EXPECT_EQ(BackupUtils::Text2MetaInfo("{\"savedPoint\":"), std::nullopt);
}

TEST(BackupUtils, PlainFileNamesOnly) {
    struct Case {
        std::string name;
        bool plain;
    };
    // Dots are refused only when they make up the whole name as "." or "..", so "a..b" passes.
    // Both slash directions are refused on every platform. The name with an embedded zero is built
    // with an explicit length, since a plain literal would stop at "a". The limit lies between 255
    // characters, accepted, and 256, refused.
    const Case cases[] = {
        {"bubble_core_archive.bin", true},
        {"slot", true},
        {"a..b", true},
        {"", false},
        {"   ", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"dir/x", false},
        {"dir\\x", false},
        {"/abs", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak", false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BackupUtils::IsPlainFileName(c.name), c.plain);
    }
}

TEST(SaveMetaDataImpl, BuiltFromEachSource) {
    // Built from a local record, the object passes the stored save time through unchanged as its
    // timestamp.
    const runtime::SaveMetaDataImpl local(MetaInfo{"slot", "notes.bin", 638000000000000000, 4});
    EXPECT_EQ(local.SavedPoint(), "slot");
    EXPECT_EQ(local.CommitId(), 4);
    EXPECT_EQ(local.FileName(), "notes.bin");
    EXPECT_EQ(local.LastModifiedTimestamp(), 638000000000000000);

    // Built from a platform slot, the commit id and file name come from the parsed description.
    // The slot's zero time turns into the tick count of 1970, so the two sources report times on
    // the same scale.
    engine::SavedGameMetadata slot{"slot", R"({"fileName":"a.bin","commitId":9})", 0, 0};
    const runtime::SaveMetaDataImpl described(slot);
    EXPECT_EQ(described.CommitId(), 9);
    EXPECT_EQ(described.FileName(), "a.bin");
    EXPECT_EQ(described.LastModifiedTimestamp(), 621355968000000000); // 1970-01-01 in ticks

    // A description that cannot be read does not make construction fail: the save point name still
    // comes from the slot, the commit id falls back to 0 and the file name is absent.
    for (const char* description : {"", "  ", "garbage"}) {
        SCOPED_TRACE(description);
        slot.description = description;
        const runtime::SaveMetaDataImpl bare(slot);
        EXPECT_EQ(bare.SavedPoint(), "slot");
        EXPECT_EQ(bare.CommitId(), 0);
        EXPECT_EQ(bare.FileName(), std::nullopt);
    }

    // The slot still carries "garbage" from the last pass of the loop, so the id and name can only
    // come from the record handed in.
    const runtime::SaveMetaDataImpl withMeta(slot, BackupMeta{"b.bin", 3});
    EXPECT_EQ(withMeta.CommitId(), 3);
    EXPECT_EQ(withMeta.FileName(), "b.bin");
}

struct ArchiveBackupTest : archive_test::ArchiveTest {};

TEST_F(ArchiveBackupTest, GetServiceMakesANewStorePerCall) {
    backup_test::ExternalStorage storage(data.Path());
    auto cloud = runtime::ArchiveBackup::GetService(runtime::BackupSource::Cloud);
    auto again = runtime::ArchiveBackup::GetService(runtime::BackupSource::Cloud);
    EXPECT_NE(dynamic_cast<runtime::GoogleCloudBackupService*>(cloud.get()), nullptr);
    // Both stores are alive at this point, so different addresses prove two separate objects.
    EXPECT_NE(cloud.get(), again.get());
    auto local = runtime::ArchiveBackup::GetService(runtime::BackupSource::Local);
    EXPECT_NE(dynamic_cast<runtime::LocalBackupServiceImpl*>(local.get()), nullptr);

    try {
        // A value outside the known sources is reached by a cast. It must raise an error that
        // carries the parameter name and the number, not return an empty pointer.
        runtime::ArchiveBackup::GetService(static_cast<runtime::BackupSource>(2));
        ADD_FAILURE() << "no error";
    } catch (const runtime::devtools::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "source");
        EXPECT_EQ(e.ActualValue(), 2);
    }
}

TEST_F(ArchiveBackupTest, LocalStoreNeedsExternalStorage) {
    backup_test::ExternalStorage storage(data.Path());
    // With no storage path reported at all, creating the store fails as not supported. This
    // differs from the case below, where a path is reported but does not exist.
    backup_test::ExternalStorage::Report(std::nullopt);
    try {
        runtime::ArchiveBackup::GetService(runtime::BackupSource::Local);
        ADD_FAILURE() << "no error";
    } catch (const runtime::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "device not amounted sd card!");
    }

    // Nothing creates this directory, so the lookup fails with a file-not-found error whose whole
    // message is the path.
    const std::string missing = (data.Path() / "unmounted").string();
    backup_test::ExternalStorage::Report(missing);
    try {
        runtime::ArchiveBackup::GetService(runtime::BackupSource::Local);
        ADD_FAILURE() << "no error";
    } catch (const runtime::FileNotFoundError& e) {
        EXPECT_EQ(e.what(), missing);
    }
}

} // namespace

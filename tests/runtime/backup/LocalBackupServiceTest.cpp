/*
 * Exercises the backup store that keeps its copies as files in a folder on external storage. A
 * backup writes two files per save point: the archive's bytes under the save point's name, and a
 * JSON record beside it with the suffix .meta. Listing and restoring start from those records, so
 * many tests damage, remove or plant files directly and then check what the service makes of them.
 * Failures are expected as results that hold an error and no data, with the archive's value left
 * as it was.
 */
#include "../BackupTestSupport.h"
#include "runtime/archives/FileUtils.h"
#include "runtime/backup/LocalBackupServiceImpl.h"
#include "runtime/backup/SaveMetaDataImpl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using runtime::Archives;
using runtime::Bytes;
using Notes = runtime::IBinaryArchive<std::string>;

struct LocalBackupServiceTest : archive_test::ArchiveTest {
    void SetUp() override {
        ArchiveTest::SetUp();
        storage = std::make_unique<backup_test::ExternalStorage>(data.Path());
        service = std::make_unique<runtime::LocalBackupServiceImpl>();
    }
    void TearDown() override {
        service.reset();
        storage.reset();
        ArchiveTest::TearDown();
    }

    std::shared_ptr<Notes> Archive(const std::string& name, const std::string& value) {
        auto archive = Archives::GetArchive<Notes>(name);
        archive->SetValue(value);
        EXPECT_TRUE(Await(archive->Save()));
        return archive;
    }
    std::filesystem::path Dir() const { return service->OutputDir(); }
    std::string Text(const std::filesystem::path& file) {
        const Bytes bytes = runtime::FileUtils::ReadBytes(file.string());
        return std::string(bytes.begin(), bytes.end());
    }
    // Writes into the folder without going through the service, which lets a test plant records
    // that the service itself would not produce.
    void WriteText(const std::filesystem::path& file, std::string_view text) {
        runtime::FileUtils::WriteBytes(file.string(), Bytes(text.begin(), text.end()));
    }
    // Returns -1 when the backup yields no data, a value that no expected commit id here matches,
    // so the caller's comparison fails as well.
    int Backup(const std::shared_ptr<Notes>& archive, const std::string& savePoint) {
        auto result = Await(service->BackupArchive(archive, savePoint));
        EXPECT_TRUE(result.Success()) << backup_test::ErrorOf(result);
        return result.Data ? (*result.Data)->CommitId() : -1;
    }

    std::unique_ptr<backup_test::ExternalStorage> storage;
    std::unique_ptr<runtime::LocalBackupServiceImpl> service;
};

TEST_F(LocalBackupServiceTest, FolderIsNamedAfterTheApplication) {
    const std::string id = engine::Application::identifier();
    // The identifier appears twice in the path, above and below "Backup". SetUp merely constructs
    // the service, so the existing directory shows that construction creates it.
    EXPECT_EQ(Dir(), storage->root / id / "Backup" / id);
    EXPECT_TRUE(std::filesystem::is_directory(Dir()));
}

TEST_F(LocalBackupServiceTest, CommitIdsCountUpAndRestartWithoutAMetaFile) {
    auto archive = Archive("notes", "first");
    EXPECT_EQ(Backup(archive, "slot"), 1);
    // The data file is an exact copy of the archive's stored bytes; everything else goes into the
    // meta file.
    EXPECT_EQ(runtime::FileUtils::ReadBytes((Dir() / "slot").string()), Await(archive->ReadAllAsync()));
    auto meta = runtime::BackupUtils::Text2MetaInfo(Text(Dir() / "slot.meta"));
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->savedPoint, "slot");
    EXPECT_EQ(meta->archiveName, "notes.bin");
    EXPECT_EQ(meta->commitId, 1);
    EXPECT_GT(meta->saveTime, 621355968000000000); // after 1970

    EXPECT_EQ(Backup(archive, "slot"), 2);
    // The commit id lives in the meta file alone. With that file gone, counting restarts at 1 even
    // though the data file is still there, and an unreadable meta file further down is treated the
    // same way.
    std::filesystem::remove(Dir() / "slot.meta");
    EXPECT_EQ(Backup(archive, "slot"), 1);
    WriteText(Dir() / "slot.meta", "damaged");
    EXPECT_EQ(Backup(archive, "slot"), 1);
}

TEST_F(LocalBackupServiceTest, ListingKeepsOnlyUsableRecords) {
    auto archive = Archive("notes", "value");
    Backup(archive, "good");
    Backup(archive, "orphan");
    std::filesystem::remove(Dir() / "orphan"); // its data file is gone
    // This record parses and its data file exists, so the blank archive name is the only reason
    // left for dropping it.
    WriteText(Dir() / "blank.meta", R"({"savedPoint":"blank","archiveName":" ","saveTime":0,"commitId":3})");
    WriteText(Dir() / "blank", "x");
    // Cut off in the middle of the JSON. Such a record is skipped and must not make the whole
    // listing fail.
    WriteText(Dir() / "broken.meta", "{\"savedPoint\":");
    // Planted by another application: a save point that walks out of the folder.
    WriteText(Dir() / "planted.meta",
              R"({"savedPoint":"../../notes","archiveName":"notes.bin","saveTime":0,"commitId":3})");

    auto listed = Await(service->GetBackupSavePoints());
    ASSERT_TRUE(listed.Success()) << backup_test::ErrorOf(listed);
    // Five meta files are in the folder at this point and one of them, "good", meets all the
    // conditions.
    ASSERT_EQ(listed.Data->size(), 1u);
    EXPECT_EQ(listed.Data->at(0)->SavedPoint(), "good");
    EXPECT_EQ(listed.Data->at(0)->CommitId(), 1);
}

TEST_F(LocalBackupServiceTest, RestoreWritesTheBackedUpValueThroughTheNamedArchive) {
    auto archive = Archive("notes", "backed up");
    Backup(archive, "slot");
    archive->SetValue(std::string("changed since"));
    Await(archive->Save());

    // No archive name is given, so the service has to find "notes" from the "notes.bin" in the
    // record.
    auto restored = Await(service->RestoreArchiveBackup<Notes>("slot"));
    ASSERT_TRUE(restored.Success()) << backup_test::ErrorOf(restored);
    EXPECT_EQ((*restored.Data)->CommitId(), 1);
    EXPECT_EQ(archive->Value(), "backed up");
    // Saved too: a fresh load sees it.
    Archives::ReleaseArchive<Notes>("notes");
    EXPECT_EQ(Archives::GetArchive<Notes>("notes")->Value(), "backed up");
}

TEST_F(LocalBackupServiceTest, FailedRestoresWriteNothing) {
    auto archive = Archive("notes", "kept");
    Backup(archive, "slot");
    Archive("other", "other value");
    // Filler of the same length as a real backup, so the refusal must come from the content and
    // not from the size.
    WriteText(Dir() / "other-slot", std::string(runtime::FileUtils::ReadBytes((Dir() / "slot").string()).size(), 'x'));
    WriteText(Dir() / "other-slot.meta",
              R"({"savedPoint":"other-slot","archiveName":"notes.bin","saveTime":0,"commitId":1})");
    WriteText(Dir() / "elsewhere", "x");
    WriteText(Dir() / "elsewhere.meta",
              R"({"savedPoint":"elsewhere","archiveName":"../notes.bin","saveTime":0,"commitId":1})");
    // A regular backup whose record names other.bin. Restoring it as "notes" below must be
    // refused, although nothing in it is damaged.
    Backup(Archives::GetArchive<Notes>("other"), "wrong-archive");
    // Copies the data file alone, which leaves a save point without a record.
    std::filesystem::copy_file(Dir() / "slot", Dir() / "no-meta");

    struct Case {
        std::string savePoint;
        std::string error;
    };
    // Here an empty error text is itself the expected message, while "any" skips the comparison
    // because the decoder's wording is not fixed by this test.
    const Case cases[] = {
        {"no-meta", ""}, // FindBackupMeta: file not found, no message
        {"missing", "Back up file not found:" + (Dir() / "missing").string()},
        {"other-slot", "any"}, // bytes that do not decode
        {"elsewhere", "origin saved file name is not a plain file name."},
        {"wrong-archive", "origin saved file name [other.bin] is not the archive notes."},
        {"../slot", "Save point name is not a plain file name:../slot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savePoint);
        auto result = Await(service->RestoreArchiveBackup<Notes>(c.savePoint, "notes"));
        EXPECT_FALSE(result.Success());
        EXPECT_FALSE(result.Data.has_value());
        if (c.error != "any") {
            EXPECT_EQ(backup_test::ErrorOf(result), c.error);
        }
        // Each refused restore must leave the live archive untouched.
        EXPECT_EQ(archive->Value(), "kept");
    }

    // The message for a missing record is empty, so the type of the stored exception is what tells
    // the caller the reason.
    auto noMeta = Await(service->RestoreArchiveBackup<Notes>("no-meta"));
    EXPECT_THROW(std::rethrow_exception(noMeta.Exception), runtime::FileNotFoundError);

    // With the whole folder gone, the error names the save point. That differs from the "missing"
    // case above, where the folder exists and the message gives the full path of the absent file.
    std::filesystem::remove_all(Dir());
    auto noFolder = Await(service->RestoreArchiveBackup<Notes>("slot"));
    EXPECT_EQ(backup_test::ErrorOf(noFolder), "Save point not found:slot");
}

TEST_F(LocalBackupServiceTest, BackupFailuresAreResults) {
    auto empty = Archives::GetArchive<Notes>("empty");
    // Takes away the folder that the service created in SetUp, so the backup has nowhere to write.
    // The file error must arrive inside the result and not as an exception from Await.
    std::filesystem::remove_all(storage->root);
    auto result = Await(service->BackupArchive(Archive("notes", "v"), "slot"));
    EXPECT_FALSE(result.Success());
    EXPECT_THROW(std::rethrow_exception(result.Exception), runtime::FileError);

    auto unsafe = Await(service->BackupArchive(empty, "../escape"));
    EXPECT_EQ(backup_test::ErrorOf(unsafe), "Save point name is not a plain file name:../escape");
    EXPECT_FALSE(std::filesystem::exists(Dir().parent_path() / "escape"));
}

} // namespace

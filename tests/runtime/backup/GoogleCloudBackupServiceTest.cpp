/*
 * Runs the cloud backup service against a scripted games platform and checks that its problems
 * come back as failed results, not as exceptions from the awaited call. An archive is saved first,
 * its bytes go into a slot together with a JSON description, and a restore uses that description
 * to find the archive to write. The tests steer the platform's sign-in state, its next failure and
 * the way answers are delivered, then compare results, slot contents and archive values.
 */
#include "runtime/backup/GoogleCloudBackupService.h"

#include "../BackupTestSupport.h"
#include "runtime/backup/SaveMetaDataImpl.h"

#include <gtest/gtest.h>

namespace {

using engine::GamesServices;
using engine::SavedGameStatus;
using runtime::Archives;
using runtime::Bytes;
using Notes = runtime::IBinaryArchive<std::string>;

struct GoogleCloudBackupServiceTest : backup_test::CloudTest {
    runtime::GoogleCloudBackupService service;

    // Saving is part of the setup because a backup reads the archive's stored bytes: an archive
    // that was never saved has none and is refused, as a later test shows.
    std::shared_ptr<Notes> Archive(const std::string& name, const std::string& value) {
        auto archive = Archives::GetArchive<Notes>(name);
        archive->SetValue(value);
        EXPECT_TRUE(Await(archive->Save()));
        return archive;
    }
    // The slot name is fixed, so repeated calls within one test overwrite the same slot and raise
    // its commit id.
    runtime::BackupRequestResult<runtime::SavedMetaData> Backup(const std::shared_ptr<Notes>& archive) {
        return Await(service.BackupArchive(archive, "slot"));
    }
};

TEST_F(GoogleCloudBackupServiceTest, FirstBackupDescribesTheArchiveWithCommitOne) {
    auto archive = Archive("notes", "progress");
    auto first = Backup(archive);
    ASSERT_TRUE(first.Success()) << backup_test::ErrorOf(first);
    EXPECT_EQ((*first.Data)->SavedPoint(), "slot");
    EXPECT_EQ((*first.Data)->CommitId(), 1);
    auto slot = platform.Slot("slot");
    ASSERT_TRUE(slot);
    // The description records the file name, with its extension, and not the bare archive name
    // "notes".
    EXPECT_EQ(slot->description, R"({"fileName":"notes.bin","commitId":1})");
    EXPECT_EQ(slot->data, Await(archive->ReadAllAsync()));

    // The second backup of the same slot counts on from 1 to 2, and the stored description must
    // agree with the returned id.
    EXPECT_EQ((*Backup(archive).Data)->CommitId(), 2);
    EXPECT_EQ(platform.Slot("slot")->description, R"({"fileName":"notes.bin","commitId":2})");
}

TEST_F(GoogleCloudBackupServiceTest, ListingParsesDescriptionsWhereItCan) {
    // One slot with a usable description, one with foreign text and one left blank. Unlike the
    // local store, which drops unusable records, the cloud listing keeps all three and gives the
    // unreadable ones commit id 0.
    platform.PutSlot("described", {R"({"fileName":"notes.bin","commitId":7})", {1}, 1000});
    platform.PutSlot("foreign", {"written by something else", {1}, 1000});
    platform.PutSlot("blank", {"", {}, 0});
    auto listed = Await(service.GetBackupSavePoints());
    ASSERT_TRUE(listed.Success()) << backup_test::ErrorOf(listed);
    ASSERT_EQ(listed.Data->size(), 3u);
    // Collected in a map, so the test does not depend on the order in which the slots are listed.
    std::map<std::string, int> ids;
    for (const auto& meta : *listed.Data) {
        ids[meta->SavedPoint()] = meta->CommitId();
    }
    EXPECT_EQ(ids, (std::map<std::string, int>{{"blank", 0}, {"described", 7}, {"foreign", 0}}));
}

TEST_F(GoogleCloudBackupServiceTest, RestoreReplacesTheValueOfTheRecordedArchive) {
    auto archive = Archive("notes", "in the cloud");
    Backup(archive);
    archive->SetValue(std::string("newer on device"));
    Await(archive->Save());
    // The archive name is optional. When given, it must match the file recorded in the slot; when
    // left out, as in later tests, the recorded name alone decides.
    auto restored = Await(service.RestoreArchiveBackup<Notes>("slot", "notes"));
    ASSERT_TRUE(restored.Success()) << backup_test::ErrorOf(restored);
    EXPECT_EQ((*restored.Data)->CommitId(), 1);
    // Read through the pointer obtained before the restore, so this also shows that the restore
    // updates the live archive object and not a second copy.
    EXPECT_EQ(archive->Value(), "in the cloud");
}

TEST_F(GoogleCloudBackupServiceTest, RestoreRefusesSlotsItCannotTrust) {
    auto archive = Archive("notes", "kept");
    // Valid bytes for the first four cases, so that the description alone can be the reason for
    // the refusal. The last two turn this round: a valid description with bytes that do not
    // decode, or none at all.
    const Bytes good = Await(archive->ReadAllAsync());
    struct Case {
        const char* what;
        GamesServices::StoredSlot slot;
        std::string error;
    };
    const Case cases[] = {
        {"no meta", {"not json", good, 0}, "Open save point[slot]failed:backupMeta is null."},
        {"blank name", {R"({"fileName":" ","commitId":1})", good, 0}, "origin saved file name is null or empty."},
        {"path in name",
         {R"({"fileName":"../../notes.bin","commitId":1})", good, 0},
         "origin saved file name is not a plain file name."},
        {"other archive",
         {R"({"fileName":"settings.bin","commitId":1})", good, 0},
         "origin saved file name [settings.bin] is not the archive notes."},
        {"undecodable", {R"({"fileName":"notes.bin","commitId":1})", {0, 1, 2, 3, 4}, 0}, ""},
        {"empty", {R"({"fileName":"notes.bin","commitId":1})", {}, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform.PutSlot("slot", c.slot);
        auto result = Await(service.RestoreArchiveBackup<Notes>("slot", "notes"));
        EXPECT_FALSE(result.Success());
        // An empty expected text means that the message is not compared, only that the restore
        // fails.
        if (!c.error.empty()) {
            EXPECT_EQ(backup_test::ErrorOf(result), c.error);
        }
        // Checked after every case, since a refused restore must leave the current value alone.
        EXPECT_EQ(archive->Value(), "kept");
    }
}

TEST_F(GoogleCloudBackupServiceTest, PlatformFailuresBecomeResults) {
    auto archive = Archive("notes", "v");
    // Fills the slot with commit 1, which gives the restore cases something to open and fixes the
    // id from which the last backup of this test counts on.
    Backup(archive);
    struct Case {
        GamesServices::Request request;
        SavedGameStatus status;
        int operation; ///< 0 backup, 1 list, 2 restore
        std::string error;
    };
    const Case cases[] = {
        {GamesServices::Request::Open, SavedGameStatus::NetworkError, 0,
         "Open save point[slot]failed:Status=NetworkError"},
        {GamesServices::Request::Commit, SavedGameStatus::TimedOut, 0,
         "Commit save point [slot] failed:Status=TimedOut"},
        {GamesServices::Request::List, SavedGameStatus::NotAuthorized, 1, "拉取备份节点列表失败：Status=NotAuthorized"},
        {GamesServices::Request::Open, SavedGameStatus::TimedOut, 2, "Open save point[slot]failed:Status=TimedOut"},
        {GamesServices::Request::Read, SavedGameStatus::InternalError, 2,
         "读取备份节点[slot]失败：Status=InternalError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The failure hits one request of the given kind. The commit case relies on this, because
        // its open must succeed before the commit can fail.
        platform.FailNext(c.request, c.status);
        // The three operations return results with different data types. They are converted to the
        // plain form because only the error is compared here.
        runtime::BackupRequestResult<> result;
        if (c.operation == 0) {
            result = Backup(archive);
        } else if (c.operation == 1) {
            result = Await(service.GetBackupSavePoints());
        } else {
            result = Await(service.RestoreArchiveBackup<Notes>("slot"));
        }
        EXPECT_EQ(backup_test::ErrorOf(result), c.error);
    }
    // A failed commit is not remembered: the next backup counts on from what the slot holds.
    EXPECT_EQ((*Backup(archive).Data)->CommitId(), 2);

    // With no saved-games client, the backup ends in an error result before it touches a slot.
    platform.SetSavedGamesAvailable(false);
    EXPECT_FALSE(service.Available());
    EXPECT_EQ(backup_test::ErrorOf(Backup(archive)), "SavedGame client is null.");
    // Never saved, so there are no bytes to back up. Availability is restored first, otherwise the
    // missing client would be reported instead.
    auto empty = Archives::GetArchive<Notes>("empty");
    platform.SetSavedGamesAvailable(true);
    EXPECT_EQ(backup_test::ErrorOf(Await(service.BackupArchive(empty, "slot"))),
              "archive.ReadAllAsync()'s bytes is null.");
}

TEST_F(GoogleCloudBackupServiceTest, CancelledSignInsFailEveryOperationAndExhaustAvailability) {
    auto archive = Archive("notes", "v");
    platform.SetSignedIn(false);
    platform.SetSignInAnswer(engine::SignInStatus::Canceled);
    // Being signed out does not make the store unavailable as long as sign-in attempts are left.
    EXPECT_TRUE(service.Available());
    const std::string error = "GamesServices authenticate failed.";
    EXPECT_EQ(backup_test::ErrorOf(Backup(archive)), error);
    EXPECT_EQ(backup_test::ErrorOf(Await(service.GetBackupSavePoints())), error);
    // Two sign-ins have been cancelled by now, one per operation. The third, made by the restore
    // below, is the one that turns availability off.
    EXPECT_TRUE(service.Available());
    auto restore = Await(service.RestoreArchiveBackup<Notes>("slot"));
    EXPECT_THROW(std::rethrow_exception(restore.Exception), runtime::AuthenticationError);
    EXPECT_EQ(runtime::GoogleCloudBackupService::TryLoginCount(), 3);
    EXPECT_FALSE(service.Available());

    // Still tried on every call; a success makes the store usable again.
    platform.SetSignInAnswer(engine::SignInStatus::Success);
    auto listed = Await(service.GetBackupSavePoints());
    EXPECT_TRUE(listed.Success()) << backup_test::ErrorOf(listed);
    // Three cancelled attempts plus the successful one make 4 platform calls. The service's own
    // count stays at 3, since a success neither raises nor resets it, yet the store is available
    // again.
    EXPECT_EQ(platform.Calls(GamesServices::Request::SignIn), 4);
    EXPECT_EQ(runtime::GoogleCloudBackupService::TryLoginCount(), 3);
    EXPECT_TRUE(service.Available());
}

TEST_F(GoogleCloudBackupServiceTest, AnswersFromAnotherThreadResumeOnTheMainThread) {
    auto archive = Archive("notes", "cloud copy");
    platform.SetDelivery(GamesServices::Delivery::Worker);
    // Signed out on purpose, so that the sign-in answer arrives from the worker thread as well as
    // the slot answers.
    platform.SetSignedIn(false);
    EXPECT_TRUE(Backup(archive).Success());
    archive->SetValue(std::string("device"));
    Await(archive->Save());
    // The restore opens the archive through the registry, which refuses any thread but the main one.
    auto restored = Await(service.RestoreArchiveBackup<Notes>("slot"));
    EXPECT_TRUE(restored.Success()) << backup_test::ErrorOf(restored);
    EXPECT_EQ(archive->Value(), "cloud copy");
}

TEST_F(GoogleCloudBackupServiceTest, HeldAnswersKeepTheOperationWaiting) {
    auto archive = Archive("notes", "v");
    platform.SetDelivery(GamesServices::Delivery::Hold);
    auto backup = service.BackupArchive(archive, "slot");
    // Lets work that is already queued run, so a backup that is still unfinished can only be
    // waiting for the held answer.
    Settle();
    EXPECT_FALSE(backup.IsDone());
    EXPECT_EQ(platform.HeldCount(), 1u); // the open
    // Switched before the release, because the backup goes on to send further requests. If they
    // were held too, the wait below would not end.
    platform.SetDelivery(GamesServices::Delivery::Post);
    platform.ReleaseHeld();
    EXPECT_TRUE(Await(backup).Success());
}

} // namespace

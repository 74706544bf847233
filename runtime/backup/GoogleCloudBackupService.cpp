/*
 * Stores archives in the cloud slots of the games platform, lists the slots and restores from
 * them. Each operation signs in if needed and gets the client; backup and restore then open the
 * slot, whose metadata the later read or commit needs. Platform callbacks are wrapped as awaitable
 * operations. The helpers report failure by throwing, and the public operations catch everything
 * and hand it back inside the result.
 */
#include "runtime/backup/GoogleCloudBackupService.h"

#include "engine/core/ResetRegistry.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/backup/SaveMetaDataImpl.h"

#include <filesystem>
#include <limits>

namespace runtime {

namespace {

const engine::ResetOnce resetLogins{"runtime::GoogleCloudBackupService",
                                    [] { GoogleCloudBackupService::ResetForTests(); }};

using engine::SavedGameMetadata;
using engine::SavedGameStatus;

template <class T>
using Answer = std::pair<SavedGameStatus, T>;

std::string Status(SavedGameStatus status) { return std::string(engine::StatusName(status)); }

// Each platform request as an operation: the answer may come on any thread, the awaiting code resumes
// on the context that made the operation (the main thread).

engine::Task<Answer<std::vector<SavedGameMetadata>>> ListSlots(engine::SavedGameClient& client) {
    // Shared between this frame and the callback, so the operation lives until both have let go of
    // it. The other request wrappers follow the same pattern.
    auto operation = std::make_shared<CallbackOperation<Answer<std::vector<SavedGameMetadata>>>>();
    client.ListSlots(engine::DataSource::CacheOrNetwork,
                     [operation](SavedGameStatus status, std::vector<SavedGameMetadata> slots) {
                         operation->NotifyCompleted({status, std::move(slots)});
                     });
    auto answer = co_await *operation;
    co_return answer;
}

engine::Task<Answer<SavedGameMetadata>> OpenSlot(engine::SavedGameClient& client, std::string name) {
    auto operation = std::make_shared<CallbackOperation<Answer<SavedGameMetadata>>>();
    client.OpenSlot(std::move(name), engine::DataSource::CacheOrNetwork, engine::ConflictPolicy::MostRecentlySaved,
                    [operation](SavedGameStatus status, SavedGameMetadata slot) {
                        operation->NotifyCompleted({status, std::move(slot)});
                    });
    auto answer = co_await *operation;
    co_return answer;
}

engine::Task<Answer<Bytes>> ReadSlot(engine::SavedGameClient& client, SavedGameMetadata opened) {
    auto operation = std::make_shared<CallbackOperation<Answer<Bytes>>>();
    client.ReadSlot(std::move(opened), [operation](SavedGameStatus status, Bytes data) {
        operation->NotifyCompleted({status, std::move(data)});
    });
    auto answer = co_await *operation;
    co_return answer;
}

engine::Task<Answer<SavedGameMetadata>> CommitSlot(engine::SavedGameClient& client, SavedGameMetadata opened,
                                                   engine::SavedGameUpdate update, Bytes data) {
    auto operation = std::make_shared<CallbackOperation<Answer<SavedGameMetadata>>>();
    client.CommitSlot(std::move(opened), std::move(update), std::move(data),
                      [operation](SavedGameStatus status, SavedGameMetadata slot) {
                          operation->NotifyCompleted({status, std::move(slot)});
                      });
    auto answer = co_await *operation;
    co_return answer;
}

} // namespace

// Once signed in, the answer depends on the saved-game client alone. Before that, true only means
// that fewer than three logins have been tried, not that the next one will succeed.
bool GoogleCloudBackupService::Available() {
    if (m_platform.IsAuthenticated()) {
        return m_platform.SavedGame() != nullptr;
    }
    return _tryLoginCount < 3;
}

engine::Task<engine::SignInStatus> GoogleCloudBackupService::LoginForAuthenticate() {
    if (m_platform.IsAuthenticated()) {
        co_return engine::SignInStatus::Success;
    }
    // The count stops at 3, the value at which Available gives up. It does not block this method:
    // a further call still asks the platform, and the count stays at 3.
    if (_tryLoginCount <= 2) {
        ++_tryLoginCount;
    }
    auto operation = std::make_shared<CallbackOperation<engine::SignInStatus>>();
    m_platform.Authenticate([operation](engine::SignInStatus status) { operation->NotifyCompleted(status); });
    engine::SignInStatus status = co_await *operation;
    co_return status;
}

engine::Task<engine::SavedGameClient*> GoogleCloudBackupService::SignedInClient() {
    const engine::SignInStatus status = co_await LoginForAuthenticate();
    if (status != engine::SignInStatus::Success) {
        throw AuthenticationError(std::string(engine::GamesServices::PlatformName) + " authenticate failed.");
    }
    // Being signed in does not guarantee a client, so it is checked here and callers can use the
    // pointer without a test of their own.
    engine::SavedGameClient* client = m_platform.SavedGame();
    if (client == nullptr) {
        throw NullReferenceError("SavedGame client is null.");
    }
    co_return client;
}

// Takes the name by value because the error text needs it after the awaits, when a caller's string
// could be gone.
engine::Task<GoogleCloudBackupService::Opened> GoogleCloudBackupService::OpenBackUp(std::string savePoint) {
    engine::SavedGameClient* client = co_await SignedInClient();
    auto opened = co_await OpenSlot(*client, savePoint);
    if (opened.first != SavedGameStatus::Success) {
        throw BackupError("Open save point[" + savePoint + "]failed:Status=" + Status(opened.first));
    }
    co_return Opened{client, std::move(opened.second)};
}

engine::Task<BackupRequestResult<SavedMetaData>>
GoogleCloudBackupService::BackupArchive(std::shared_ptr<IArchive> archive, std::string savePoint) {
    BackupRequestResult<SavedMetaData> result;
    try {
        Opened opened = co_await OpenBackUp(savePoint);
        // A slot without a readable description starts from the default record, so its first
        // commit id is 1.
        BackupMeta meta = BackupUtils::Description2Meta(opened.slot.description).value_or(BackupMeta{});
        // Only the last path component is stored: saves/a.dat becomes a.dat.
        meta.fileName = std::filesystem::path(archive->ArchiveName()).filename().string();
        if (meta.commitId < 0) {
            meta.commitId = 0; // not an id this store writes: counts as unreadable
        }
        // Adding 1 to the largest 32-bit value would overflow, which is undefined for signed
        // integers. The test comes before the archive is read, so nothing is written.
        if (meta.commitId == std::numeric_limits<std::int32_t>::max()) {
            throw BackupError("The commit id of save point [" + savePoint + "] cannot grow any more.");
        }
        // A slot that held 4 is committed as 5; one that held -7 was set to 0 above and is
        // committed as 1.
        meta.commitId += 1;
        engine::SavedGameUpdate update{BackupUtils::BackupMeta2Text(meta)};
        Bytes bytes = co_await archive->ReadAllAsync();
        // An empty archive counts as a failure, so it cannot replace the slot's present content
        // with nothing.
        if (bytes.empty()) {
            throw NullReferenceError("archive.ReadAllAsync()'s bytes is null.");
        }
        // The slot is copied into the call, not moved, because the result below is built from it.
        auto committed = co_await CommitSlot(*opened.client, opened.slot, std::move(update), std::move(bytes));
        if (committed.first != SavedGameStatus::Success) {
            throw BackupError("Commit save point [" + savePoint + "] failed:Status=" + Status(committed.first));
        }
        // Set only after a successful commit, so a result that carries an error has no Data. The
        // record passed along holds the raised commit id.
        result.Data = std::make_shared<SaveMetaDataImpl>(opened.slot, meta);
    } catch (...) {
        result.Exception = std::current_exception();
    }
    co_return result;
}

engine::Task<BackupRequestResult<SavedMetaDataList>> GoogleCloudBackupService::GetBackupSavePoints() {
    BackupRequestResult<SavedMetaDataList> result;
    try {
        engine::SavedGameClient* client = co_await SignedInClient();
        auto listed = co_await ListSlots(*client);
        if (listed.first != SavedGameStatus::Success) {
            throw BackupError("拉取备份节点列表失败：Status=" + Status(listed.first));
        }
        // With no slots the result holds an empty list, not absent Data, so a caller can tell that
        // from a failed request.
        SavedMetaDataList list;
        for (const auto& slot : listed.second) {
            list.push_back(std::make_shared<SaveMetaDataImpl>(slot));
        }
        result.Data = std::move(list);
    } catch (...) {
        result.Exception = std::current_exception();
    }
    co_return result;
}

engine::Task<BackupRequestResult<SavedMetaData>>
GoogleCloudBackupService::RestoreArchiveBackup(std::string savePoint, ArchiveResolver resolver) {
    BackupRequestResult<SavedMetaData> result;
    try {
        Opened opened = co_await OpenBackUp(savePoint);
        auto meta = BackupUtils::Description2Meta(opened.slot.description);
        // Backup can start afresh without a record, but restore cannot: the record's file name is
        // the only thing here that tells which archive the bytes belong to.
        if (!meta) {
            throw BackupError("Open save point[" + savePoint + "]failed:backupMeta is null.");
        }
        // Covers an absent name as well as an empty one, and guards the dereferences below.
        if (BackupUtils::IsBlank(meta->fileName)) {
            throw ArgumentError("origin saved file name is null or empty.");
        }
        // The name comes from the store, not from the caller, so it is checked before the archive
        // is looked up and before the content is downloaded. A throw from here ends the restore
        // with the archive untouched.
        resolver.Check(*meta->fileName);
        std::shared_ptr<IArchive> archive = resolver.Get(*meta->fileName);
        auto read = co_await ReadSlot(*opened.client, opened.slot);
        if (read.first != SavedGameStatus::Success) {
            throw BackupError("读取备份节点[" + savePoint + "]失败：Status=" + Status(read.first));
        }
        // Bytes the archive cannot decode fail here and leave its value as it was.
        co_await BackupUtils::Backup(archive, std::move(read.second));
        // Reports the record as it was read, with its commit id unchanged, since a restore writes
        // nothing to the slot.
        result.Data = std::make_shared<SaveMetaDataImpl>(opened.slot, *meta);
    } catch (...) {
        result.Exception = std::current_exception();
    }
    co_return result;
}

} // namespace runtime

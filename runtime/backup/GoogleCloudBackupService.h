#pragma once

#include "engine/platform/GamesServices.h"
#include "runtime/backup/IBackupService.h"

#include <utility>

namespace runtime {

/// The Cloud store: each save point is a saved-game slot of the games-services platform, named after
/// the save point, holding the archive's bytes, with the BackupMeta JSON ({fileName, commitId}) as
/// its description. Every operation signs in first (the sign-in is attempted on every call).
///
/// Platform answers may come on any thread; each is handed to an operation that resumes the awaiting
/// code on the main thread, where the registry is used. The service holds no state of its own and must
/// outlive the operations it started. Backups are not serialised here: the platform keeps the most
/// recently saved version.
class GoogleCloudBackupService final : public IBackupService {
public:
    explicit GoogleCloudBackupService(engine::GamesServices& platform = engine::GamesServices::Instance())
        : m_platform(platform) {}

    /// Signed in: whether saved games are available. Not signed in: whether fewer than three sign-ins
    /// were attempted in this process.
    bool Available() override;
    bool Authenticated() override { return m_platform.IsAuthenticated(); }
    engine::Task<BackupRequestResult<SavedMetaData>> BackupArchive(std::shared_ptr<IArchive> archive,
                                                                   std::string savePoint) override;
    engine::Task<BackupRequestResult<SavedMetaDataList>> GetBackupSavePoints() override;
    using IBackupService::RestoreArchiveBackup;
    engine::Task<BackupRequestResult<SavedMetaData>> RestoreArchiveBackup(std::string savePoint,
                                                                          ArchiveResolver resolver) override;

    /// Success at once when signed in; otherwise counts the attempt (up to 3) and signs in.
    engine::Task<engine::SignInStatus> LoginForAuthenticate();

    /// Sign-ins attempted while nobody was signed in, counted up to 3, for the life of the process.
    static int TryLoginCount() noexcept { return _tryLoginCount; }
    static void ResetForTests() noexcept { _tryLoginCount = 0; }

private:
    struct Opened {
        engine::SavedGameClient* client;
        engine::SavedGameMetadata slot;
    };

    /// The first half of a backup and a restore: sign in, find the client, open the slot. Throws the
    /// store's errors.
    engine::Task<Opened> OpenBackUp(std::string savePoint);
    /// The client, after a successful sign-in; throws the store's errors.
    engine::Task<engine::SavedGameClient*> SignedInClient();

    static inline int _tryLoginCount = 0; ///< main thread only
    engine::GamesServices& m_platform;
};

} // namespace runtime

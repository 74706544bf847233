#pragma once

#include "ArchiveTestSupport.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/GamesServices.h"
#include "runtime/backup/BackupRequestResult.h"
#include "runtime/backup/GoogleCloudBackupService.h"

#include <filesystem>
#include <string>

namespace backup_test {

/// The error's message held by a result, or "<success>".
inline std::string ErrorOf(const runtime::BackupRequestResult<>& result) {
    return result.ExceptionMessage().value_or("<success>");
}

/// The archive test set-up plus a fresh games-services platform and sign-in counter.
struct CloudTest : archive_test::ArchiveTest {
    engine::GamesServices& platform = engine::GamesServices::Instance();

    void SetUp() override {
        ArchiveTest::SetUp();
        platform.SetSignedIn(true);
    }
    void TearDown() override {
        platform.ReleaseHeld();
        ArchiveTest::TearDown();
    }
};

/// A device external storage in a temporary folder, reported by the Android stand-in.
struct ExternalStorage {
    std::filesystem::path root;

    explicit ExternalStorage(const std::filesystem::path& dataDir) : root(dataDir / "sdcard") {
        std::filesystem::create_directories(root);
        Report(root.string());
    }
    ~ExternalStorage() { engine::JavaRuntime::UnregisterClass("android.os.Environment"); }

    /// What "getExternalStorageDirectory" answers; nothing stands for a device without one.
    static void Report(std::optional<std::string> path) {
        auto file = engine::JavaObjectStandIn::Make("java.io.File");
        file->Method("getAbsolutePath",
                     [p = path.value_or("")](const engine::JavaArgs&) { return engine::JavaValue(p); });
        engine::JavaRuntime::RegisterClass("android.os.Environment")
            ->StaticMethod("getExternalStorageDirectory", [file, path](const engine::JavaArgs&) {
                return path ? engine::JavaValue(file) : engine::JavaValue();
            });
    }
};

} // namespace backup_test

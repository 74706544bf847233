/*
 * Asks Android's Environment class for the external storage directory through the Java bridge and
 * returns its path.
 */
#include "runtime/backup/Externals.h"

#include "engine/platform/AndroidBridge.h"
#include "runtime/archives/ArchiveErrors.h"

namespace runtime {

std::string Externals::GetExternalDirectoryPath() {
    engine::AndroidJavaClass environment("android.os.Environment");
    auto directory = environment.CallStatic<engine::AndroidJavaObject>("getExternalStorageDirectory");
    // The path comes from a call on the directory object itself, so a null one is caught first.
    if (directory.IsNull()) {
        throw NotSupportedError("device not amounted sd card!");
    }
    return directory.Call<std::string>("getAbsolutePath");
}

} // namespace runtime

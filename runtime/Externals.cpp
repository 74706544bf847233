/*
 * Asks Android's Environment class over the Java bridge for the external storage directory; a null
 * directory throws before its absolute path would be requested from it.
 */
#include "runtime/Externals.h"

#include "engine/AndroidBridge.h"
#include "runtime/ArchiveErrors.h"

namespace runtime {

std::string Externals::GetExternalDirectoryPath() {
    engine::AndroidJavaClass environment("android.os.Environment");
    auto directory = environment.CallStatic<engine::AndroidJavaObject>("getExternalStorageDirectory");
    if (directory.IsNull()) {
        throw NotSupportedError("device not amounted sd card!");
    }
    return directory.Call<std::string>("getAbsolutePath");
}

} // namespace runtime

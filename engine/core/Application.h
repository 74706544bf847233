#pragma once

#include "engine/platform/SystemLanguage.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

/// Facts about the running application and the folders it uses. Safe to read from any thread;
/// the setters are for start-up and tests.
class Application {
public:
    /// The folder whose content survives restarts. Set by SetPersistentDataPath (the --data-dir option),
    /// else the environment variable BUBBLE_DATA_DIR, else $XDG_DATA_HOME/bubble, else
    /// $HOME/.local/share/bubble; the first of those variables that is set decides, and only when it
    /// is an absolute path. Not created here: whoever writes into it creates it.
    static std::filesystem::path persistentDataPath();
    /// Whether the setting or the environment names the folder; when not, persistentDataPath() is a
    /// last resort in the current directory that a game should refuse rather than write into.
    static bool persistentDataPathNamed();
    /// Why the folder is not named ("no data folder", or the variable that is not an absolute path);
    /// empty when it is.
    static std::string persistentDataPathRefusal();
    /// Empty path: back to the environment and the default.
    static void SetPersistentDataPath(std::filesystem::path path);

    /// Built-in resources (the repository's data/ folder): BUBBLE_RESOURCES_DIR, else the build's default.
    static std::filesystem::path resourcesPath();
    static void SetResourcesPath(std::filesystem::path path);
    /// Files shipped beside the resources to be read as plain files: resourcesPath()/"StreamingAssets"
    /// unless set.
    static std::filesystem::path streamingAssetsPath();
    static void SetStreamingAssetsPath(std::filesystem::path path);

    /// The application identifier (package name); "com.bubble.shooter" unless set.
    static std::string identifier();
    static void SetIdentifier(std::string identifier);
    static std::string version();
    static void SetVersion(std::string version);
    static bool isEditor() { return false; }
    static bool isPlaying();
    static void SetIsPlaying(bool playing);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);

    /// The processor description of the system facts, such as "ARM64 FP ASIMD AES" on a phone.
    static std::string processorType();
    static void SetProcessorType(std::string description);

    /// Screen size in pixels and density in dots per inch (the playfield geometry is computed from them).
    static int screenWidth();
    static int screenHeight();
    static float screenDpi();
    static void SetScreen(int widthPx, int heightPx, float dpi);
    /// The display's mode as the engine writes it: "1080 x 1920 @ 60Hz".
    static std::string currentResolution();
    /// Whether the window fills the display; the window follows a change at its next frame.
    static bool fullScreen();
    static void SetResolution(int widthPx, int heightPx, bool fullScreen);

    /// The graphics quality levels, lowest first, and the current one (clamped to them).
    static std::vector<std::string> qualityNames();
    static int qualityLevel();
    static void SetQualityLevel(int level);

    static std::string productName() { return "Bubble Shooter"; }
    static std::string companyName() { return "Bubble Games"; }
    static std::string engineVersion() { return "1.0"; }
    /// A development build: one with the developer tools.
    static bool isDebugBuild();

    /// The device's locale, such as "de_DE.UTF-8" or "ms": set by SetDeviceLocale (the --language
    /// option), else the environment variable BUBBLE_LANGUAGE, else the process locale (LC_ALL,
    /// LC_MESSAGES, LANG), else "en".
    static std::string deviceLocale();
    /// Empty text: back to the environment.
    static void SetDeviceLocale(std::string locale);
    /// The engine's system language of the device locale; Unknown where the engine has no value.
    static SystemLanguage systemLanguage();

    /// Hands a link to the device (a store page, a mail composer). There is no device here: the link
    /// is recorded in OpenedURLs. Throws std::runtime_error when the scripted failure refuses it, as
    /// the platform does for a link no application takes.
    static void OpenURL(const std::string& url);
    /// The links opened so far, oldest first.
    static std::vector<std::string> OpenedURLs();
    /// Links the device refuses from now on (tests); null refuses none.
    static void SetOpenURLFailure(std::function<bool(const std::string& url)> refuses);

    /// Back to the facts at start (identifier, version, platform, screen, folders, links); the folder of
    /// a live ScopedTempDataDir stays the data folder. For tests.
    static void ResetForTests();
};

/// Test helper: a fresh empty persistent data folder for its lifetime; the previous setting comes back
/// and the folder is deleted afterwards.
class ScopedTempDataDir {
public:
    ScopedTempDataDir();
    ~ScopedTempDataDir();
    ScopedTempDataDir(const ScopedTempDataDir&) = delete;
    ScopedTempDataDir& operator=(const ScopedTempDataDir&) = delete;

    const std::filesystem::path& Path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
    std::optional<std::filesystem::path> m_previous; ///< the explicit setting replaced, if there was one
};

} // namespace engine

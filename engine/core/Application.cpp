/*
 * Holds the application's facts in one process-wide struct behind one mutex, and resolves folders
 * and locale by falling from an explicit setting through the environment to a default. Resolved
 * values are not cached, so a changed setting or variable shows at the next call. Code that goes
 * on to another locking function, or to a caller's callback, gives up the lock first.
 * ScopedTempDataDir works through the same data folder setting and keeps a stack of live folders
 * that the reset consults.
 */
#include "engine/core/Application.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#ifndef BUBBLE_DEFAULT_RESOURCES_DIR
// Used when the build defines no folder of its own. It is relative, so it resolves against the
// current directory.
#define BUBBLE_DEFAULT_RESOURCES_DIR "data"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// Chosen by the target the code is compiled for, not by asking the processor at run time.
std::string DefaultProcessorType() {
#if defined(__aarch64__)
    return "ARM64 FP ASIMD AES";
#elif defined(__arm__)
    return "ARMv7 VFPv3 NEON";
#elif defined(__x86_64__)
    return "x86-64";
#else
    return "unknown";
#endif
}

// The initialisers are the facts at start, and ResetForTests restores them by assigning a fresh
// Facts, so a field added here is reset without further code. An empty optional means "not set"
// and sends its getter to the fallback.
struct Facts {
    std::optional<fs::path> dataPath;
    std::optional<fs::path> resourcesPath;
    std::optional<fs::path> streamingAssetsPath;
    std::optional<std::string> deviceLocale;
    std::string identifier = "com.bubble.shooter";
    std::string version = "1.0.0";
    bool playing = true;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string processorType = DefaultProcessorType();
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 480.0f;
    bool fullScreen = false;
    int qualityLevel = 2;
};

// Guards g_facts, g_scopedDataDirs, g_openedUrls and g_urlRefuses. It is not recursive: a function
// holding it must not call another that locks it.
std::mutex g_mutex;
Facts g_facts;
// The folders of the live ScopedTempDataDirs, innermost last: a reset within one (a test's "new start")
// keeps the folder its owner still writes to.
std::vector<fs::path> g_scopedDataDirs;
const ResetOnce resetApplication{"engine::Application", [] { Application::ResetForTests(); }};

/// A set, non-empty environment variable.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    // Copied at once, since a later change to the environment may invalidate the pointer from
    // getenv.
    return std::string(value);
}

std::optional<fs::path> ExplicitDataPath() {
    std::lock_guard lock(g_mutex);
    return g_facts.dataPath;
}

} // namespace

namespace {
/// The first of the environment variables that name the folder's root which is set, with its value.
std::optional<std::pair<const char*, std::string>> EnvironmentRoot() {
    // The order is the precedence. The search ends at the first set variable even if its value is
    // relative, so a relative BUBBLE_DATA_DIR is not passed over in favour of HOME.
    for (const char* name : {"BUBBLE_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
        if (auto value = Env(name)) {
            return std::pair{name, std::move(*value)};
        }
    }
    return std::nullopt;
}
} // namespace

fs::path Application::persistentDataPath() {
    if (auto set = ExplicitDataPath()) {
        return std::move(*set);
    }
    // Only absolute roots: a relative one would make the folder depend on where the game was started.
    if (auto root = EnvironmentRoot(); root && fs::path(root->second).is_absolute()) {
        // A string_view makes the comparisons below compare text; on the bare const char* they
        // would compare addresses.
        const std::string_view name = root->first;
        const fs::path value(root->second);
        // BUBBLE_DATA_DIR is the folder itself, while the shared roots get a subfolder:
        // HOME=/home/me gives /home/me/.local/share/bubble.
        return name == "BUBBLE_DATA_DIR" ? value
               : name == "XDG_DATA_HOME" ? value / "bubble"
                                         : value / ".local" / "share" / "bubble";
    }
    return fs::current_path() / ".bubble-data";
}

bool Application::persistentDataPathNamed() { return persistentDataPathRefusal().empty(); }

// Follows the same steps as persistentDataPath and must change together with it, so that a reason
// is returned exactly when that function ends at its last resort. XDG_DATA_HOME=share, for
// example, gives "XDG_DATA_HOME is not an absolute path (share)".
std::string Application::persistentDataPathRefusal() {
    if (ExplicitDataPath()) {
        return {};
    }
    auto root = EnvironmentRoot();
    if (!root) {
        return "no data folder";
    }
    if (!fs::path(root->second).is_absolute()) {
        return std::string(root->first) + " is not an absolute path (" + root->second + ")";
    }
    return {};
}

void Application::SetPersistentDataPath(fs::path path) {
    std::lock_guard lock(g_mutex);
    if (path.empty()) {
        g_facts.dataPath.reset();
    } else {
        g_facts.dataPath = std::move(path);
    }
}

fs::path Application::resourcesPath() {
    {
        std::lock_guard lock(g_mutex);
        if (g_facts.resourcesPath) {
            return *g_facts.resourcesPath;
        }
    }
    if (auto env = Env("BUBBLE_RESOURCES_DIR")) {
        return fs::path(*env);
    }
    return fs::path(BUBBLE_DEFAULT_RESOURCES_DIR);
}

void Application::SetResourcesPath(fs::path path) {
    std::lock_guard lock(g_mutex);
    // An empty path clears the setting, so the environment and then the build's default decide
    // again.
    if (path.empty()) {
        g_facts.resourcesPath.reset();
    } else {
        g_facts.resourcesPath = std::move(path);
    }
}

fs::path Application::streamingAssetsPath() {
    {
        std::lock_guard lock(g_mutex);
        if (g_facts.streamingAssetsPath) {
            return *g_facts.streamingAssetsPath;
        }
    }
    // Called after the lock is released, because resourcesPath takes the same mutex. While unset,
    // this folder moves along with the resources folder.
    return resourcesPath() / "StreamingAssets";
}

void Application::SetStreamingAssetsPath(fs::path path) {
    std::lock_guard lock(g_mutex);
    if (path.empty()) {
        g_facts.streamingAssetsPath.reset();
    } else {
        g_facts.streamingAssetsPath = std::move(path);
    }
}

std::string Application::identifier() {
    std::lock_guard lock(g_mutex);
    return g_facts.identifier;
}

void Application::SetIdentifier(std::string identifier) {
    std::lock_guard lock(g_mutex);
    g_facts.identifier = std::move(identifier);
}

std::string Application::version() {
    std::lock_guard lock(g_mutex);
    return g_facts.version;
}

void Application::SetVersion(std::string version) {
    std::lock_guard lock(g_mutex);
    g_facts.version = std::move(version);
}

bool Application::isPlaying() {
    std::lock_guard lock(g_mutex);
    return g_facts.playing;
}

void Application::SetIsPlaying(bool playing) {
    std::lock_guard lock(g_mutex);
    g_facts.playing = playing;
}

RuntimePlatform Application::platform() {
    std::lock_guard lock(g_mutex);
    return g_facts.platform;
}

void Application::SetPlatform(RuntimePlatform platform) {
    std::lock_guard lock(g_mutex);
    g_facts.platform = platform;
}

std::string Application::processorType() {
    std::lock_guard lock(g_mutex);
    return g_facts.processorType;
}

void Application::SetProcessorType(std::string description) {
    std::lock_guard lock(g_mutex);
    g_facts.processorType = std::move(description);
}

int Application::screenWidth() {
    std::lock_guard lock(g_mutex);
    return g_facts.screenWidth;
}

int Application::screenHeight() {
    std::lock_guard lock(g_mutex);
    return g_facts.screenHeight;
}

float Application::screenDpi() {
    std::lock_guard lock(g_mutex);
    return g_facts.screenDpi;
}

void Application::SetScreen(int widthPx, int heightPx, float dpi) {
    // The playfield geometry divides by these; a zero or negative screen is a programming error.
    if (widthPx <= 0 || heightPx <= 0 || !(dpi > 0.0f)) {
        throw std::invalid_argument("screen size and density must be positive");
    }
    std::lock_guard lock(g_mutex);
    g_facts.screenWidth = widthPx;
    g_facts.screenHeight = heightPx;
    g_facts.screenDpi = dpi;
}

std::string Application::deviceLocale() {
    {
        std::lock_guard lock(g_mutex);
        if (g_facts.deviceLocale) {
            return *g_facts.deviceLocale;
        }
    }
    // The value is returned as found: LANG=de_DE.UTF-8 keeps its encoding suffix, and
    // systemLanguage passes it on in that form.
    for (const char* name : {"BUBBLE_LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto env = Env(name)) {
            return *env;
        }
    }
    return "en";
}

void Application::SetDeviceLocale(std::string locale) {
    std::lock_guard lock(g_mutex);
    if (locale.empty()) {
        g_facts.deviceLocale.reset();
    } else {
        g_facts.deviceLocale = std::move(locale);
    }
}

SystemLanguage Application::systemLanguage() { return SystemLanguageOfLocale(deviceLocale()); }

namespace {
std::vector<std::string> g_openedUrls;
std::function<bool(const std::string&)> g_urlRefuses;
} // namespace

void Application::OpenURL(const std::string& url) {
    std::function<bool(const std::string&)> refuses;
    {
        std::lock_guard lock(g_mutex);
        // The callback is copied out and run without the lock, so it may itself call Application
        // functions; under the lock that would deadlock.
        refuses = g_urlRefuses;
    }
    if (refuses && refuses(url)) {
        // Thrown before the link is recorded, so OpenedURLs holds accepted links only.
        throw std::runtime_error("no application takes the link " + url);
    }
    std::lock_guard lock(g_mutex);
    g_openedUrls.push_back(url);
}

std::vector<std::string> Application::OpenedURLs() {
    std::lock_guard lock(g_mutex);
    return g_openedUrls;
}

void Application::SetOpenURLFailure(std::function<bool(const std::string& url)> refuses) {
    std::lock_guard lock(g_mutex);
    g_urlRefuses = std::move(refuses);
}

std::string Application::currentResolution() {
    std::lock_guard lock(g_mutex);
    // Both sizes are read under one lock, so the text cannot mix an old width with a new height.
    // SetResolution does not affect them.
    return std::to_string(g_facts.screenWidth) + " x " + std::to_string(g_facts.screenHeight) + " @ 60Hz";
}

bool Application::fullScreen() {
    std::lock_guard lock(g_mutex);
    return g_facts.fullScreen;
}

void Application::SetResolution(int widthPx, int heightPx, bool fullScreen) {
    std::lock_guard lock(g_mutex);
    // The game's screen keeps its size: the window scales the frames to whatever it shows.
    (void)widthPx;
    (void)heightPx;
    g_facts.fullScreen = fullScreen;
}

std::vector<std::string> Application::qualityNames() { return {"Low", "Medium", "High"}; }

int Application::qualityLevel() {
    std::lock_guard lock(g_mutex);
    return g_facts.qualityLevel;
}

void Application::SetQualityLevel(int level) {
    // Derived from the names, so the range follows the list: with three names last is 2, level 7
    // becomes 2 and level -1 becomes 0.
    const int last = static_cast<int>(qualityNames().size()) - 1;
    std::lock_guard lock(g_mutex);
    g_facts.qualityLevel = level < 0 ? 0 : (level > last ? last : level);
}

// An undefined macro counts as 0 in #if, so a build that does not define it reports false.
bool Application::isDebugBuild() {
#if BUBBLE_DEVELOPER_TOOLS
    return true;
#else
    return false;
#endif
}

void Application::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_facts = Facts{};
    // Must come after the assignment above, which has just cleared dataPath.
    if (!g_scopedDataDirs.empty()) {
        g_facts.dataPath = g_scopedDataDirs.back();
    }
    g_openedUrls.clear();
    g_urlRefuses = nullptr;
}

// The old setting is captured before the body replaces it; read any later, it would be the
// temporary folder itself.
ScopedTempDataDir::ScopedTempDataDir() : m_previous(ExplicitDataPath()) {
    std::string pattern = (fs::temp_directory_path() / "bubble-data-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X's, hence the writable buffer.
    // On failure the throw comes before any shared state has changed, which matters because the
    // destructor does not run for an object whose constructor threw.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary data folder");
    }
    m_path = pattern;
    Application::SetPersistentDataPath(m_path);
    // Locked only now, since SetPersistentDataPath takes the same mutex.
    std::lock_guard lock(g_mutex);
    g_scopedDataDirs.push_back(m_path);
}

ScopedTempDataDir::~ScopedTempDataDir() {
    {
        std::lock_guard lock(g_mutex);
        if (auto found = std::find(g_scopedDataDirs.rbegin(), g_scopedDataDirs.rend(), m_path);
            found != g_scopedDataDirs.rend()) {
            // A reverse iterator's base() is one element past the one it refers to, so it is
            // advanced first. With the match at index 1, found.base() is index 2 and
            // next(found).base() is index 1.
            g_scopedDataDirs.erase(std::next(found).base());
        }
    }
    // With no earlier setting the empty path clears the optional, which hands the choice back to
    // the environment.
    Application::SetPersistentDataPath(m_previous.value_or(fs::path()));
    std::error_code ec;
    // The error_code overload turns a failed delete into a warning; an exception leaving a
    // destructor would end the process.
    fs::remove_all(m_path, ec);
    if (ec) {
        Console::LogWarning("cannot remove the temporary data folder " + m_path.string() + ": " + ec.message());
    }
}

} // namespace engine

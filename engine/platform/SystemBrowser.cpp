#include "engine/platform/SystemBrowser.h"

#include "engine/core/ProcessState.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
ProcessState<std::vector<std::string>> g_opened{"engine::SystemBrowser::Opened"};
} // namespace

void SystemBrowser::OpenURL(std::string_view url) {
    std::lock_guard lock(g_mutex);
    g_opened->emplace_back(url);
}

std::vector<std::string> SystemBrowser::OpenedUrls() {
    std::lock_guard lock(g_mutex);
    return *g_opened;
}

void SystemBrowser::Clear() {
    std::lock_guard lock(g_mutex);
    g_opened->clear();
}

} // namespace engine

/*
 * Keeps a list of opened addresses and hands each one to an installed callback, or to the console
 * log when there is none. OpenURL records the address and then goes through Show; calling Show
 * directly leaves the list alone. One non-recursive mutex guards both list and callback, so
 * OpenURL has to release it before Show locks it again.
 */
#include "engine/platform/SystemBrowser.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
ProcessState<std::vector<std::string>> g_opened{"engine::SystemBrowser::Opened"};
ProcessState<SystemBrowser::Display> g_display{"engine::SystemBrowser::Display"};
} // namespace

void SystemBrowser::OpenURL(std::string_view url) {
    {
        std::lock_guard lock(g_mutex);
        g_opened->emplace_back(url);
    }
    Show(url);
}

std::vector<std::string> SystemBrowser::OpenedUrls() {
    std::lock_guard lock(g_mutex);
    return *g_opened;
}

void SystemBrowser::Clear() {
    std::lock_guard lock(g_mutex);
    g_opened->clear();
}

void SystemBrowser::Show(std::string_view url) {
    Display display;
    {
        // The copy lets the callback run unlocked, so it may itself call OpenURL or SetDisplay
        // without deadlock.
        std::lock_guard lock(g_mutex);
        display = *g_display;
    }
    // Called outside the lock: a desktop browser may take its time to start.
    if (display) {
        display(url);
    } else {
        Console::Log("[browser] open " + std::string(url));
    }
}

void SystemBrowser::SetDisplay(Display display) {
    std::lock_guard lock(g_mutex);
    *g_display = std::move(display);
}

bool SystemBrowser::HasDisplay() {
    std::lock_guard lock(g_mutex);
    return static_cast<bool>(*g_display);
}

} // namespace engine

/*
 * Keeps one process-wide language number and one region text behind static functions. The language
 * is a lone atomic, while the region string is copied and replaced under a lock; nothing ties the
 * two together as a pair.
 */
#include "engine/SystemLocale.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {
constexpr int kEnglish = 10;
std::atomic<int> g_language{kEnglish};
std::mutex g_regionLock;
std::string g_region;
} // namespace

int SystemLocale::Language() noexcept { return g_language.load(); }

void SystemLocale::SetLanguage(int language) noexcept { g_language.store(language); }

std::string SystemLocale::Region() {
    std::lock_guard lock(g_regionLock);
    return g_region;
}

void SystemLocale::SetRegion(std::string region) {
    std::lock_guard lock(g_regionLock);
    g_region = std::move(region);
}

void SystemLocale::ResetForTests() {
    g_language.store(kEnglish);
    SetRegion("");
}

} // namespace engine

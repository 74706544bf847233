/*
 * Counts the analytics events named by the rules during a fixed window after the role's start, and
 * sends a conversion event when a count reaches its limit. Init combines rules and stored counts
 * and attaches a send handler. Each matching send then goes through UpdateEvents, which raises the
 * active and the total count and may start a save. totalEvents is what gets written, activeEvents
 * is what is still being counted, and a failed write marks the counts dirty for a later try.
 */
#include "analytics/game/PutonManager.h"

#include "analytics/game/PutonConfig.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "runtime/core/K.h"
#include "runtime/services/IAnalysis.h"

namespace game {

namespace {

constexpr const char* Tag = "[Puton Event]:";

void Line(const std::string& text) { engine::Console::Log(Tag + text); }

} // namespace

PutonManager& PutonManager::Instance() {
    static PutonManager manager;
    static const engine::ResetOnce reset{"PutonManager", [] { manager.ResetForTests(); }};
    return manager;
}

void PutonManager::ResetForTests() {
    // The handler is not removed: the analytics it was added to goes with its container, which the
    // tests replace, and it finds no active events here meanwhile.
    m_analysis = nullptr;
    m_handler = -1;
    defaultEvents.clear();
    totalEvents.clear();
    activeEvents.clear();
    isActive = true;
    isDirty = false;
    lastTime = 0.0f;
}

// Returns a pointer to the stored count itself, so callers can change it in place; they use it
// before the list grows again.
std::int32_t* PutonManager::Total(const std::string& name) {
    for (auto& [origin, count] : totalEvents) {
        if (origin == name) {
            return &count;
        }
    }
    return nullptr;
}

void PutonManager::Init() {
    m_analysis = Kelvra::K::Resolve<Kelvra::IAnalysis>();
    const std::int64_t now = engine::Engine::Current().Wall().UtcNowMs();
    const RoleComponent* role = GameManager::Role();
    // Without a role the start equals now, so the span is 0 and the window counts as open.
    const std::int64_t start = role != nullptr ? role->StartedTime() : now;
    Line("current time is " + std::to_string(now));
    Line("start time is " + std::to_string(start));
    Line("time span is " + std::to_string((now - start) / WindowMs));
    // Once closed, the manager stays closed on later calls to Init, as the flag is tested before
    // the time.
    if (!isActive || now - start >= WindowMs) {
        isActive = false;
        Line("System Closed");
        return;
    }
    const std::vector<PutonEvent> rules = PutonConfig::GetDefaultConfig();
    const auto stored = PutonConfig::GetUserConfig();
    defaultEvents.clear();
    activeEvents.clear();
    totalEvents.clear();
    if (!stored) {
        for (const PutonEvent& rule : rules) {
            if (Total(rule.origin_event_name) == nullptr) {
                totalEvents.emplace_back(rule.origin_event_name, 0);
            }
        }
    } else {
        for (const auto& [name, count] : *stored) {
            if (std::int32_t* existing = Total(name)) {
                *existing = count; // a name stored twice: the later count holds, as a map keeps it
            } else {
                totalEvents.emplace_back(name, count);
            }
        }
    }
    for (const auto& [name, count] : totalEvents) {
        Line("puton event in manager total list is [" + name + ", " + std::to_string(count) + "]\n");
    }
    for (const PutonEvent& rule : rules) {
        // With two rules for one origin, limits 3 then 5, and a stored count of 4, the first
        // erases nothing and the second activates the origin at 4, so the next send reaches 5 and
        // fires. In the opposite order the second rule erases what the first activated.
        defaultEvents[rule.origin_event_name] = rule;
        const std::int32_t* total = Total(rule.origin_event_name);
        const std::int32_t count = total != nullptr ? *total : 0;
        if (count < rule.pv_limit) {
            activeEvents[rule.origin_event_name] = count;
        } else {
            activeEvents.erase(rule.origin_event_name); // a later rule for the same origin holds
        }
    }
    if (activeEvents.empty()) {
        isActive = false;
        return;
    }
    isActive = true;
    for (const auto& [name, count] : activeEvents) {
        Line("puton event in manager active list is [" + name + ", " + std::to_string(count) + "]\n");
    }
    // A negative id means no handler is attached yet; the test keeps a repeated Init from adding a
    // second one, which would count each send twice.
    if (m_analysis != nullptr && m_handler < 0) {
        m_handler =
            m_analysis->AddOnSendEvent([this](Kelvra::IAnalysis&, const Kelvra::EventInfo& e) { UpdateEvents(e); });
    }
}

void PutonManager::UpdateEvents(const Kelvra::EventInfo& e) {
    auto active = activeEvents.find(e.EventName);
    if (active == activeEvents.end()) {
        return;
    }
    const std::string name = e.EventName;
    const std::int32_t count = ++active->second;
    // Totals grow only while the event is active, so with a limit of 3 the total stops at 3, and
    // once that is saved the next Init finds 3 < 3 false and does not fire again.
    if (std::int32_t* total = Total(name)) {
        ++*total;
    } else {
        totalEvents.emplace_back(name, 1);
    }
    isDirty = true;
    Line("puton event " + name + " invoke, count is " + std::to_string(count));
    if (auto rule = defaultEvents.find(name); rule != defaultEvents.end() && count >= rule->second.pv_limit) {
        const std::string conversion = rule->second.puton_event_name;
        activeEvents.erase(name); // first, so a conversion event named like its origin is not counted again
        Analytics::Get().PutonEvent(conversion);
    }
    CheckCommit();
}

void PutonManager::CheckCommit() {
    if (!isDirty) {
        return;
    }
    const float now = engine::Time::unscaledTime();
    // When the interval has not passed, isDirty stays set, so a later counted event or CommitNow
    // still saves these counts.
    if (now - lastTime > timeInterval) {
        lastTime = now;
        Save();
    }
}

void PutonManager::CommitNow() {
    if (isDirty) {
        lastTime = engine::Time::unscaledTime();
        Save();
    }
}

void PutonManager::Save() {
    // Cleared before the write is queued, so that an event counted meanwhile or a failed write can
    // set it again without being overwritten here.
    isDirty = false;
    CommitEvent();
}

void PutonManager::CommitEvent() {
    if (!isActive) {
        return;
    }
    std::vector<PutonConfig::MyTuple> data;
    data.reserve(totalEvents.size());
    // Finished events are included, because the save replaces the whole file and a missing one
    // would start again from 0.
    for (const auto& [name, count] : totalEvents) {
        Line("puton event " + name + " will be saved, count is " + std::to_string(count));
        data.emplace_back(name, count);
    }
    // A failed write keeps the counts dirty, so the next check writes them again.
    PutonConfig::SerializeAsync(std::move(data), [](bool ok) {
        if (!ok) {
            Instance().MarkDirty();
        }
    });
}

} // namespace game

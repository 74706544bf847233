/*
 * Runs one engine at a time: the constructor sets up clocks and makes the engine and its main
 * queue current, and the destructor undoes this. RunFrame is the core, moving time on and then
 * running input, fixed steps, posted work, scenes, starts, updates, presentation and destroys in a
 * fixed order, with hooks between. Behaviours are kept in lists sorted by registration number.
 * Passes walk those lists by index while callbacks add or remove behaviours, so removal only nulls
 * an entry and the end of the frame erases it.
 */
#include "engine/core/Engine.h"

#include "engine/core/Console.h"
#include "engine/core/Input.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/SdkCallLog.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
Engine* g_current = nullptr;

/// Takes the given clock, or makes a manual one when none was given; returns the manual clock or nullptr.
template <typename Manual, typename Clock>
Manual* TakeOrMakeManual(std::unique_ptr<Clock>& given, std::unique_ptr<Clock>& owned) {
    owned = given ? std::move(given) : std::make_unique<Manual>();
    // Looks at the actual type, so a manual clock passed in by the caller can be stepped just like
    // one made here.
    return dynamic_cast<Manual*>(owned.get());
}
} // namespace

// The previous context is read in the initializer, before the body replaces it, so the destructor
// can put it back.
Engine::Engine(EngineOptions options) : m_previousContext(DispatchContext::Current()) {
    if (g_current != nullptr) {
        throw std::logic_error("only one Engine may exist at a time");
    }
    m_manualClock = TakeOrMakeManual<ManualFrameClock>(options.clock, m_clock);
    m_manualWall = TakeOrMakeManual<ManualWallClock>(options.wallClock, m_wallClock);
    // A given zone wins; otherwise a manual wall clock brings a zone built on itself, and only a
    // real clock leads to the system zone.
    if (options.timeZone) {
        m_timeZone = std::move(options.timeZone);
    } else if (m_manualWall != nullptr) {
        m_timeZone = std::make_unique<WallClockTimeZone>(*m_manualWall);
    } else {
        m_timeZone = std::make_unique<SystemTimeZone>();
    }
    m_startSeconds = m_clock->NowSeconds();
    // Makes the first frame measure its elapsed time from construction.
    m_lastSeconds = m_startSeconds;
    g_current = this;
    DispatchContext::SetCurrent(&m_mainQueue);
    m_lockstepPool = options.lockstepPool;
    if (m_lockstepPool != nullptr) {
        m_lockstepPool->SetLockstep(true);
    }
}

Engine::~Engine() {
    Input::Reset();
    EventSystem::Reset();
    m_routines.Clear();
    m_scenes.Clear();
    // Cleared a second time to drop routines added while the scenes were being cleared.
    m_routines.Clear();
    m_behaviours.clear();
    m_unstarted.clear();
    m_startsAside.clear();
    m_fixedUpdates.clear();
    m_updates.clear();
    m_lateUpdates.clear();
    // Reset only after the scenes and lists are gone, so code run by their teardown can still call
    // Current.
    g_current = nullptr;
    DispatchContext::SetCurrent(m_previousContext);
    if (m_lockstepPool != nullptr) {
        m_lockstepPool->SetLockstep(false); // what is left runs on; its resumptions find no context
    }
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("no Engine is running");
    }
    return *g_current;
}

bool Engine::HasCurrent() noexcept { return g_current != nullptr; }

void Engine::Step(double seconds) {
    // With any other clock the seconds are ignored and the frame takes the time that really
    // passed.
    if (m_manualClock != nullptr) {
        m_manualClock->Advance(seconds);
    }
    RunFrame();
}

void Engine::StepFrames(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
        Step(seconds);
    }
}

void Engine::Boot(const std::string& firstScene) {
    m_loadHooks.Run(LoadPhase::SubsystemRegistration);
    m_loadHooks.Run(LoadPhase::AfterAssembliesLoaded);
    m_loadHooks.Run(LoadPhase::BeforeSplashScreen);
    m_loadHooks.Run(LoadPhase::BeforeSceneLoad);
    // An unknown scene name is skipped without an error, and the AfterSceneLoad hooks still run.
    if (m_scenes.HasScene(firstScene)) {
        m_scenes.LoadScene(firstScene);
    }
    m_loadHooks.Run(LoadPhase::AfterSceneLoad);
}

template <typename Fn>
void Engine::ForEachBehaviour(Fn&& fn) {
    ForEachBehaviour([](const Behaviour&) { return true; }, std::forward<Fn>(fn));
}

template <typename Wanted, typename Fn>
void Engine::ForEachBehaviour(Wanted&& wanted, Fn&& fn) {
    // Behaviours added during the pass run from the next pass on; removed ones are nulled. The
    // cheap test comes first: most behaviours have nothing to do in most passes.
    std::size_t count = m_behaviours.size();
    // Indexing survives a reallocation when a callback registers a behaviour. The saved count
    // leaves newcomers out, and the size check covers a list that got shorter.
    for (std::size_t i = 0; i < count && i < m_behaviours.size(); ++i) {
        Behaviour* behaviour = m_behaviours[i].behaviour;
        if (behaviour != nullptr && wanted(*behaviour) && behaviour->isActiveAndEnabled()) {
            fn(*behaviour);
        }
    }
}

template <typename Wanted, typename Fn>
void Engine::ForEachIn(std::vector<Listed>& list, Wanted&& wanted, Fn&& fn) {
    // Behaviour::isActiveAndEnabled, read in place: the frame asks it of every listed behaviour.
    const auto runs = [](const Behaviour& b) {
        // The order matters: m_owner is tested for null before it is dereferenced. A change to the
        // rule in isActiveAndEnabled has to be repeated here.
        return b.m_enabled && b.m_owner != nullptr && !b.IsDestroying() && !b.m_owner->IsDestroying() &&
               b.m_owner->activeInHierarchy();
    };
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Behaviour* behaviour = list[i].behaviour;
        if (behaviour != nullptr && wanted(*behaviour) && runs(*behaviour)) {
            fn(*behaviour);
        }
    }
}

void Engine::RunFrame() {
    if (m_lockstepPool != nullptr) {
        // Runs before the main queue is drained below, so what the held work posts there is
        // handled in this same frame.
        m_lockstepPool->RunHeldWork();
    }
    double now = m_clock->NowSeconds();
    // A clock that went backwards counts as no time passed.
    double elapsed = std::max(0.0, now - m_lastSeconds);
    m_lastSeconds = now;
    // Time above the maximum is dropped, not carried over, because m_lastSeconds has already
    // moved. With a maximum of 0.1, a gap of 0.5 seconds counts as 0.1 in both scaled and unscaled
    // time.
    float unscaled = static_cast<float>(std::min<double>(elapsed, m_time.maximumDeltaTime));
    m_time.unscaledDeltaTime = unscaled;
    m_time.deltaTime = unscaled * m_time.timeScale;
    m_time.unscaledTime += unscaled;
    ++m_time.frameCount;

    Input::BeginFrame();
    // Taken out first, so an event that queues another leaves it for the next frame and does not
    // disturb this loop.
    auto input = std::move(m_input);
    m_input.clear();
    for (auto& event : input) {
        event();
    }
    EventSystem::ProcessTouches();
    RunHooks(FramePhase::Input);

    // Fixed steps follow scaled time: with a time scale of 0 physics holds still.
    double frameStart = m_time.time;
    m_fixedAccumulator += m_time.deltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02 and
    // 0.05 accumulated, two steps run and 0.01 carries over to the next frame.
    while (m_fixedAccumulator + 1e-9 >= m_time.fixedDeltaTime && steps < 10) {
        m_fixedAccumulator -= m_time.fixedDeltaTime;
        ++steps;
        ++m_fixedSteps;
        ForEachIn(
            m_fixedUpdates, [](const Behaviour&) { return true; }, [](Behaviour& b) { b.FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        m_routines.ResumeAfterFixedStep();
    }
    // At the limit the backlog is discarded so that slow frames do not pile up ever more steps.
    // With 0.3 accumulated and a step of 0.02, ten of fifteen steps run and the remaining 0.1 is
    // dropped.
    if (steps == 10) {
        m_fixedAccumulator = 0;
    }
    // Built on the value saved before the fixed steps, so a change made to m_time.time during them
    // does not add up.
    m_time.time = frameStart + m_time.deltaTime;

    m_mainQueue.Drain();
    m_scenes.Update();
    RunHooks(FramePhase::Posted);

    // Starts go first because the Update and LateUpdate passes skip behaviours without m_started;
    // one started here can get its first Update in this frame.
    RunStarts();
    ForEachIn(
        m_updates, [](const Behaviour& b) { return b.m_started; }, [](Behaviour& b) { b.Update(); });
    RunHooks(FramePhase::Update);
    m_routines.ResumeAfterUpdate();
    RunHooks(FramePhase::AfterUpdate);
    ForEachIn(
        m_lateUpdates, [](const Behaviour& b) { return b.m_started; }, [](Behaviour& b) { b.LateUpdate(); });
    RunHooks(FramePhase::LateUpdate);
    Gui::Pass(); // before the presenters, which draw what it laid out
    RunHooks(FramePhase::Presentation);
    m_routines.ResumeAtEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    FlushDestroys();
    // Erasing is left to this point, when the frame's passes are over, and follows FlushDestroys
    // so that entries nulled by it go too. erase_if keeps the order that UnregisterBehaviour
    // searches by.
    if (m_behaviourNulled) {
        m_behaviourNulled = false;
        for (std::vector<Listed>* list : {&m_behaviours, &m_fixedUpdates, &m_updates, &m_lateUpdates}) {
            std::erase_if(*list, [](const Listed& listed) { return listed.behaviour == nullptr; });
        }
    }
}

void Engine::RunStarts() {
    // In registration order, each behaviour registered before the pass, looked at when the pass
    // reaches it; one that becomes able to run ahead of the pass is started in it, one behind in the next.
    const std::uint64_t last = m_registered;
    for (auto it = m_unstarted.begin(); it != m_unstarted.end() && it->first <= last;) {
        const std::uint64_t order = it->first;
        Behaviour& behaviour = *it->second;
        // Erased before Start runs, since Start may itself change this map; the number in order is
        // enough to go on from.
        m_unstarted.erase(it);
        if (!behaviour.m_started) {
            if (behaviour.isActiveAndEnabled()) {
                behaviour.m_started = true;
                behaviour.Start();
            } else {
                // Parked so that later passes need not look at it again until BehaviourMayRun
                // brings it back.
                behaviour.m_startAside = true;
                m_startsAside.emplace(order, &behaviour);
            }
        }
        // Looked up afresh by number, as Start may have removed neighbours. With 3, 5 and 8
        // waiting, if starting 3 unregisters 5, the search above 3 lands on 8.
        it = m_unstarted.upper_bound(order);
    }
}

void Engine::RunHooks(FramePhase phase) {
    std::vector<int> ids;
    // Ids are gathered first because hooks may change m_hooks. One removed by an earlier hook is
    // not found below and is skipped; one added now waits for the next run of its phase.
    for (auto& [id, hook] : m_hooks) {
        if (hook.phase == phase) {
            ids.push_back(id);
        }
    }
    for (int id : ids) {
        auto it = m_hooks.find(id);
        if (it != m_hooks.end()) {
            auto run = it->second.run; // a hook may remove itself
            run();
        }
    }
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = m_nextHook++;
    m_hooks.emplace(id, FrameHook{phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) { m_hooks.erase(id); }

void Engine::QueueInput(std::function<void()> event) { m_input.push_back(std::move(event)); }

void Engine::SetApplicationPause(bool paused) {
    // The callbacks come before the save, so preferences they write are part of it.
    ForEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    if (paused) {
        // The process may be killed while in the background. A failure stays pending and in
        // SaveFailures, which the run's end reports.
        (void)PlayerPrefs::Save();
        SdkCallLog::RequestSync();
    }
}

void Engine::SetApplicationFocus(bool focused) {
    ForEachBehaviour([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Engine::Quit() {
    if (m_quitting) {
        return;
    }
    // Set before the callbacks, so one that calls Quit again returns at once.
    m_quitting = true;
    ForEachBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
    // A failure stays pending and in SaveFailures, which the run's end reports.
    (void)PlayerPrefs::Save();
    SdkCallLog::RequestSync();
}

int Engine::AddLowMemoryListener(std::function<void()> listener) {
    int id = m_nextLowMemoryListener++;
    m_lowMemoryListeners.emplace(id, std::move(listener));
    return id;
}

void Engine::RemoveLowMemoryListener(int id) { m_lowMemoryListeners.erase(id); }

void Engine::ReportLowMemory() {
    std::vector<int> ids;
    for (const auto& entry : m_lowMemoryListeners) {
        ids.push_back(entry.first);
    }
    // A listener removed by an earlier one in the same report is skipped, and one added during it
    // waits for the next report.
    for (int id : ids) {
        auto it = m_lowMemoryListeners.find(id);
        if (it != m_lowMemoryListeners.end()) {
            auto listener = it->second; // a listener may remove itself
            listener();
        }
    }
}

// Keeps the id, not the pointer, because the object may be gone by the time of the flush.
void Engine::DeferDestroy(Object* object) { m_pendingDestroy.push_back(object->InstanceId()); }

void Engine::FlushDestroys() {
    // Repeats because DestroyNow may defer further destroys; they go into the emptied list and are
    // handled in the next round of the same flush.
    while (!m_pendingDestroy.empty()) {
        auto ids = std::move(m_pendingDestroy);
        m_pendingDestroy.clear();
        for (auto id : ids) {
            if (Object* object = Object::FromId(id)) {
                object->DestroyNow();
            }
        }
    }
}

void Engine::RegisterBehaviour(Behaviour* behaviour) {
    // Numbers only grow, so appending keeps each list sorted, which the binary search in
    // UnregisterBehaviour depends on.
    behaviour->m_registration = ++m_registered;
    const Listed listed{behaviour, behaviour->m_registration};
    m_behaviours.push_back(listed);
    behaviour->m_startAside = false;
    // A behaviour that has already started and registers again is not queued, so Start does not
    // run twice.
    if (!behaviour->m_started) {
        m_unstarted.emplace(behaviour->m_registration, behaviour);
    }
    // The flags decide which lists it joins, so a frame pass walks just the behaviours that want
    // that call.
    const std::uint8_t calls = behaviour->m_frameCalls;
    if ((calls & Behaviour::CallsFixedUpdate) != 0) {
        m_fixedUpdates.push_back(listed);
    }
    if ((calls & Behaviour::CallsUpdate) != 0) {
        m_updates.push_back(listed);
    }
    if ((calls & Behaviour::CallsLateUpdate) != 0) {
        m_lateUpdates.push_back(listed);
    }
}

void Engine::UnregisterBehaviour(Behaviour* behaviour) {
    for (auto* starts : {&m_unstarted, &m_startsAside}) {
        if (auto it = starts->find(behaviour->m_registration); it != starts->end() && it->second == behaviour) {
            starts->erase(it);
        }
    }
    // Nulled, not erased: a pass may be walking the list.
    for (std::vector<Listed>* list : {&m_behaviours, &m_fixedUpdates, &m_updates, &m_lateUpdates}) {
        // Nulled entries keep their number, so the search still works: with 2, 5 and 9 listed and
        // 5 nulled, 9 is found. In a list the behaviour never joined, the search stops at another
        // number or the end and the check below rejects it.
        auto it =
            std::lower_bound(list->begin(), list->end(), behaviour->m_registration,
                             [](const Listed& listed, std::uint64_t number) { return listed.registration < number; });
        if (it != list->end() && it->registration == behaviour->m_registration && it->behaviour == behaviour) {
            it->behaviour = nullptr;
            m_behaviourNulled = true;
        }
    }
}

void Engine::BehaviourMayRun(Behaviour* behaviour) {
    behaviour->m_startAside = false;
    auto it = m_startsAside.find(behaviour->m_registration);
    if (it != m_startsAside.end() && it->second == behaviour) {
        m_startsAside.erase(it);
        // Goes back under its old number. If RunStarts is at 4, a behaviour numbered 7 is still
        // reached in that pass, while number 2 waits for the next frame.
        m_unstarted.emplace(behaviour->m_registration, behaviour);
    }
}

} // namespace engine

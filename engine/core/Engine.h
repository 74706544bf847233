#pragma once

#include "engine/core/Dispatch.h"
#include "engine/core/LoadPhase.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TimeZone.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Object;
class ThreadPool;

/// Points of the frame other layers (tweens, physics, input) hook into, in frame order.
enum class FramePhase { Input, FixedStep, Posted, Update, AfterUpdate, LateUpdate, Presentation, EndOfFrame };

struct FrameTime {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
};

struct EngineOptions {
    /// Defaults to a manual clock (tests step it); the app passes the system clock.
    std::unique_ptr<FrameClock> clock;
    std::unique_ptr<WallClock> wallClock;
    /// Defaults to the system's zone with the system clock, and to the manual clock's fixed offset
    /// with a manual one.
    std::unique_ptr<TimeZone> timeZone;
    /// A pool kept in lock-step with the frames while this engine lives (the headless game): its
    /// work runs between frames only, so a seeded run plays the same way every time.
    ThreadPool* lockstepPool = nullptr;
};

/// Owns the frame, the scenes, the routines and the main thread's dispatch queue. One at a time;
/// the constructing thread is the main thread.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent() noexcept;

    /// Advances a manual clock by `seconds` and runs one frame.
    void Step(double seconds = 1.0 / 60.0);
    void StepFrames(int frames, double seconds = 1.0 / 60.0);
    /// Runs one frame with whatever time the clock says has passed.
    void RunFrame();

    /// Runs the load phases and loads `firstScene` (when registered) between the last two.
    void Boot(const std::string& firstScene);

    MainThreadQueue& MainQueue() noexcept { return m_mainQueue; }
    FrameClock& Clock() noexcept { return *m_clock; }
    /// The manual clock, or nullptr when the engine runs on the system clock.
    ManualFrameClock* ManualClock() noexcept { return m_manualClock; }
    WallClock& Wall() noexcept { return *m_wallClock; }
    ManualWallClock* ManualWall() noexcept { return m_manualWall; }
    TimeZone& Zone() noexcept { return *m_timeZone; }
    const FrameTime& Frame() const noexcept { return m_time; }
    void SetTimeScale(float scale) noexcept { m_time.timeScale = scale < 0 ? 0 : scale; }
    double RealtimeSinceStartup() { return m_clock->NowSeconds() - m_startSeconds; }
    std::uint64_t FixedStepCount() const noexcept { return m_fixedSteps; }

    SceneManager& Scenes() noexcept { return m_scenes; }
    LoadPhaseHooks& LoadHooks() noexcept { return m_loadHooks; }
    RoutineScheduler& Routines() noexcept { return m_routines; }

    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);
    /// Input events run at the start of the next frame.
    void QueueInput(std::function<void()> event);

    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);
    void Quit();
    bool IsQuitting() const noexcept { return m_quitting; }

    /// The platform's low-memory report. Listeners run on the main thread, in the order added; one may
    /// remove itself while it runs.
    int AddLowMemoryListener(std::function<void()> listener);
    void RemoveLowMemoryListener(int id);
    /// Raised by the device layer (or a test) on the main thread.
    void ReportLowMemory();

    /// The first live, enabled-or-not behaviour of type T, in creation order.
    template <typename T>
    T* FindObjectOfType() const {
        for (const Listed& listed : m_behaviours) {
            Behaviour* behaviour = listed.behaviour;
            if (auto* typed = dynamic_cast<T*>(behaviour); typed != nullptr && !behaviour->IsDestroying()) {
                return typed;
            }
        }
        return nullptr;
    }

    // Used by the object model.
    void DeferDestroy(Object* object);
    void RegisterBehaviour(Behaviour* behaviour);
    void UnregisterBehaviour(Behaviour* behaviour);
    /// A behaviour that may run now (enabled, or its object active): if its start was set aside
    /// while it could not run, the frame looks at it again.
    void BehaviourMayRun(Behaviour* behaviour);

private:
    void RunStarts();
    void RunHooks(FramePhase phase);
    template <typename Fn>
    void ForEachBehaviour(Fn&& fn);
    /// Only the behaviours `wanted` accepts (asked before the active test).
    template <typename Wanted, typename Fn>
    void ForEachBehaviour(Wanted&& wanted, Fn&& fn);
    /// A behaviour in one of the lists below, with its registration number: the lists stay in
    /// registration order, so a removal finds its entry by a binary search (removed ones are nulled
    /// in place and keep their number until the frame's end).
    struct Listed {
        Behaviour* behaviour;
        std::uint64_t registration;
    };
    /// The same over one of the frame's call lists.
    template <typename Wanted, typename Fn>
    static void ForEachIn(std::vector<Listed>& list, Wanted&& wanted, Fn&& fn);
    void FlushDestroys();

    std::unique_ptr<FrameClock> m_clock;
    ManualFrameClock* m_manualClock = nullptr;
    std::unique_ptr<WallClock> m_wallClock;
    ManualWallClock* m_manualWall = nullptr;
    std::unique_ptr<TimeZone> m_timeZone;
    MainThreadQueue m_mainQueue;
    DispatchContext* m_previousContext;
    ThreadPool* m_lockstepPool = nullptr;
    FrameTime m_time;
    double m_startSeconds = 0;
    double m_lastSeconds = 0;
    double m_fixedAccumulator = 0;
    std::uint64_t m_fixedSteps = 0;
    bool m_quitting = false;

    LoadPhaseHooks m_loadHooks;
    RoutineScheduler m_routines;
    std::vector<Listed> m_behaviours;
    // The behaviours each pass of the frame calls, in registration order: most behaviours
    // override none of the per-frame calls and are started once, so the passes skip them.
    // Unstarted ones by registration number; those that could not run when the start pass
    // reached them wait aside (many lie in inactive windows) until BehaviourMayRun.
    std::map<std::uint64_t, Behaviour*> m_unstarted;
    std::map<std::uint64_t, Behaviour*> m_startsAside;
    std::uint64_t m_registered = 0;
    std::vector<Listed> m_fixedUpdates;
    std::vector<Listed> m_updates;
    std::vector<Listed> m_lateUpdates;
    bool m_behaviourNulled = false; ///< a list above holds a removed behaviour's null
    std::vector<std::uint64_t> m_pendingDestroy;
    std::vector<std::function<void()>> m_input;
    struct FrameHook {
        FramePhase phase;
        std::function<void()> run;
    };
    std::map<int, FrameHook> m_hooks;
    int m_nextHook = 1;
    std::map<int, std::function<void()>> m_lowMemoryListeners;
    int m_nextLowMemoryListener = 1;
    // Last, so scenes are destroyed first and their objects can still reach the engine.
    SceneManager m_scenes;
};

} // namespace engine

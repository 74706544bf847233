#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// The playground's pool of selection markers (cell highlights), as the aim track uses it. The
/// play screen's pool manager implements it and installs itself as the current pool while a play
/// session exists. Main thread only.
class ISelectionPool {
public:
    virtual ~ISelectionPool() = default;
    /// An active marker under the play layer, or nullptr.
    virtual engine::SceneObject* RetrieveSelection() = 0;
    virtual void RecycleSelection(engine::SceneObject* marker) = 0;

    /// The current play session's pool, nullptr without a session.
    static ISelectionPool* Current() noexcept { return s_current; }
    /// The pool must stay alive until it is replaced or cleared with nullptr.
    static void SetCurrent(ISelectionPool* pool) noexcept { s_current = pool; }

private:
    static inline ISelectionPool* s_current = nullptr;
};

} // namespace game

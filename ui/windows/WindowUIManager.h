#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/hub/LogicData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game::ui {

/// The one place that opens and closes the game's windows by template name ("prefab_" + name),
/// under a persistent "Root", with the shared input lock, the one-second toast and the loading
/// screen. A name is closed, loading, open (in `windows`, its show clip maybe running) or closing
/// (its close clip running, still in `windows`). Main thread only.
///
/// Unlike the plain contract: a template that fails to load unlocks and is logged; an open of a
/// name that is loading is ignored like one that is open; a second close during the close clip is
/// ignored; a close during the show clip cancels DidFinishTransition (the unlock still comes); and
/// a window takes no taps from the start of its close. Each window's opening and closing is a
/// console line ("[WindowUIManager] opened UI-PauseDialog").
class WindowUIManager {
public:
    using Loaded = std::function<void(LogicBase*)>;

    /// Created on first use: the root, the hidden lock overlay and the hidden loading screen.
    static WindowUIManager& Instance();
    /// The manager if it was made, else nullptr (what a sound or a query may use without making it).
    static WindowUIManager* Existing() noexcept;

    void OpenWindow(const std::string& name, std::shared_ptr<LogicData> data = nullptr, Loaded loadOk = nullptr);
    /// Closes the window, or cancels its pending open.
    void CloseWindow(std::string_view name);
    void Lock();
    /// Clears the lock, whoever took it.
    void UnLock();
    /// Shows the toast for one second of real time; a toast already showing is left as it is.
    void ShowToast();
    /// Brings the loading screen up; callback once it covers the screen.
    void OpenLoadUI(std::function<void()> callback);
    /// Takes it down; callback once it is gone, at once when it is not up.
    void CloseLoadUI(std::function<void()> callback = nullptr);
    bool IsShow(std::string_view name) const;
    bool isShowWindow() const noexcept { return !windows.empty(); }
    /// The open windows that are not closing, topmost first: the higher sorting order, then the
    /// later opened.
    std::vector<std::string> OpenWindowsTopmostFirst() const;

    std::map<std::string, engine::Handle<engine::SceneObject>, std::less<>> windows;
    std::vector<std::string> closes;
    engine::Handle<engine::SceneObject> root;
    engine::Handle<engine::SceneObject> lockGO;
    engine::Handle<engine::SceneObject> loadGO;
    engine::Handle<engine::SceneObject> toastGO;
    bool isLock = false;
    bool isShowToast = false;
    bool isLoad = false;

    /// Forgets the manager (its objects are destroyed with their scenes); the next use makes a new one.
    static void ResetForTests();

private:
    WindowUIManager();
    void OnLoaded(const std::string& name, engine::SceneObject* object, const std::shared_ptr<LogicData>& data,
                  const Loaded& loadOk);
    void FinishClose(const std::string& name);
    /// The console line of a window that became visible or finished closing: the run's output.
    static void Report(const std::string& name, bool opened);
    void Prepare(engine::SceneObject& object, const std::string& name) const;

    std::set<std::string, std::less<>> m_loading;
    std::set<std::string, std::less<>> m_closing;
    std::map<std::string, std::uint64_t, std::less<>> m_openSerial; ///< which open a show timer belongs to
    std::uint64_t m_nextSerial = 1;
    std::uint64_t m_toastSerial = 0;
};

} // namespace game::ui

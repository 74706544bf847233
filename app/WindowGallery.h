#pragma once

#include "app/HeadlessGame.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game::app {

/// Every layout template of the game, shown one at a time over the play scene as a player would
/// see it at a given screen size: for the layout check and the contact sheet. Main thread only.
class WindowGallery {
public:
    enum class Kind {
        Window,    ///< opened by name through the window manager
        Part,      ///< made by another template's component (a row, a cell, a bar): seen in `shownIn`
        Screen,    ///< a scene's own screen: the play scene under every window, the level map
        NoPicture, ///< draws nothing (a sound player)
    };
    struct Entry {
        std::string name;
        Kind kind = Kind::Window;
        std::string shownIn; ///< a part of a window: the template it is seen in
        /// A second look of the same window opened with other data ("hard", "superhard": for such a level); "" is the
        /// usual one.
        std::string look;
        /// The name, and the look after a dash when there is one: "UI_Start-hard".
        std::string Shown() const { return look.empty() ? name : name + "-" + look; }
        /// Window: why it is gone before it can be drawn (a notice that hides itself after its
        /// time); empty for a window that stays open.
        std::string closesItself = {};
        /// Window: why it names no answer for the scripted player, who never finds it among the window
        /// manager's windows (its owner shows it beside them); empty for a window that names one.
        std::string noAnswer = {};
    };

    /// One entry per file under data/Layouts, and one more per further look of a window.
    static const std::vector<Entry>& Entries();
    static const Entry* Find(std::string_view name);

    /// The game set up at once, the player's top level `topLevel` (so the map shows what it unlocks).
    explicit WindowGallery(int topLevel = 25);
    bool Ready() const noexcept { return m_game.Ready(); }
    engine::Engine& Engine() noexcept { return m_game.Engine(); }

    /// The screen at that size, then the entry opened alone on it with its show clip ended and a
    /// second of play after: the root of what it shows, or nullptr with `error` saying why.
    engine::SceneObject* Show(const Entry& entry, int width, int height, std::string& error);
    /// Closes every open window and lets the closes finish.
    void CloseAll();

private:
    engine::SceneObject* Open(const Entry& entry, int width, int height, std::string& error);
    void Step(int frames);

    HeadlessGame m_game;
};

} // namespace game::app

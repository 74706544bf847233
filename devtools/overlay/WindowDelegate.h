#pragma once

#include "engine/scene/Vector.h"
#include "engine/ui/Gui.h"

#include <optional>
#include <string>

namespace devtools {

/// A window the overlay host calls once per frame while it is open.
class IFrameHandler {
public:
    virtual ~IFrameHandler() = default;
    virtual void DoFrame() = 0;
};

/// A window the host disposes of when it destroys it.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

/// Sizes shared by the overlay's code, in design units.
struct LayoutOptions {
    static constexpr float MenuBarHeight = 24;
    static constexpr float Height20 = 20;
};

/// The base of every overlay window. Geometry is in design units (480 x 960).
class WindowDelegate {
public:
    static constexpr int DesignWidth = 480;
    static constexpr int DesignHeight = 960;
    static constexpr int UsefulWidth = 460;

    /// The window's styles, made on its first draw.
    struct Styles {
        explicit Styles(bool customBackground);
        engine::GuiStyle WindowStyle;
        engine::GuiStyle SubWindowStyle; ///< fixed width 460
    };

    virtual ~WindowDelegate() = default;

    /// Draws the window: OnPreLayoutWindow, the window with OnWindow inside, OnPostLayoutWindow.
    virtual void LayoutWindow();
    virtual int WindowId() const = 0;
    /// None: no title bar.
    virtual std::optional<std::string> WindowTitle() const = 0;
    virtual engine::GuiStyle WindowStyle() const;
    virtual bool CustomBackground() const { return false; }
    virtual bool InterceptTouchEvent() const { return true; }
    virtual void OnInitialized() {}
    virtual void OnPreLayoutWindow() {}
    virtual void OnWindow(int /*windowId*/) {}
    virtual void OnPostLayoutWindow() {}

    /// The host's draw entry: makes the styles on first use, then LayoutWindow.
    void OnGUIDelegate();
    /// Runs OnInitialized again.
    void Initialize() { OnInitialized(); }
    /// None before the first draw.
    const engine::GuiStyle* SubWindowStyle() const { return _styles ? &_styles->SubWindowStyle : nullptr; }
    void UpdateWindowPosition(float x, float y);
    void UpdateWindowPosition(engine::Vector2 position) { UpdateWindowPosition(position.x, position.y); }
    void ResizeWindow(engine::Vector2 size);

    engine::GuiRect WindowRect;

protected:
    std::optional<Styles> _styles;
};

} // namespace devtools

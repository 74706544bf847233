#pragma once

#include <string>

namespace devtools {

/// A page of the developer overlay. The overlay creates a marked panel (DebugInjector.h) on its
/// scan's worker, so a constructor must not touch engine objects; every other call is on the main
/// thread.
class IDebugPanel {
public:
    virtual ~IDebugPanel() = default;
    /// The tab's caption.
    virtual std::string Title() const = 0;
    /// Tab order, highest first.
    virtual int Priority() const = 0;
    /// The content's height in design units.
    virtual int Height() const = 0;
    /// Whether the overlay swallows touches while the panel is shown.
    virtual bool InterceptTouchEvent() const = 0;
    virtual void OnInitialized() = 0;
    virtual void OnEnable() = 0;
    /// Draws the content with engine::Gui, inside a vertical group.
    virtual void OnDraw() = 0;
    virtual void OnDisable() = 0;
    virtual void OnDestroy() = 0;
};

/// A tab inside a panel; the panels that have tabs draw them, the overlay never does.
class ISubPanel {
public:
    virtual ~ISubPanel() = default;
    virtual std::string Title() const = 0;
    virtual void DrawGUI() = 0;
};

} // namespace devtools

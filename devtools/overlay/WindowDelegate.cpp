/*
 * Runs a window's draw: OnGUIDelegate makes the styles once, then LayoutWindow calls the hooks
 * around engine::Gui::Window and settles the resulting rectangle.
 */
#include "devtools/overlay/WindowDelegate.h"

namespace devtools {

namespace {

/// The overlay's background picture: any opaque dark colour serves.
constexpr engine::Color OdbBackground{0.08f, 0.09f, 0.12f, 1};

} // namespace

WindowDelegate::Styles::Styles(bool customBackground) {
    if (customBackground) {
        WindowStyle.background = OdbBackground;
        WindowStyle.textColor = {1, 1, 1, 1};
    }
    // Copied after the colours are set, so the inner style shares them and differs only in width.
    SubWindowStyle = WindowStyle;
    SubWindowStyle.fixedWidth = UsefulWidth;
}

void WindowDelegate::LayoutWindow() {
    OnPreLayoutWindow();
    const engine::GuiRect asked = WindowRect;
    const engine::GuiRect laidOut = engine::Gui::Window(
        WindowId(), WindowRect, [this](int id) { OnWindow(id); }, WindowTitle(), WindowStyle());
    // A content that moved or resized its window (expanding, collapsing) keeps its rectangle.
    if (WindowRect == asked) {
        WindowRect = laidOut;
    }
    OnPostLayoutWindow();
}

engine::GuiStyle WindowDelegate::WindowStyle() const { return _styles ? _styles->WindowStyle : engine::GuiStyle{}; }

void WindowDelegate::OnGUIDelegate() {
    if (!_styles) {
        // CustomBackground is virtual, so calling it from the base constructor would miss a
        // derived override; at the first draw it resolves correctly.
        _styles.emplace(CustomBackground());
    }
    LayoutWindow();
}

void WindowDelegate::UpdateWindowPosition(float x, float y) {
    WindowRect.x = x;
    WindowRect.y = y;
}

void WindowDelegate::ResizeWindow(engine::Vector2 size) {
    WindowRect.width = size.x;
    WindowRect.height = size.y;
}

} // namespace devtools

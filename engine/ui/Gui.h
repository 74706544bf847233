#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Vector.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ImDrawData;

namespace engine {

/// A rectangle of the immediate-mode interface: origin top-left, y down, in the units of the
/// matrix in effect (design units for the overlay).
struct GuiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    constexpr bool operator==(const GuiRect&) const = default;
};

/// The interface's transform: a point p of the interface shows at p * scale + (x, y) on the screen,
/// in pixels from the top-left corner. No rotation.
struct GuiMatrix {
    float scale = 1;
    float x = 0;
    float y = 0;
    constexpr bool operator==(const GuiMatrix&) const = default;
};

/// The navigation keys the interface's lists read.
enum class GuiKey { UpArrow, DownArrow, LeftArrow, RightArrow, Home, End, PageUp, PageDown };

/// A copy of a skin style, with what the overlay changes on it.
struct GuiStyle {
    float fontSize = 14;
    Color textColor{1, 1, 1, 1};
    float fixedWidth = 0;  ///< 0: as wide as the content
    float fixedHeight = 0; ///< 0: as high as the content
    bool centred = false;
    /// Buttons: where the caption sits, (0, 0) upper left to (1, 1) lower right; none: centred.
    std::optional<Vector2> textAlign;
    /// Groups: drawn in the skin's box (a background with a border) behind their content.
    bool box = false;
    /// Windows: draw the frame, title bar and background (a plain label style draws none).
    bool frame = true;
    /// Windows: an opaque background in place of the skin's.
    std::optional<Color> background;
};

/// One control drawn in a pass: its caption and where it was, in interface units and in screen
/// pixels (top-left origin). Windows report their title as a control too.
struct GuiControl {
    std::string caption;
    GuiRect rect;
    GuiRect screenRect;
    int windowId = 0;
};

/// The engine's immediate-mode interface, over Dear ImGui: every frame at presentation the engine
/// runs one pass in which the OnGUI listeners draw, in the order added. Outside a pass the drawing
/// calls must not be used. The finger (engine::Input's first touch) is the mouse, mapped back
/// through the matrix; a press and release within one frame is held down for a frame. Stores
/// nothing on disk. Main thread only.
class Gui {
public:
    using Listener = std::function<void()>;
    static int AddOnGUI(Listener listener);
    static void RemoveOnGUI(int id);

    /// Runs this frame's pass once (later calls in the same frame do nothing). The engine calls it
    /// before its presentation hooks; with no listener it draws nothing.
    static void Pass();
    /// The last pass's triangles in screen pixels, or nullptr before any pass.
    static ImDrawData* DrawData();
    /// Changes with every new interface context (a renderer then uploads its fonts again).
    static std::uint64_t ContextGeneration();
    /// Makes the interface's context (fonts included) if there is none yet; renderers call it first.
    static void EnsureContext();

    /// The transform for what is drawn next in this pass. One matrix serves a pass: the one in
    /// effect at its last window.
    static GuiMatrix matrix();
    static void SetMatrix(GuiMatrix matrix);

    // Windows.
    /// An automatically laid-out window, id `id`, starting at `rect` and at least its size, drawn by
    /// `content`; returns the rectangle after dragging and layout. No title: no title bar.
    static GuiRect Window(int id, GuiRect rect, const std::function<void(int)>& content,
                          const std::optional<std::string>& title, const GuiStyle& style);
    /// Inside a window's content: the whole window can be dragged (from the next pass on).
    static void DragWindow();
    static void FocusWindow(int id);
    static void BringWindowToFront(int id);

    // Layout inside a window.
    static void BeginHorizontal(const GuiStyle* style = nullptr);
    static void EndHorizontal();
    static void BeginVertical(const GuiStyle* style = nullptr);
    static void EndVertical();
    static void Space(float pixels);
    static void FlexibleSpace();
    /// A scroll view of `height` units (0: the rest of the window); returns the scroll position.
    static Vector2 BeginScrollView(Vector2 position, float height, bool horizontal, bool showBars);
    static void EndScrollView();
    /// Reserves a rectangle in the layout; returns it in the innermost scroll view's content coordinates.
    static GuiRect ReserveRect(float width, float height);
    /// The part of the innermost scroll view's content in view, in content coordinates; x and y
    /// are -1 outside any scroll view.
    static GuiRect VisibleRect();
    /// The finger's press of this pass inside the innermost scroll view, in its content coordinates.
    static std::optional<Vector2> PressInView();
    /// The navigation key pressed (or repeated) in this pass while the innermost scroll view has the
    /// keyboard (it was clicked last), if any.
    static std::optional<GuiKey> KeyPressedInView();
    /// A label clipped to `rect` (content coordinates), taking no layout room; `selected` draws it highlighted.
    static void LabelAt(GuiRect rect, std::string_view text, const GuiStyle* style, bool selected);

    // Controls inside a window.
    static void Label(std::string_view text, const GuiStyle* style = nullptr);
    /// Reserves the label's place in the layout but draws it moved by `offset` (y down).
    static void Label(std::string_view text, const GuiStyle* style, Vector2 offset);
    /// True in the pass in which the button was clicked. Width or height 0: fit the caption.
    static bool Button(std::string_view caption, const GuiStyle* style = nullptr, float width = 0, float height = 0,
                       float minWidth = 0);
    /// A button at a fixed place, outside any window.
    static bool Button(GuiRect rect, std::string_view caption);
    static bool Toggle(bool value, std::string_view caption);
    /// Buttons for `texts`, `perRow` to a row, as wide as the window; returns the chosen index.
    static int SelectionGrid(int selected, const std::vector<std::string>& texts, int perRow);
    static std::string TextField(std::string_view text, float width = 0);
    /// An empty framed box filling the rest of the window.
    static void Box();
    /// The colour behind the buttons that follow (white: the skin's).
    static void SetBackgroundColor(Color color);
    static Color backgroundColor();

    // For tests and scripted runs.
    /// The controls of the last finished pass, in drawing order.
    static std::vector<GuiControl> Controls();
    /// The last control of the last pass with that caption.
    static std::optional<GuiControl> FindControl(std::string_view caption);
    /// Presses the finger at an interface point in the next pass and lifts it in the one after.
    static void Tap(Vector2 point);
    /// Presses a key in the next pass and lets it go in the one after, as the window's keyboard does.
    static void PressKey(GuiKey key);
    /// Taps the control with that caption; false when the last pass drew none.
    static bool TapControl(std::string_view caption);
    /// Whether the text's every character has a glyph in the interface's fonts.
    static bool HasGlyphs(std::string_view text);
    /// Texts whose characters the fonts must carry (added before the context is made).
    static void AddGlyphTexts(const std::vector<std::string_view>& texts);
    /// Destroys the context and forgets listeners, controls and input.
    static void Reset();
};

} // namespace engine

/*
 * Runs an immediate-mode interface on Dear ImGui. Once a frame Pass feeds it input, calls the
 * registered listeners, which build windows and controls through the other Gui calls, and leaves
 * draw data in screen pixels for DrawData. Layout happens in interface units; a matrix converts
 * the result to pixels, and the next pass uses the same matrix to map the finger back. One shared
 * State holds the context, the layout stack, the memory of windows and scroll views, and the
 * recorded controls that can be found and tapped by caption.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Console.h"
#include "engine/core/Input.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

namespace engine {

namespace {

/// Glyphs are rasterised at this size and scaled to the style's size: about what a design unit
/// becomes on a phone screen, so text stays sharp there.
constexpr float FontPixels = 32;
// The size in interface units when no style is given. The font scale is then 14 / 32 = 0.4375.
constexpr float DefaultFontSize = 14;

constexpr const char* LatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* ChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// What is carried from one pass to the next for a window id. `returned` is the rectangle last
// handed to the caller; getting another position back means the caller moved the window.
// `draggable` is set while the content runs and read at the next Window call, as are the two
// pending requests.
struct WindowMemo {
    GuiRect returned;
    bool seen = false;
    bool draggable = false;
    bool focusPending = false;
    bool frontPending = false;
};

// The scroll counterpart of WindowMemo: a position other than `returned` means the caller wants to
// scroll.
struct ScrollMemo {
    Vector2 returned;
    bool seen = false;
};

// One open group, scroll view or window root. `items` counts what was placed in it, which tells
// BeforeItem whether there is a neighbour to sit beside.
struct Layout {
    bool horizontal = false;
    int items = 0;
    float fixedWidth = 0;
    ImVec2 start;
    int box = -1; ///< index into State::boxes
};

/// A boxed group: its content goes to the front channel, the box is drawn behind it at the end.
struct BoxedGroup {
    ImDrawList* drawList = nullptr;
    ImDrawListSplitter splitter;
};

// Owns the ImGui context through a raw pointer, so copying is ruled out. Move assignment merely
// overwrites that pointer: Reset must destroy the old context first and assign from a state that
// has none.
struct State {
    State() = default;
    State(const State&) = delete;
    State& operator=(State&&) = default;
    // The body runs before the members are destroyed, so the context goes while the atlas it uses
    // still exists.
    ~State() {
        if (context != nullptr) {
            ImGui::DestroyContext(context);
        }
    }

    // The atlas outlives contexts: building it is the slow part, and tests make many contexts.
    std::unique_ptr<ImFontAtlas> atlas;
    std::vector<std::string> glyphTexts;
    // Set when glyph texts arrive after the atlas was built; EnsureContext then rebuilds it at the
    // next use.
    bool atlasStale = false;
    ImGuiContext* context = nullptr;
    // Rises with each new context and each Reset, so a renderer can compare numbers to notice that
    // its bindings are out of date.
    std::uint64_t generation = 0;

    std::map<int, Gui::Listener> listeners;
    int nextListener = 1;
    // -1 until a pass has run since the start or the last Reset; DrawData relies on this to return
    // nothing.
    int lastPassFrame = -1;
    bool inPass = false;

    // Three matrices with different lifetimes: the one the caller has set, the one taken by the
    // latest window of this pass, and the one the last finished pass was drawn with. Input uses
    // the last, because the finger points at what is already on screen.
    GuiMatrix matrix;
    GuiMatrix windowMatrix;
    GuiMatrix inputMatrix;

    // The finished list of the last pass, kept apart from the one being built so that lookups
    // during a pass still see a complete set.
    std::vector<GuiControl> controls;
    std::vector<GuiControl> building;

    // The finger as the interface's mouse, in screen pixels (top-left origin).
    bool fingerDown = false;
    // The press was shown in this pass and has to be released in the next.
    bool releaseNext = false;
    // The finger has lifted. Its position is kept for the pass that sees the release and moved off
    // the screen in the following one.
    bool fingerAway = true;
    ImVec2 fingerPixels{-FLT_MAX, -FLT_MAX};
    std::optional<Vector2> tapPending;
    std::optional<GuiKey> keyPending;
    int keyHeld = -1; ///< the key index pressed for one pass

    std::map<int, WindowMemo> windows;
    std::map<std::string, ScrollMemo> scrolls;
    std::vector<Layout> layout;
    std::vector<std::unique_ptr<BoxedGroup>> boxes;
    // One map per open window, counting how often each caption has appeared in it.
    std::vector<std::map<std::string, int>> idCounts;
    int currentWindow = 0;
    // These counters restart every pass, so the nth scroll view, text field or absolute button
    // gets the same id as long as the calls keep their order.
    int absoluteCount = 0;
    int scrollCount = 0;
    int fieldCount = 0;
    Color background{1, 1, 1, 1};
};

State& S() {
    static State state;
    return state;
}

/// The glyph ranges the atlas was built from; it reads them until it is built again.
ImVector<ImWchar>& Ranges() {
    static ImVector<ImWchar> ranges;
    return ranges;
}

const engine::ResetOnce resetOnce{"engine::Gui", [] { Gui::Reset(); }};

void LogRecovery(void*, const char* format, ...) { Console::LogWarning(std::string("[Gui] recovered: ") + format); }

ImVec4 ToIm(Color c) { return {c.r, c.g, c.b, c.a}; }

bool IsWhite(Color c) { return c == Color(1, 1, 1, 1); }

void BuildAtlas(State& s) {
    if (s.atlas == nullptr) {
        s.atlas = std::make_unique<ImFontAtlas>();
    }
    // Drops the old fonts, so no context may still be using them; EnsureContext destroys the
    // context before it calls this.
    s.atlas->Clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(s.atlas->GetGlyphRangesDefault());
    builder.AddRanges(s.atlas->GetGlyphRangesChineseSimplifiedCommon());
    builder.AddText("✔☑☐…：，。！？（）【】");
    for (const auto& text : s.glyphTexts) {
        builder.AddText(text.c_str(), text.c_str() + text.size());
    }
    // BuildRanges appends to the vector, so the earlier ranges have to go first.
    Ranges().clear();
    builder.BuildRanges(&Ranges());
    ImFontConfig config;
    // No oversampling keeps the texture small, which matters with thousands of Chinese glyphs.
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    bool any = false;
    if (std::filesystem::exists(LatinFont)) {
        any = s.atlas->AddFontFromFileTTF(LatinFont, FontPixels, &config, Ranges().Data) != nullptr;
    }
    if (std::filesystem::exists(ChineseFont)) {
        // Merges the Chinese glyphs into the Latin font, so that Fonts[0] covers both. If the
        // Latin font did not load there is nothing to merge into, and this one becomes Fonts[0]
        // itself.
        config.MergeMode = any;
        any = s.atlas->AddFontFromFileTTF(ChineseFont, FontPixels, &config, Ranges().Data) != nullptr || any;
    }
    if (!any) {
        Console::LogWarning(
            "[Gui] neither DejaVu Sans nor WenQuanYi Micro Hei is installed; the built-in font shows ASCII only");
        ImFontConfig fallback;
        fallback.SizePixels = FontPixels;
        s.atlas->AddFontDefault(&fallback);
    }
    s.atlas->Build();
    s.atlas->Fonts[0]->Scale = DefaultFontSize / FontPixels;
    s.atlasStale = false;
}

// The one font that all text shares. Its Scale is therefore global: whoever changes it has to
// restore it.
ImFont* Font() { return S().atlas->Fonts[0]; }

/// Pushes a style's font size and text colour for one control.
class ScopedStyle {
public:
    explicit ScopedStyle(const GuiStyle* style) : m_style(style) {
        if (m_style == nullptr) {
            return;
        }
        // The scale must be set before PushFont, which computes the current text size from it. A
        // font size of 28 gives 28 / 32 = 0.875.
        Font()->Scale = m_style->fontSize / FontPixels;
        ImGui::PushFont(Font());
        ImGui::PushStyleColor(ImGuiCol_Text, ToIm(m_style->textColor));
    }
    ~ScopedStyle() {
        if (m_style == nullptr) {
            return;
        }
        ImGui::PopStyleColor();
        // Restored before PopFont, which computes the size again from the scale it finds.
        Font()->Scale = DefaultFontSize / FontPixels;
        ImGui::PopFont();
    }
    ScopedStyle(const ScopedStyle&) = delete;
    ScopedStyle& operator=(const ScopedStyle&) = delete;

private:
    const GuiStyle* m_style;
};

/// Puts the next control beside the previous one in a horizontal group.
void BeforeItem() {
    // Goes before each control exactly once. The first item of a horizontal group gets no
    // SameLine, which would attach it to whatever came before the group. With no group or window
    // open it does nothing.
    auto& layout = S().layout;
    if (layout.empty()) {
        return;
    }
    if (layout.back().horizontal && layout.back().items > 0) {
        ImGui::SameLine();
    }
    ++layout.back().items;
}

/// A stable id for a caption inside the current window: the caption and how often it came before.
std::string IdLabel(std::string_view caption) {
    // ImGui hides what follows `##` but includes it in the id, so two "OK" buttons become "OK##0"
    // and "OK##1" and stay distinct. An extra "OK" placed earlier shifts the numbers of the later
    // ones.
    auto& s = S();
    const std::string text(caption);
    int n = 0;
    if (!s.idCounts.empty()) {
        n = s.idCounts.back()[text]++;
    }
    return text + "##" + std::to_string(n);
}

// Reads the rectangle of ImGui's last item, so it has to follow the control directly. The screen
// rectangle stays empty until Pass knows the final matrix.
void Record(std::string_view caption) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    S().building.push_back({std::string(caption), {min.x, min.y, max.x - min.x, max.y - min.y}, {}, S().currentWindow});
}

// Raises the measured extent without moving the cursor, so the enclosing group comes out at least
// this wide. It has to run before EndGroup takes the measure.
void WidenTo(float startX, float width) {
    if (width <= 0) {
        return;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CursorMaxPos.x = std::max(window->DC.CursorMaxPos.x, startX + width);
}

// ImGui derives the id from `###` onward, so "Bag###7" and "###7" name the same window. A title
// can change without losing the window's state, and a lookup needs no title.
std::string WindowName(int id) { return "###" + std::to_string(id); }

// The inverse of ToScreen: with scale 2 and offset 10, pixel 110 becomes 50. The -FLT_MAX mark for
// "no pointer" must pass through unchanged, or ImGui would not recognise it.
ImVec2 ToInterface(ImVec2 pixels, GuiMatrix m) {
    if (pixels.x == -FLT_MAX) {
        return pixels;
    }
    return {(pixels.x - m.x) / m.scale, (pixels.y - m.y) / m.scale};
}

constexpr std::pair<GuiKey, ImGuiKey> NavigationKeys[] = {
    {GuiKey::UpArrow, ImGuiKey_UpArrow},     {GuiKey::DownArrow, ImGuiKey_DownArrow},
    {GuiKey::LeftArrow, ImGuiKey_LeftArrow}, {GuiKey::RightArrow, ImGuiKey_RightArrow},
    {GuiKey::Home, ImGuiKey_Home},           {GuiKey::End, ImGuiKey_End},
    {GuiKey::PageUp, ImGuiKey_PageUp},       {GuiKey::PageDown, ImGuiKey_PageDown},
};

// Holds a requested key down for one pass: the previous key is released first, then the pending
// one is pressed.
void FeedKeys(State& s, ImGuiIO& io) {
    if (s.keyHeld >= 0) {
        io.KeysDown[s.keyHeld] = false;
        s.keyHeld = -1;
    }
    if (!s.keyPending) {
        return;
    }
    for (const auto& [key, imKey] : NavigationKeys) {
        // The slot is looked up each time because the key map can change. A key whose slot is out
        // of range is dropped.
        const int index = io.KeyMap[imKey];
        if (key == *s.keyPending && index >= 0 && index < IM_ARRAYSIZE(io.KeysDown)) {
            io.KeysDown[index] = true;
            s.keyHeld = index;
        }
    }
    s.keyPending.reset();
}

// Picks one source per pass: a due release first, then a simulated tap, then real touches. The
// release has to win, or the press shown in the previous pass would never end.
void FeedInput(State& s, ImGuiIO& io) {
    FeedKeys(s, io);
    const float height = static_cast<float>(Application::screenHeight());
    // Moves the pointer away one pass after the lift. ImGui counts a click when the button is
    // released with the pointer still over it, so the release pass needs the old position.
    if (s.fingerAway && !s.fingerDown) {
        s.fingerPixels = {-FLT_MAX, -FLT_MAX};
    }
    s.fingerAway = false;
    if (s.releaseNext) {
        s.releaseNext = false;
        s.fingerDown = false;
        s.fingerAway = true;
    } else if (s.tapPending) {
        const GuiMatrix m = s.inputMatrix;
        // The tap is given in interface units and stored as pixels like a real touch; the
        // conversion at the end of this function turns it back.
        s.fingerPixels = {s.tapPending->x * m.scale + m.x, s.tapPending->y * m.scale + m.y};
        s.tapPending.reset();
        s.fingerDown = true;
        s.releaseNext = true;
    } else if (Input::touchCount() > 0) {
        // The first finger's events of this frame, in order.
        const int finger = Input::GetTouch(0).fingerId;
        // Tells a press that began in this frame from one that an earlier pass has already shown.
        bool wentDown = false;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            if (touch.fingerId != finger) {
                continue;
            }
            // Touches count y from the bottom, the interface from the top: on a screen 1920 high,
            // y 1900 becomes 20.
            s.fingerPixels = {touch.position.x, height - touch.position.y};
            switch (touch.phase) {
            case TouchPhase::Began:
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                wentDown = wentDown || !s.fingerDown;
                s.fingerDown = true;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // An earlier pass has already shown the press, so the release can be shown at
                // once.
                if (s.fingerDown && !wentDown) {
                    s.fingerDown = false;
                    s.fingerAway = true;
                } else {
                    // Down and up in one frame: the interface sees it down now and up in the next pass.
                    s.fingerDown = true;
                    s.releaseNext = true;
                }
                break;
            }
        }
    }
    io.MousePos = ToInterface(s.fingerPixels, s.inputMatrix);
    io.MouseDown[0] = s.fingerDown;
}

// Opens a row or column. For a boxed style the draw list is split in two: the content goes to
// channel 1, and channel 0 is kept for the box, whose size is not known until the group ends.
void BeginGroup(bool horizontal, const GuiStyle* style) {
    auto& s = S();
    BeforeItem();
    int box = -1;
    if (style != nullptr && style->box) {
        auto made = std::make_unique<BoxedGroup>();
        made->drawList = ImGui::GetWindowDrawList();
        made->splitter.Split(made->drawList, 2);
        made->splitter.SetCurrentChannel(made->drawList, 1);
        box = static_cast<int>(s.boxes.size());
        s.boxes.push_back(std::move(made));
    }
    ImGui::BeginGroup();
    s.layout.push_back({horizontal, 0, style != nullptr ? style->fixedWidth : 0, ImGui::GetCursorScreenPos(), box});
}

// Merges the innermost group first, since nested splitters may share a draw list. Boxes left open
// are not drawn, but their content is kept.
void CloseBoxes(State& s) {
    for (auto it = s.boxes.rbegin(); it != s.boxes.rend(); ++it) {
        (*it)->splitter.Merge((*it)->drawList);
    }
    s.boxes.clear();
}

// Changes the draw data in place, so it must run exactly once per Render. Clip rectangles hold two
// corners rather than a size, which is why all four values take the offset.
void ToScreen(ImDrawData* data, GuiMatrix m, ImVec2 screen) {
    for (int n = 0; n < data->CmdListsCount; ++n) {
        ImDrawList* list = data->CmdLists[n];
        for (ImDrawVert& v : list->VtxBuffer) {
            v.pos = {v.pos.x * m.scale + m.x, v.pos.y * m.scale + m.y};
        }
        for (ImDrawCmd& cmd : list->CmdBuffer) {
            cmd.ClipRect = {cmd.ClipRect.x * m.scale + m.x, cmd.ClipRect.y * m.scale + m.y,
                            cmd.ClipRect.z * m.scale + m.x, cmd.ClipRect.w * m.scale + m.y};
        }
    }
    data->DisplayPos = {0, 0};
    data->DisplaySize = screen;
    data->FramebufferScale = {1, 1};
}

} // namespace

// Ids count up from 1 and are not handed out again until Reset, so an old id cannot remove a newer
// listener in between.
int Gui::AddOnGUI(Listener listener) {
    auto& s = S();
    const int id = s.nextListener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Gui::RemoveOnGUI(int id) { S().listeners.erase(id); }

// Makes a usable context current: rebuilds a missing or stale atlas, then reuses the context or
// creates one. Pass and HasGlyphs call it before they touch ImGui.
void Gui::EnsureContext() {
    auto& s = S();
    if (s.atlas == nullptr || s.atlasStale) {
        if (s.context != nullptr) {
            // The context refers to the fonts in the atlas, so it must be gone before they are
            // rebuilt.
            ImGui::DestroyContext(s.context);
            s.context = nullptr;
        }
        BuildAtlas(s);
    }
    if (s.context != nullptr) {
        ImGui::SetCurrentContext(s.context);
        return;
    }
    // Given an atlas from outside, the context does not own it and leaves it alive when destroyed.
    s.context = ImGui::CreateContext(s.atlas.get());
    ++s.generation;
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    // Without file names ImGui writes no settings or log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Lets a window be dragged by its body as well as its title; Window adds NoMove unless
    // DragWindow was called.
    io.ConfigWindowsMoveFromTitleBarOnly = false;
    // Key slots of their own until a window's keyboard maps its scancodes over them.
    for (int i = 0; i < static_cast<int>(std::size(NavigationKeys)); ++i) {
        io.KeyMap[NavigationKeys[i].second] = i + 1;
    }
    // Copy and paste in text fields go through the engine's clipboard: memory headless, the system's in a window.
    io.SetClipboardTextFn = [](void*, const char* text) { Clipboard::SetText(text); };
    io.GetClipboardTextFn = [](void*) -> const char* {
        // ImGui receives a bare pointer, so the text has to outlive the call; it stays valid until
        // the next paste.
        static std::string held;
        held = Clipboard::GetText();
        return held.c_str();
    };
    io.DisplaySize = {static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 4;
    style.WindowTitleAlign = {0.5f, 0.5f};
    style.ItemSpacing = {4, 3};
    style.WindowPadding = {6, 6};
    style.FramePadding = {4, 3};
    // ImGui's larger default minimum would otherwise stretch small windows.
    style.WindowMinSize = {1, 1};
}

std::uint64_t Gui::ContextGeneration() { return S().generation; }

// Runs at most once per frame number, and not at all without listeners or from inside a listener.
// The order is fixed: input before NewFrame, listeners, open boxes merged, Render, and then the
// conversion to pixels.
void Gui::Pass() {
    auto& s = S();
    if (s.listeners.empty() || s.inPass) {
        return;
    }
    const int frame = Time::frameCount();
    if (frame == s.lastPassFrame) {
        return;
    }
    s.lastPassFrame = frame;
    EnsureContext();
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 screen{static_cast<float>(Application::screenWidth()),
                        static_cast<float>(Application::screenHeight())};
    io.DisplaySize = screen;
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-3f); // the interface refuses a zero step
    FeedInput(s, io);
    ImGui::NewFrame();
    s.inPass = true;
    s.building.clear();
    s.layout.clear();
    s.idCounts.clear();
    s.absoluteCount = 0;
    s.scrollCount = 0;
    s.fieldCount = 0;
    s.background = Color(1, 1, 1, 1);
    s.currentWindow = 0;
    // The fallback for a pass that places no window; Window and the absolute Button replace it
    // with the matrix set at that moment.
    s.windowMatrix = s.matrix;
    // Calls copies, so a listener may add or remove listeners without disturbing the loop. Such
    // changes take effect in the next pass.
    std::vector<Listener> listeners;
    for (const auto& [id, listener] : s.listeners) {
        listeners.push_back(listener);
    }
    for (const auto& listener : listeners) {
        // Caught per listener, so the remaining ones still run after one has failed.
        try {
            listener();
        } catch (const std::exception& error) {
            Console::LogError(std::string("[Gui] an interface listener failed: ") + error.what());
            // Close what it left open, so the pass still ends well formed.
            ImGui::ErrorCheckEndFrameRecover(LogRecovery);
            CloseBoxes(s);
            s.layout.clear();
            s.idCounts.clear();
            s.currentWindow = 0;
        }
    }
    s.inPass = false;
    CloseBoxes(s);
    ImGui::Render();
    // One matrix serves the whole pass, that of the last window placed, so windows drawn under
    // different matrices within a pass all end up with this one.
    const GuiMatrix m = s.windowMatrix;
    ToScreen(ImGui::GetDrawData(), m, screen);
    for (auto& control : s.building) {
        control.screenRect = {control.rect.x * m.scale + m.x, control.rect.y * m.scale + m.y,
                              control.rect.width * m.scale, control.rect.height * m.scale};
    }
    // Published once the screen rectangles are filled in.
    s.controls = std::move(s.building);
    s.building.clear();
    s.inputMatrix = m;
}

// Returns null before the first pass. The data belongs to the context and lasts until the next
// pass or until the context is destroyed.
ImDrawData* Gui::DrawData() {
    auto& s = S();
    if (s.context == nullptr || s.lastPassFrame < 0) {
        return nullptr;
    }
    ImGui::SetCurrentContext(s.context);
    ImDrawData* data = ImGui::GetDrawData();
    return data != nullptr && data->Valid ? data : nullptr;
}

GuiMatrix Gui::matrix() { return S().matrix; }

// Affects the windows and absolute buttons placed after the call, and the start of the next pass.
void Gui::SetMatrix(GuiMatrix matrix) { S().matrix = matrix; }

GuiRect Gui::Window(int id, GuiRect rect, const std::function<void(int)>& content,
                    const std::optional<std::string>& title, const GuiStyle& style) {
    auto& s = S();
    WindowMemo& memo = s.windows[id];
    s.windowMatrix = s.matrix;
    // The caller's rectangle wins when it moved the window; otherwise the interface's dragging does.
    if (!memo.seen || memo.returned.x != rect.x || memo.returned.y != rect.y) {
        ImGui::SetNextWindowPos({rect.x, rect.y}, ImGuiCond_Always);
    }
    // The given size is a minimum: automatic resizing lets the window grow with its content but
    // not shrink below this.
    ImGui::SetNextWindowSizeConstraints({rect.width, rect.height}, {FLT_MAX, FLT_MAX});
    ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
    if (!title || !style.frame) {
        flags |= ImGuiWindowFlags_NoTitleBar;
    }
    if (!style.frame) {
        flags |= ImGuiWindowFlags_NoBackground;
    }
    // Based on the DragWindow call of the previous pass, as the flags are needed before the
    // content runs. Clearing it afterwards means a window that stops calling DragWindow becomes
    // fixed again.
    if (!memo.draggable) {
        flags |= ImGuiWindowFlags_NoMove;
    }
    memo.draggable = false;
    int pushed = 0;
    // Begin draws the background and title bar, so the colours need to be pushed just around it.
    // They are popped before the content runs and do not reach the controls.
    if (style.background) {
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ToIm(*style.background));
        ImGui::PushStyleColor(ImGuiCol_TitleBg, ToIm(*style.background));
        ImGui::PushStyleColor(ImGuiCol_TitleBgActive, ToIm(*style.background));
        pushed = 3;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, ToIm(style.textColor));
    ++pushed;
    const std::string name = (title ? *title : std::string()) + WindowName(id);
    ImGui::Begin(name.c_str(), nullptr, flags);
    ImGui::PopStyleColor(pushed);
    if (memo.focusPending) {
        ImGui::FocusWindow(ImGui::GetCurrentWindow());
    }
    if (memo.frontPending) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    }
    memo.focusPending = memo.frontPending = false;
    // Remembers the surrounding window and the stack depths, so that the state can be put back
    // after the content.
    const int previousWindow = s.currentWindow;
    const std::size_t depth = s.layout.size();
    const std::size_t boxes = s.boxes.size();
    s.currentWindow = id;
    s.layout.push_back({});
    s.idCounts.emplace_back();
    {
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        // The window is recorded under its title ahead of its controls. FindControl searches from
        // the end, so a button with the same caption as the window is found first.
        s.building.push_back({title ? *title : std::string(), {pos.x, pos.y, size.x, size.y}, {}, id});
    }
    content(id);
    // A content that returned early leaves its groups open; the window closes them.
    while (s.layout.size() > depth + 1) {
        s.layout.pop_back();
        ImGui::EndGroup();
    }
    // Merges the boxes the content left open without drawing them, down to those that were open
    // before this window.
    while (s.boxes.size() > boxes) {
        s.boxes.back()->splitter.Merge(s.boxes.back()->drawList);
        s.boxes.pop_back();
    }
    s.layout.resize(depth);
    s.idCounts.pop_back();
    // Has to be read before End, while this is still the current window. It includes any dragging
    // and becomes the position compared next time.
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    ImGui::End();
    s.currentWindow = previousWindow;
    memo.returned = {pos.x, pos.y, size.x, size.y};
    memo.seen = true;
    return memo.returned;
}

// Called from inside a window's content. It takes effect at that window's next Window call and
// must be repeated each pass; outside a window it does nothing.
void Gui::DragWindow() {
    auto& s = S();
    if (s.currentWindow != 0) {
        s.windows[s.currentWindow].draggable = true;
    }
}

// Acts at once if a pass is running and ImGui already knows the window. Otherwise the request
// waits in the memo until Window next draws that id.
void Gui::FocusWindow(int id) {
    auto& s = S();
    if (s.context != nullptr && s.inPass) {
        if (ImGuiWindow* window = ImGui::FindWindowByName(WindowName(id).c_str()); window != nullptr) {
            ImGui::FocusWindow(window);
            return;
        }
    }
    s.windows[id].focusPending = true;
}

// Works like FocusWindow but changes the drawing order and not the keyboard focus.
void Gui::BringWindowToFront(int id) {
    auto& s = S();
    if (s.context != nullptr && s.inPass) {
        if (ImGuiWindow* window = ImGui::FindWindowByName(WindowName(id).c_str()); window != nullptr) {
            ImGui::BringWindowToDisplayFront(window);
            return;
        }
    }
    s.windows[id].frontPending = true;
}

void Gui::BeginHorizontal(const GuiStyle* style) { BeginGroup(true, style); }

void Gui::EndHorizontal() {
    auto& s = S();
    if (s.layout.empty()) {
        return;
    }
    // Copied because the entry is popped before its box is drawn.
    const Layout group = s.layout.back();
    WidenTo(group.start.x, group.fixedWidth);
    s.layout.pop_back();
    ImGui::EndGroup();
    // The box is drawn if it is the innermost one still open, which keeps the merges in nesting
    // order.
    if (group.box >= 0 && group.box + 1 == static_cast<int>(s.boxes.size())) {
        BoxedGroup& box = *s.boxes.back();
        // Channel 0 is drawn beneath channel 1, so the box appears behind content that was added
        // earlier. The last item is now the whole group, whose rectangle gives the box its size.
        box.splitter.SetCurrentChannel(box.drawList, 0);
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        const float rounding = ImGui::GetStyle().FrameRounding;
        box.drawList->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_FrameBg), rounding);
        box.drawList->AddRect(min, max, ImGui::GetColorU32(ImGuiCol_Border), rounding);
        box.splitter.Merge(box.drawList);
        s.boxes.pop_back();
    }
}

void Gui::BeginVertical(const GuiStyle* style) { BeginGroup(false, style); }

// Closes whichever group is innermost; its direction makes no difference to the closing.
void Gui::EndVertical() { EndHorizontal(); }

// Leaves the gap along the direction of the current group: sideways in a row, downwards in a
// column or outside any group.
void Gui::Space(float pixels) {
    auto& layout = S().layout;
    const bool horizontal = !layout.empty() && layout.back().horizontal;
    BeforeItem();
    ImGui::Dummy(horizontal ? ImVec2(pixels, 0) : ImVec2(0, pixels));
}

void Gui::FlexibleSpace() {}

Vector2 Gui::BeginScrollView(Vector2 position, float height, bool horizontal, bool showBars) {
    auto& s = S();
    BeforeItem();
    const std::string id = "##scroll" + std::to_string(s.scrollCount++);
    // The key joins window and counter, for example "7##scroll0", so each scroll view keeps its
    // own memory.
    ScrollMemo& memo = s.scrolls[std::to_string(s.currentWindow) + id];
    ImGuiWindowFlags flags = horizontal ? ImGuiWindowFlags_HorizontalScrollbar : 0;
    if (!showBars) {
        flags |= ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground;
    }
    ImGui::BeginChild(id.c_str(), {0, height}, showBars, flags);
    // As with windows, a position differing from the last one returned is a request to scroll.
    // ImGui applies it when the child next begins, so the value returned in this pass may still be
    // the old one.
    if (!memo.seen || memo.returned.x != position.x || memo.returned.y != position.y) {
        ImGui::SetScrollX(position.x);
        ImGui::SetScrollY(position.y);
    }
    memo.returned = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    memo.seen = true;
    s.layout.push_back({horizontal, 0, 0, ImGui::GetCursorScreenPos()});
    return memo.returned;
}

// Pops the layout entry that BeginScrollView pushed; groups opened inside must be closed before
// this.
void Gui::EndScrollView() {
    auto& s = S();
    if (!s.layout.empty()) {
        s.layout.pop_back();
    }
    ImGui::EndChild();
}

// Returns a position relative to the window's content, scrolling included, which is the form
// LabelAt expects.
GuiRect Gui::ReserveRect(float width, float height) {
    BeforeItem();
    const ImVec2 at = ImGui::GetCursorPos();
    ImGui::Dummy({width, height});
    return {at.x, at.y, width, height};
}

GuiRect Gui::VisibleRect() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Outside a scroll view the result is an empty rectangle at (-1, -1), which a caller can tell
    // from a real one by its zero size.
    if ((window->Flags & ImGuiWindowFlags_ChildWindow) == 0) {
        return {-1, -1, 0, 0};
    }
    return {ImGui::GetScrollX(), ImGui::GetScrollY(), ImGui::GetWindowWidth(), ImGui::GetWindowHeight()};
}

std::optional<Vector2> Gui::PressInView() {
    if (!ImGui::IsMouseClicked(0) || !ImGui::IsWindowHovered()) {
        return std::nullopt;
    }
    const ImVec2 mouse = ImGui::GetMousePos();
    const ImVec2 origin = ImGui::GetWindowPos();
    // Gives the press in content coordinates: with the mouse at 150, the view at 100 and a scroll
    // of 400, the result is 450.
    return Vector2{mouse.x - origin.x + ImGui::GetScrollX(), mouse.y - origin.y + ImGui::GetScrollY()};
}

// Reports a key to the focused scroll view alone. A held key repeats, and if several are down the
// first in table order wins.
std::optional<GuiKey> Gui::KeyPressedInView() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if ((window->Flags & ImGuiWindowFlags_ChildWindow) == 0 || !ImGui::IsWindowFocused()) {
        return std::nullopt;
    }
    for (const auto& [key, imKey] : NavigationKeys) {
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(imKey), true)) {
            return key;
        }
    }
    return std::nullopt;
}

// Draws at a content position without advancing the layout, so a long list can reserve its full
// height once and draw just the rows in view.
void Gui::LabelAt(GuiRect rect, std::string_view text, const GuiStyle* style, bool selected) {
    ScopedStyle scoped(style);
    const ImVec2 origin = ImGui::GetWindowPos();
    const ImVec2 min{origin.x + rect.x - ImGui::GetScrollX(), origin.y + rect.y - ImGui::GetScrollY()};
    const ImVec2 max{min.x + rect.width, min.y + rect.height};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (selected) {
        draw->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_Header));
    }
    draw->PushClipRect(min, max, true);
    // A label's inner margin, so the first glyph does not touch the row's edge.
    draw->AddText({min.x + 2, min.y + 1}, ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    draw->PopClipRect();
    S().building.push_back({std::string(text), {min.x, min.y, rect.width, rect.height}, {}, S().currentWindow});
}

void Gui::Label(std::string_view text, const GuiStyle* style) {
    BeforeItem();
    ScopedStyle scoped(style);
    const float fixed = style != nullptr ? style->fixedWidth : 0;
    const float startX = ImGui::GetCursorScreenPos().x;
    if (fixed > 0) {
        // A fixed width wraps longer text. Centring uses the unwrapped width and applies if that
        // fits: text 120 wide in 200 is shifted by 40.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + fixed);
        const float width = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
        if (style->centred && width < fixed) {
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (fixed - width) * 0.5f);
        }
    }
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (fixed > 0) {
        ImGui::PopTextWrapPos();
        WidenTo(startX, fixed);
    }
    Record(text);
}

void Gui::Label(std::string_view text, const GuiStyle* style, Vector2 offset) {
    BeforeItem();
    ScopedStyle scoped(style);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    // Reserves the space at the unshifted place, so the offset moves the drawn text and its
    // recorded rectangle but not the neighbours.
    ImGui::Dummy(size);
    const ImVec2 at{pos.x + offset.x, pos.y + offset.y};
    ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    S().building.push_back({std::string(text), {at.x, at.y, size.x, size.y}, {}, S().currentWindow});
}

bool Gui::Button(std::string_view caption, const GuiStyle* style, float width, float height, float minWidth) {
    auto& s = S();
    BeforeItem();
    ScopedStyle scoped(style);
    int pushed = 0;
    // White stands for "no tint" and keeps the theme's colours. Any other colour is brightened for
    // the hovered and pressed states.
    if (!IsWhite(s.background)) {
        const Color c = s.background;
        ImGui::PushStyleColor(ImGuiCol_Button, ToIm(c));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ToIm(c + Color(0.15f, 0.15f, 0.15f, 0)));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ToIm(c + Color(0.3f, 0.3f, 0.3f, 0)));
        pushed = 3;
    }
    if (minWidth > 0) {
        // A caption 80 wide needs 80 + 2 * 4 = 88 with padding, so a minimum of 100 gives 100 and
        // a minimum of 60 gives 88. A larger explicit width still wins.
        const float fit = ImGui::CalcTextSize(caption.data(), caption.data() + caption.size()).x +
                          ImGui::GetStyle().FramePadding.x * 2;
        width = std::max(width, std::max(fit, minWidth));
    }
    const bool aligned = style != nullptr && style->textAlign.has_value();
    if (aligned) {
        ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, {style->textAlign->x, style->textAlign->y});
    }
    // A caption larger than a fixed box is drawn smaller to fit it, where the box would clip it.
    bool shrunk = false;
    const float before = Font()->Scale;
    if (style != nullptr && width > 0 && height > 0) {
        const ImVec2 text = ImGui::CalcTextSize(caption.data(), caption.data() + caption.size());
        const ImVec2 pad = ImGui::GetStyle().FramePadding;
        // The tighter direction decides: a box 60 wide leaves 52 inside the padding, so text 104
        // wide gets 0.5. The lower bound of 1 avoids dividing by zero for an empty caption.
        const float fit =
            std::min((width - pad.x * 2) / std::max(text.x, 1.0f), (height - pad.y * 2) / std::max(text.y, 1.0f));
        // A box smaller than its own padding gives zero or less, which is no usable scale, so the
        // text keeps its size.
        if (fit < 1 && fit > 0) {
            Font()->Scale = before * fit;
            ImGui::PushFont(Font());
            shrunk = true;
        }
    }
    const bool clicked = ImGui::Button(IdLabel(caption).c_str(), {width, height});
    if (shrunk) {
        // The scale goes back before PopFont, so that the size it computes is the style's again.
        Font()->Scale = before;
        ImGui::PopFont();
    }
    if (aligned) {
        ImGui::PopStyleVar();
    }
    ImGui::PopStyleColor(pushed);
    Record(caption);
    return clicked;
}

bool Gui::Button(GuiRect rect, std::string_view caption) {
    auto& s = S();
    // Each absolute button gets a bare window of its own, numbered from 100000 in call order.
    // Window ids chosen by callers have to stay clear of that range.
    const int id = 100000 + s.absoluteCount++;
    s.windowMatrix = s.matrix;
    ImGui::SetNextWindowPos({rect.x, rect.y}, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin(WindowName(id).c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar();
    const int previousWindow = s.currentWindow;
    s.currentWindow = id;
    const bool clicked = ImGui::Button((std::string(caption) + "##fixed").c_str(), {rect.width, rect.height});
    Record(caption);
    s.currentWindow = previousWindow;
    ImGui::End();
    return clicked;
}

// Keeps no state: the caller passes the present value and stores the one returned, which is
// flipped in the pass that sees the click.
bool Gui::Toggle(bool value, std::string_view caption) {
    BeforeItem();
    ImGui::Checkbox(IdLabel(caption).c_str(), &value);
    Record(caption);
    return value;
}

int Gui::SelectionGrid(int selected, const std::vector<std::string>& texts, int perRow) {
    BeforeItem();
    perRow = std::max(perRow, 1);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float avail = ImGui::GetContentRegionAvail().x;
    // The gaps are taken off before dividing: 308 available, 3 per row and a spacing of 4 give
    // (308 - 8) / 3 = 100.
    const float width = std::max(1.0f, (avail - spacing * static_cast<float>(perRow - 1)) / static_cast<float>(perRow));
    int result = selected;
    ImGui::BeginGroup();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i % static_cast<std::size_t>(perRow) != 0) {
            ImGui::SameLine();
        }
        // An index outside the list, such as -1, highlights nothing and is returned unchanged
        // until a button is clicked.
        const bool on = static_cast<int>(i) == selected;
        if (on) {
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        }
        if (ImGui::Button(IdLabel(texts[i]).c_str(), {width, 0})) {
            result = static_cast<int>(i);
        }
        if (on) {
            ImGui::PopStyleColor();
        }
        Record(texts[i]);
    }
    ImGui::EndGroup();
    return result;
}

// Edits a copy and returns it, so the caller has to pass the result back in the next pass. Text
// beyond 1023 bytes is cut.
std::string Gui::TextField(std::string_view text, float width) {
    auto& s = S();
    BeforeItem();
    char buffer[1024];
    const std::size_t n = std::min(text.size(), sizeof buffer - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    if (width > 0) {
        ImGui::SetNextItemWidth(width);
    }
    // A field has no caption, so its id is its place among the pass's fields. It is also recorded
    // under that id and can be found as "##field0".
    const std::string id = "##field" + std::to_string(s.fieldCount++);
    ImGui::InputText(id.c_str(), buffer, sizeof buffer);
    Record(id);
    return buffer;
}

void Gui::Box() {
    BeforeItem();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    // Takes all the space left, with at least one unit each way for when none remains.
    const ImVec2 size{std::max(avail.x, 1.0f), std::max(avail.y, 1.0f)};
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(size);
    ImGui::GetWindowDrawList()->AddRect(min, {min.x + size.x, min.y + size.y}, ImGui::GetColorU32(ImGuiCol_Border));
}

// Tints the buttons drawn after it until it is changed; the start of a pass sets it back to white.
void Gui::SetBackgroundColor(Color color) { S().background = color; }

Color Gui::backgroundColor() { return S().background; }

std::vector<GuiControl> Gui::Controls() { return S().controls; }

std::optional<GuiControl> Gui::FindControl(std::string_view caption) {
    const auto& controls = S().controls;
    // Searched from the end, so of several controls with the same caption the one drawn last is
    // found.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (it->caption == caption) {
            return *it;
        }
    }
    return std::nullopt;
}

// Takes interface units. The next pass shows the press and the one after it the release, so a
// click needs two passes. A second tap before the first is taken replaces it.
void Gui::Tap(Vector2 point) { S().tapPending = point; }

void Gui::PressKey(GuiKey key) { S().keyPending = key; }

// Aims at the centre of the control as the last finished pass placed it, and returns false if no
// such caption was recorded.
bool Gui::TapControl(std::string_view caption) {
    const auto control = FindControl(caption);
    if (!control) {
        return false;
    }
    Tap({control->rect.x + control->rect.width * 0.5f, control->rect.y + control->rect.height * 0.5f});
    return true;
}

bool Gui::HasGlyphs(std::string_view text) {
    EnsureContext();
    ImFont* font = Font();
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end) {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, p, end);
        if (length <= 0) {
            return false;
        }
        p += length;
        // Control characters such as line breaks have no glyph and are skipped. The lookup without
        // fallback matters, since the normal one would return a substitute for a missing glyph.
        if (c >= 0x20 && font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr) {
            return false;
        }
    }
    return true;
}

void Gui::AddGlyphTexts(const std::vector<std::string_view>& texts) {
    auto& s = S();
    for (std::string_view text : texts) {
        if (std::find(s.glyphTexts.begin(), s.glyphTexts.end(), text) == s.glyphTexts.end()) {
            s.glyphTexts.emplace_back(text);
            // Before the first build there is nothing to redo, because BuildAtlas reads the texts
            // itself. Known texts change nothing and so cause no rebuild.
            s.atlasStale = s.atlasStale || s.atlas != nullptr;
        }
    }
}

void Gui::Reset() {
    auto& s = S();
    // Destroyed by hand because the assignment below overwrites the pointer without running the
    // old state's destructor.
    if (s.context != nullptr) {
        ImGui::DestroyContext(s.context);
        s.context = nullptr;
    }
    // The atlas and the glyph texts stay: they are the same for every run of the process.
    std::unique_ptr<ImFontAtlas> atlas = std::move(s.atlas);
    std::vector<std::string> glyphTexts = std::move(s.glyphTexts);
    const bool stale = s.atlasStale;
    const std::uint64_t generation = s.generation;
    // Drops listeners, window and scroll memory, recorded controls and pending input, and listener
    // ids start from 1 again.
    s = State{};
    s.atlas = std::move(atlas);
    s.glyphTexts = std::move(glyphTexts);
    s.atlasStale = stale;
    s.generation = generation + 1; // renderers drop what they bound to the old context
}

} // namespace engine

/*
 * Hosts the overlay's windows on one persistent scene object, which the static calls find or
 * create before they act on it. One list owns the windows; two more hold plain pointers for
 * drawing and for frame calls, and opening and closing keep the three in step. Draw passes and
 * frame updates walk over copies, because a window may open or close others while it runs. A
 * window closed during a pass is kept alive until the outermost pass ends.
 */
#include "devtools/overlay/DebugBox.h"

#include "devtools/overlay/AlertWindow.h"
#include "devtools/overlay/DebugWindow.h"
#include "devtools/overlay/OverlayTexts.h"
#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <limits>

namespace devtools {

namespace {

engine::ProcessState<engine::Handle<DebugBox>> g_instance{"devtools::DebugBox::Instance"};

} // namespace

DebugBox* DebugBox::GetOrCreateDebugBox() {
    if (DebugBox* host = Get(); host != nullptr) {
        return host;
    }
    // Reached only when a host is made, including when an earlier one has been destroyed.
    engine::Gui::AddGlyphTexts(OverlayTexts());
    engine::SceneObject* object = engine::SceneObject::Create("ODB");
    object->DontDestroyOnLoad();
    auto* host = object->AddComponent<DebugBox>();
    g_instance = engine::Handle<DebugBox>(host);
    return host;
}

// The liveness check makes a destroyed host read as none, so callers never get a stale pointer.
DebugBox* DebugBox::Get() { return g_instance->IsAlive() ? g_instance->Get() : nullptr; }

void DebugBox::Run() {
    DebugBox* host = GetOrCreateDebugBox();
    // An open window is left as it is, neither focused nor raised.
    if (host->FindWindow<DebugWindow>() == nullptr) {
        host->CreateWindow(std::make_unique<DebugWindow>());
    }
}

void DebugBox::Alert(std::string_view message, MessageType type) {
    DebugBox* host = GetOrCreateDebugBox();
    AlertWindow* window = host->FindWindow<AlertWindow>();
    if (window == nullptr) {
        auto made = std::make_unique<AlertWindow>();
        // Taken before the move, because CreateWindow takes over ownership. Later alerts find this
        // window and are added to it.
        window = made.get();
        host->CreateWindow(std::move(made));
    }
    window->ShowAlert(message, type);
}

void DebugBox::Message(const std::optional<MessageSlice>& msg) {
    DebugBox* host = GetOrCreateDebugBox();
    AlertWindow* window = host->FindWindow<AlertWindow>();
    if (window == nullptr) {
        auto made = std::make_unique<AlertWindow>();
        window = made.get();
        host->CreateWindow(std::move(made));
    }
    window->ShowAlert(msg);
}

void DebugBox::BackDebugWindow() {
    if (DebugBox* host = Get(); host != nullptr) {
        if (auto* window = host->FindWindow<DebugWindow>(); window != nullptr) {
            window->OpenFps();
        }
    }
}

void DebugBox::CloseDebugWindow() { CloseWindow<DebugWindow>(); }

void DebugBox::CreateWindow(std::unique_ptr<WindowDelegate> window) {
    if (window == nullptr) {
        return;
    }
    WindowDelegate* raw = window.get();
    // Runs before the window enters any list. If it throws, the window is destroyed and no list
    // holds a pointer to it.
    raw->OnInitialized();
    std::erase(m_onGUIEvent, raw);
    m_onGUIEvent.push_back(raw);
    // Only windows that also implement IFrameHandler are called from Update.
    if (auto* frame = dynamic_cast<IFrameHandler*>(raw); frame != nullptr) {
        std::erase(m_onFrameEvent, frame);
        m_onFrameEvent.push_back(frame);
    }
    _windowDelegates.push_back(std::move(window));
    engine::Gui::FocusWindow(raw->WindowId());
    engine::Gui::BringWindowToFront(raw->WindowId());
}

void DebugBox::DestroyWindow(WindowDelegate* window) {
    if (window == nullptr) {
        return;
    }
    // The pointer is only compared here, so closing a window a second time ends at the check below
    // without touching it.
    auto it = std::find_if(_windowDelegates.begin(), _windowDelegates.end(),
                           [&](const auto& w) { return w.get() == window; });
    if (it == _windowDelegates.end()) {
        return;
    }
    // Leaves both call lists before Dispose, so no draw or frame call can reach a window whose
    // panels are gone.
    std::erase(m_onGUIEvent, window);
    if (auto* frame = dynamic_cast<IFrameHandler*>(window); frame != nullptr) {
        std::erase(m_onFrameEvent, frame);
    }
    if (auto* disposable = dynamic_cast<IDisposable*>(window); disposable != nullptr) {
        disposable->Dispose();
    }
    std::unique_ptr<WindowDelegate> closed = std::move(*it);
    _windowDelegates.erase(it);
    // A button inside a window can close that window, whose own draw call is then still running.
    // Deleting it at once would pull the object from under that call; outside a pass it is
    // destroyed on return.
    if (m_passDepth > 0) {
        m_closed.push_back(std::move(closed)); // a pass may still be inside it
    }
}

std::vector<WindowDelegate*> DebugBox::Windows() const {
    std::vector<WindowDelegate*> windows;
    for (const auto& window : _windowDelegates) {
        windows.push_back(window.get());
    }
    return windows;
}

engine::GuiMatrix DebugBox::CalculateMatrix() const {
    return CalculateMatrix(engine::Application::screenWidth(), engine::Application::screenHeight());
}

// A portrait screen of 980 x 2000 gives scale 960 / 480 = 2 and a vertical offset of (2000 - 1920)
// / 2 = 40. A landscape screen of 1920 x 960 gives scale 1 and a horizontal offset of (1920 - 480)
// / 2 = 720. A square screen takes the landscape branch.
engine::GuiMatrix DebugBox::CalculateMatrix(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (h > w) {
        const float scale = (w - 20) / 480;
        return {scale, 0, (h - 960 * scale) * 0.5f};
    }
    const float scale = h / 960;
    return {scale, (w - 480 * scale) * 0.5f, 0};
}

void DebugBox::Awake() {
    _guiScaledMatrix = CalculateMatrix();
    // This callback and the hit provider both refer to this object, so OnDestroy has to remove
    // both.
    m_listener = engine::Gui::AddOnGUI([this] { DrawPass(); });
    engine::EventSystem::AddHitProvider(this);
}

void DebugBox::Update() {
    // A snapshot: a frame call may open or close windows.
    for (IFrameHandler* handler : std::vector<IFrameHandler*>(m_onFrameEvent)) {
        // A handler closed earlier in this loop may already be deleted, so its address is looked
        // up before it is called. One opened here waits for the next frame.
        if (std::find(m_onFrameEvent.begin(), m_onFrameEvent.end(), handler) != m_onFrameEvent.end()) {
            handler->DoFrame();
        }
    }
}

void DebugBox::OnDestroy() {
    engine::Gui::RemoveOnGUI(m_listener);
    engine::EventSystem::RemoveHitProvider(this);
    // Windows() returns a copy, which the loop needs because DestroyWindow erases from the owning
    // list.
    for (WindowDelegate* window : Windows()) {
        DestroyWindow(window);
    }
}

void DebugBox::DrawPass() {
    const engine::GuiMatrix saved = engine::Gui::matrix();
    engine::Gui::SetMatrix(_guiScaledMatrix);
    // Counts nested passes: an inner pass must not free windows that an outer one is still
    // drawing.
    ++m_passDepth;
    // The windows draw in the order they were opened.
    for (WindowDelegate* window : std::vector<WindowDelegate*>(m_onGUIEvent)) {
        // One closed earlier in this pass (its panel already destroyed) draws no more.
        if (std::find(m_onGUIEvent.begin(), m_onGUIEvent.end(), window) != m_onGUIEvent.end()) {
            window->OnGUIDelegate();
        }
    }
    --m_passDepth;
    if (m_passDepth == 0) {
        m_closed.clear();
    }
    // Other interface listeners must not inherit the overlay's scale.
    engine::Gui::SetMatrix(saved);
}

bool DebugBox::AnyIntercepts() const {
    return std::any_of(_windowDelegates.begin(), _windowDelegates.end(),
                       [](const auto& w) { return w->InterceptTouchEvent(); });
}

// The point is ignored: while one open window intercepts, the whole screen counts as hit.
void DebugBox::Raycast(engine::Vector2 /*screenPoint*/, std::vector<engine::RaycastResult>& hits) {
    if (!AnyIntercepts()) {
        return;
    }
    engine::RaycastResult hit;
    hit.gameObject = gameObject();
    hit.distance = 0;
    hit.index = static_cast<int>(hits.size());
    hit.depth = 0;
    hit.sortingLayer = 0;
    hit.sortingOrder = 10000;
    hits.push_back(hit);
}

int DebugBox::sortOrderPriority() const { return std::numeric_limits<int>::max(); }

int DebugBox::renderOrderPriority() const { return std::numeric_limits<int>::max(); }

} // namespace devtools

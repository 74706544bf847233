/*
 * Routes clipboard reads and writes through one process-wide state: each call uses the installed
 * backend function if there is one and falls back to text held in memory.
 */
#include "engine/core/Clipboard.h"

#include "engine/core/ResetRegistry.h"

namespace engine {

namespace {
struct ClipboardState {
    std::string text;
    Clipboard::Backend backend;
};

ClipboardState& State() {
    static ClipboardState state;
    static const ResetOnce reset{"engine::Clipboard", [] { state = {}; }};
    return state;
}
} // namespace

void Clipboard::SetText(std::string_view text) {
    auto& state = State();
    if (state.backend.set) {
        state.backend.set(text);
        // Returns before the memory copy is touched, so text stored earlier reappears once an
        // empty backend is installed.
        return;
    }
    state.text = text;
}

std::string Clipboard::GetText() {
    auto& state = State();
    return state.backend.get ? state.backend.get() : state.text;
}

void Clipboard::SetBackend(Backend backend) { State().backend = std::move(backend); }

bool Clipboard::HasBackend() {
    const auto& state = State();
    return state.backend.set || state.backend.get;
}

} // namespace engine

/*
 * Records immediate-mode drawing in one process-wide state. Begin opens a primitive, Vertex3 fills
 * it and End moves it to the bounded record; vertices outside such a pair are dropped.
 */
#include "engine/scene/GL.h"

#include "engine/core/ProcessState.h"

#include <optional>

namespace engine {
namespace {

constexpr std::size_t kKept = 64;

struct State {
    std::vector<bool> pixelStack; ///< the pixel-matrix flag saved by each push
    bool pixelMatrix = false;
    engine::Color color = engine::Color::white();
    std::optional<GL::Primitive> open;
    std::vector<GL::Primitive> drawn;
};

State& Gl() {
    static ProcessState<State> state{"engine::GL::State"};
    return *state;
}

} // namespace

bool Material::SetPass(int pass) {
    // Only pass 0 exists; another number is refused and not counted.
    if (pass != 0) {
        return false;
    }
    ++m_passesSet;
    return true;
}

// Saves the flag without changing it, so a LoadPixelMatrix after the push is undone by the
// matching pop.
void GL::PushMatrix() { Gl().pixelStack.push_back(Gl().pixelMatrix); }

void GL::PopMatrix() {
    State& gl = Gl();
    if (!gl.pixelStack.empty()) {
        gl.pixelMatrix = gl.pixelStack.back();
        gl.pixelStack.pop_back();
    }
}

void GL::LoadPixelMatrix() { Gl().pixelMatrix = true; }

void GL::Begin(int mode) {
    State& gl = Gl();
    // The matrix flag is copied now, so later changes do not affect this primitive. One still open
    // is discarded.
    gl.open = Primitive{mode, gl.pixelMatrix, {}, {}};
}

void GL::End() {
    State& gl = Gl();
    if (!gl.open) {
        return;
    }
    // When 64 are held, the oldest goes first to make room.
    if (gl.drawn.size() == kKept) {
        gl.drawn.erase(gl.drawn.begin());
    }
    gl.drawn.push_back(std::move(*gl.open));
    gl.open.reset();
}

// Stays current across primitives until set again.
void GL::Color(engine::Color color) { Gl().color = color; }

void GL::Vertex3(float x, float y, float z) {
    State& gl = Gl();
    if (gl.open) {
        gl.open->vertices.emplace_back(x, y, z);
        gl.open->colors.push_back(gl.color);
    }
}

int GL::MatrixDepth() { return static_cast<int>(Gl().pixelStack.size()); }

const std::vector<GL::Primitive>& GL::Drawn() { return Gl().drawn; }

void GL::ClearDrawn() { Gl().drawn.clear(); }

} // namespace engine

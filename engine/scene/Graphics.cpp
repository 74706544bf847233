/*
 * Records mesh draws in two static lists rather than rendering them: one holds the latest 64
 * across frames, the other the draws of a single frame. DrawMesh feeds both. The frame list is
 * emptied lazily, by the first draw of a new frame, so FrameDraws compares frame numbers before it
 * returns a copy.
 */
#include "engine/scene/Graphics.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr std::size_t MaxDrawn = 64;
ProcessState<std::vector<Graphics::Draw>> s_drawn{"engine::Graphics::Drawn"};
ProcessState<std::vector<Graphics::Draw>> s_frame{"engine::Graphics::Frame"};

int FrameNow() { return Engine::HasCurrent() ? Time::frameCount() : 0; }
} // namespace

void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material* material, int layer) {
    Draw draw{&mesh, {}, matrix, mesh.uv, mesh.triangles, material, layer, FrameNow()};
    draw.vertices.reserve(mesh.vertices.size());
    for (const Vector3& vertex : mesh.vertices) {
        draw.vertices.push_back(matrix.MultiplyPoint(vertex));
    }
    // Entries here share one frame number, so the front one is enough to spot leftovers.
    if (!s_frame->empty() && s_frame->front().frame != draw.frame) {
        s_frame->clear();
    }
    s_frame->push_back(draw);
    if (s_drawn->size() == MaxDrawn) {
        s_drawn->erase(s_drawn->begin());
    }
    s_drawn->push_back(std::move(draw));
}

const std::vector<Graphics::Draw>& Graphics::Drawn() { return *s_drawn; }

void Graphics::ClearDrawn() {
    s_drawn->clear();
    s_frame->clear();
}

std::vector<Graphics::Draw> Graphics::FrameDraws() {
    if (s_frame->empty() || s_frame->front().frame != FrameNow()) {
        return {};
    }
    return *s_frame;
}

} // namespace engine

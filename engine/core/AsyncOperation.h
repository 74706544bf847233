#pragma once

#include <any>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A background load the frame can wait on (a scene load, a resource load).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const noexcept { return m_done; }
    float progress() const noexcept { return m_progress; }
    /// For scene loads: the scene activates only once this is true.
    bool allowSceneActivation = true;

    void SetProgress(float progress) noexcept { m_progress = progress; }
    /// Marks the operation done and runs its completion callbacks once.
    void SetDone() {
        if (m_done) {
            return;
        }
        m_done = true;
        m_progress = 1.0f;
        auto callbacks = std::move(m_completed);
        m_completed.clear();
        for (auto& callback : callbacks) {
            callback(*this);
        }
    }
    /// Runs at completion, or at once when already done.
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (m_done) {
            callback(*this);
        } else {
            m_completed.push_back(std::move(callback));
        }
    }

private:
    bool m_done = false;
    float m_progress = 0;
    std::vector<std::function<void(AsyncOperation&)>> m_completed;
};

/// A resource load request: `asset` is empty when the load found nothing.
class ResourceRequest : public AsyncOperation {
public:
    std::any asset;
    void Complete(std::any loaded) {
        asset = std::move(loaded);
        SetDone();
    }
};

} // namespace engine

#include "engine/core/Task.h"

#include "engine/core/Console.h"
#include "engine/core/ThreadPool.h"

#include <mutex>
#include <unordered_set>
#include <vector>

namespace engine::detail {

namespace {
struct Forgotten {
    std::mutex mutex;
    std::unordered_set<void*> frames;
    std::vector<std::coroutine_handle<>> setAside; ///< parked for good, to end off the workers
};
Forgotten& ForgottenFrames() {
    // Never destroyed: tasks may end on workers while statics go at exit.
    static Forgotten* const forgotten = new Forgotten;
    return *forgotten;
}
} // namespace

void AdoptForgotten(void* frame) {
    Forgotten& forgotten = ForgottenFrames();
    std::lock_guard lock(forgotten.mutex);
    forgotten.frames.insert(frame);
}

void ForgottenEnded(void* frame) noexcept {
    Forgotten& forgotten = ForgottenFrames();
    std::lock_guard lock(forgotten.mutex);
    forgotten.frames.erase(frame);
}

void EndIfForgotten(std::coroutine_handle<> frame) noexcept {
    {
        Forgotten& forgotten = ForgottenFrames();
        std::lock_guard lock(forgotten.mutex);
        if (forgotten.frames.erase(frame.address()) == 0) {
            return;
        }
        if (ThreadPool::OnWorker()) {
            forgotten.setAside.push_back(frame);
            return;
        }
    }
    frame.destroy();
}

void EndSetAsideForgotten() noexcept {
    if (ThreadPool::OnWorker()) {
        return;
    }
    for (;;) {
        std::vector<std::coroutine_handle<>> frames;
        {
            Forgotten& forgotten = ForgottenFrames();
            std::lock_guard lock(forgotten.mutex);
            frames.swap(forgotten.setAside);
        }
        if (frames.empty()) {
            return;
        }
        for (std::coroutine_handle<> frame : frames) {
            frame.destroy();
        }
    }
}

void ReportDetachedTaskError(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        Console::LogUncaughtException("Unobserved task exception");
    }
}

} // namespace engine::detail

/*
 * Drives an archive's two-step load, decode then install, either inline or with the decode on a
 * pool worker; the worker hands over through the shared LoadingTask, whose latch is set last.
 */
#include "runtime/archives/ArchiveLoaders.h"

#include "engine/core/ThreadPool.h"

namespace runtime {

SyncLoader::SyncLoader(std::shared_ptr<IArchive> archive) : _value(std::move(archive)) {
    if (auto* loadable = dynamic_cast<ILoadable*>(_value.get())) {
        loadable->PostLoading(loadable->LoadingOnBackground());
    }
}

AsyncLoader::AsyncLoader(std::shared_ptr<IArchive> archive)
    : _value(std::move(archive)), _loadingTask(std::make_shared<LoadingTask>()) {
    auto loadable = std::dynamic_pointer_cast<ILoadable>(_value);
    if (!loadable) {
        // With nothing to load the latch is set at once, or waiters would block forever.
        _loadingTask->done.Set();
        return;
    }
    // The job holds the archive and the task, not the loader, so a release during the load leaves
    // it valid memory to write to.
    engine::ThreadPool::Shared().Enqueue([loadable, task = _loadingTask] {
        try {
            task->result = loadable->LoadingOnBackground();
        } catch (...) {
            task->error = std::current_exception();
        }
        task->done.Set();
    });
}

void AsyncLoader::TriggerPost() {
    if (_loadingTask->error) {
        std::rethrow_exception(_loadingTask->error);
    }
    if (_postResult) {
        return;
    }
    // The result is moved out below, so a second install would pass an empty one.
    _postResult = true;
    if (auto* loadable = dynamic_cast<ILoadable*>(_value.get())) {
        loadable->PostLoading(std::move(_loadingTask->result));
    }
}

std::shared_ptr<IArchive> AsyncLoader::Value() {
    TriggerPost();
    return _value;
}

std::shared_ptr<ICompletedLoader> AsyncLoader::WhenCompleted() {
    TriggerPost();
    return std::make_shared<CompletedLoader>(_value);
}

} // namespace runtime

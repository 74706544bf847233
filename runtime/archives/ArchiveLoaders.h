#pragma once

#include "runtime/archives/ArchiveTypes.h"
#include "runtime/async/AsyncLatch.h"

#include <exception>
#include <memory>
#include <string>

namespace runtime {

// What the registry caches per archive: a loader, which knows how far the archive's load has come.

class ILoader {
public:
    virtual ~ILoader() = default;
    virtual std::string FilePath() const = 0;
    virtual std::string TempFilePath() const = 0;
};

/// A loader whose archive is loaded and installed.
class ICompletedLoader : public ILoader {
public:
    virtual std::shared_ptr<IArchive> Value() = 0;
};

class ISyncLoader : public ICompletedLoader {};

/// The state of a background load: set once the worker has finished, with a result or an error.
struct LoadingTask {
    AsyncLatch done;
    std::shared_ptr<void> result; ///< written by the worker before `done` is set
    std::exception_ptr error;
};

/// A loader whose archive may still be loading on a worker.
class IAsyncLoader : public ILoader {
public:
    virtual const std::shared_ptr<LoadingTask>& Loading() const = 0;
    /// The archive, its load result installed (once, on the first call). Rethrows a failed load.
    /// Call only once the load is done.
    virtual std::shared_ptr<IArchive> Value() = 0;
    virtual std::shared_ptr<ICompletedLoader> WhenCompleted() = 0;
};

class CompletedLoader : public ICompletedLoader {
public:
    explicit CompletedLoader(std::shared_ptr<IArchive> archive) : _value(std::move(archive)) {}
    std::shared_ptr<IArchive> Value() override { return _value; }
    std::string FilePath() const override { return _value->FilePath(); }
    std::string TempFilePath() const override { return _value->TempFilePath(); }

protected:
    std::shared_ptr<IArchive> _value;
};

/// Loads its archive inline on construction.
class SyncLoader final : public ISyncLoader {
public:
    explicit SyncLoader(std::shared_ptr<IArchive> archive);
    std::shared_ptr<IArchive> Value() override { return _value; }
    std::string FilePath() const override { return _value->FilePath(); }
    std::string TempFilePath() const override { return _value->TempFilePath(); }

private:
    std::shared_ptr<IArchive> _value;
};

/// Starts its archive's load on a worker on construction.
class AsyncLoader final : public IAsyncLoader {
public:
    explicit AsyncLoader(std::shared_ptr<IArchive> archive);
    std::string FilePath() const override { return _value->FilePath(); }
    std::string TempFilePath() const override { return _value->TempFilePath(); }
    const std::shared_ptr<LoadingTask>& Loading() const override { return _loadingTask; }
    std::shared_ptr<IArchive> Value() override;
    std::shared_ptr<ICompletedLoader> WhenCompleted() override;

private:
    void TriggerPost();

    std::shared_ptr<IArchive> _value;
    std::shared_ptr<LoadingTask> _loadingTask;
    bool _postResult = false;
};

} // namespace runtime

#pragma once

#include "runtime/async/CallbackOperation.h"
#include "runtime/core/SerializeSetting.h"
#include "runtime/log/FrameworkLogger.h"

#include <memory>
#include <mutex>
#include <string>

namespace Kelvra {

class KContainer;

enum class ModuleStatus { Uninitialized = 0, Initialized = 1, InitializeFailed = 2 };
enum class InitResult { Success = 0, Failure = 1 };

std::string ToString(ModuleStatus status);

/// A published interface of a module: the container registers a module under every one it publishes.
class IAPI {
public:
    virtual ~IAPI() = default;
};

template <typename T>
class IStatus {
public:
    virtual ~IStatus() = default;
    virtual T CurrentStatus() const = 0;
};

/// The awaitable outcome of a start-up: `co_await *InitTask()` resumes where the awaiting code asked.
using InitOperation = runtime::CallbackOperation<InitResult>;

class IAwaitInit {
public:
    virtual ~IAwaitInit() = default;
    virtual std::shared_ptr<InitOperation> InitTask() const = 0;
};

class IModule {
public:
    virtual ~IModule() = default;
    /// The module's settings asset, or nullptr when it is missing.
    virtual const Kelvra::ModuleSetting* ModuleSetting() const = 0;
    virtual void Init() = 0;
};

/// Base of the framework's feature modules. Made on the main thread (its InitTask completes there);
/// SetStatus may be called from any thread.
class ModuleBase : public IModule, public IStatus<ModuleStatus>, public IAwaitInit {
public:
    ModuleBase();

    /// Logs "Init" at Debug, then runs the module's own start-up (OnInit).
    void Init() final;
    ModuleStatus CurrentStatus() const override;
    std::shared_ptr<InitOperation> InitTask() const override { return InitTaskCompletionSource; }
    virtual Log::ILogger& Logger() = 0;

    /// Full type name, as registration logs name the module.
    virtual std::string ToString() const;

protected:
    /// The module's own start-up; it decides the status, now or later.
    virtual void OnInit() = 0;
    /// Records a changed status; Initialized or InitializeFailed settles InitTask, once.
    virtual void SetStatus(ModuleStatus status);
    bool InitSucceed() const { return CurrentStatus() == ModuleStatus::Initialized; }

    const std::shared_ptr<InitOperation> InitTaskCompletionSource;

private:
    friend class KContainer;

    mutable std::mutex _statusLock;
    ModuleStatus Status = ModuleStatus::Uninitialized;
    bool m_initSettled = false;
};

} // namespace Kelvra

#pragma once

#include "runtime/core/ModuleBase.h"
#include "runtime/core/SerializeSetting.h"
#include "runtime/core/TypeNames.h"
#include "runtime/log/FrameworkLogger.h"

#include <fmt/format.h>

#include <mutex>
#include <string>
#include <typeinfo>

namespace Kelvra {

enum class ServiceStatus { Uninitialized = 0, Initialized = 1, InitializeFailed = 2 };

std::string ToString(ServiceStatus status);

/// A backend service of the module interface T.
template <typename T>
class IService {
public:
    virtual ~IService() = default;
    virtual void Init(T* module) = 0;
};

/// Base of the framework's backend services: a settings gate in front of the service's own start-up.
/// SetStatus may be called from any thread.
template <typename T>
class ServiceBase : public IService<T>, public IStatus<ServiceStatus> {
public:
    /// Skips a service whose settings record is missing or disabled, and one already initialised;
    /// otherwise remembers the module and runs the service's own start-up (OnInit).
    void Init(T* module) final {
        const Kelvra::ServiceSetting* setting = ServiceSetting();
        if (setting == nullptr || !setting->Enable) {
            Logger().Log(fmt::format("{0} Disabled", ToString()), LogLevel::Debug);
            return;
        }
        if (CurrentStatus() == ServiceStatus::Initialized) {
            return;
        }
        Module = module;
        Logger().Log("Init", LogLevel::Debug);
        OnInit(module);
    }

    ServiceStatus CurrentStatus() const override {
        std::lock_guard lock(_statusLock);
        return Status;
    }

    /// The service's settings record inside its module's asset, or nullptr when it has none.
    virtual const Kelvra::ServiceSetting* ServiceSetting() const = 0;
    virtual Log::ILogger& Logger() = 0;
    /// Full type name, as the "Disabled" line names the service.
    virtual std::string ToString() const { return runtime::FullTypeName(typeid(*this)); }

protected:
    bool InitSucceed() const { return CurrentStatus() == ServiceStatus::Initialized; }
    /// The service's own start-up.
    virtual void OnInit(T* module) = 0;
    virtual void SetStatus(ServiceStatus status) {
        {
            std::lock_guard lock(_statusLock);
            if (status == Status) {
                return;
            }
            Status = status;
        }
        Logger().Log(fmt::format("SetStatus : {0}", Kelvra::ToString(status)), LogLevel::Debug);
    }

    /// The module this service belongs to; set by Init before the service's own start-up.
    T* Module = nullptr;

private:
    mutable std::mutex _statusLock;
    ServiceStatus Status = ServiceStatus::Uninitialized;
};

} // namespace Kelvra

#include "runtime/core/ModuleBase.h"

#include "runtime/core/ServiceBase.h"
#include "runtime/core/TypeNames.h"

#include <fmt/format.h>

#include <optional>
#include <typeinfo>

namespace Kelvra {

std::string ToString(ModuleStatus status) {
    switch (status) {
    case ModuleStatus::Uninitialized: return "Uninitialized";
    case ModuleStatus::Initialized: return "Initialized";
    case ModuleStatus::InitializeFailed: return "InitializeFailed";
    }
    return std::to_string(static_cast<int>(status));
}

std::string ToString(ServiceStatus status) {
    switch (status) {
    case ServiceStatus::Uninitialized: return "Uninitialized";
    case ServiceStatus::Initialized: return "Initialized";
    case ServiceStatus::InitializeFailed: return "InitializeFailed";
    }
    return std::to_string(static_cast<int>(status));
}

ModuleBase::ModuleBase() : InitTaskCompletionSource(std::make_shared<InitOperation>(true)) {}

void ModuleBase::Init() {
    Logger().Log("Init", LogLevel::Debug);
    OnInit();
}

ModuleStatus ModuleBase::CurrentStatus() const {
    std::lock_guard lock(_statusLock);
    return Status;
}

std::string ModuleBase::ToString() const { return runtime::FullTypeName(typeid(*this)); }

void ModuleBase::SetStatus(ModuleStatus status) {
    std::optional<InitResult> settle;
    {
        std::lock_guard lock(_statusLock);
        if (status == Status) {
            return;
        }
        Status = status;
        if (!m_initSettled && status != ModuleStatus::Uninitialized) {
            m_initSettled = true;
            settle = status == ModuleStatus::Initialized ? InitResult::Success : InitResult::Failure;
        }
    }
    // Outside the lock: a continuation that runs inline may set the status again.
    Logger().Log(fmt::format("SetStatus : {0}", Kelvra::ToString(status)), LogLevel::Debug);
    if (settle) {
        InitTaskCompletionSource->NotifyCompleted(*settle);
    }
}

} // namespace Kelvra

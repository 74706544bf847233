#pragma once

#include "engine/core/ProcessState.h"
#include "runtime/log/FrameworkLogger.h"
#include "runtime/log/ModuleLogger.h"

#include <string>
#include <string_view>

namespace Kelvra::UserValueEvent {

/// "K_USER_VALUE_EVENT : text" at the settings asset's level (None without it).
class UserValueEventLogger final : public Log::ModuleLogger {
public:
    static UserValueEventLogger& Instance();

private:
    friend class engine::ProcessState<UserValueEventLogger>;
    UserValueEventLogger();
};

} // namespace Kelvra::UserValueEvent

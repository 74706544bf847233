#pragma once

#include "game/foundation/common/ExperimentGroup.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kelvra {

using game::ExperimentGroup;

enum class ExperimentMode : std::int32_t { Local = 0, Remote = 1 };
enum class GroupSource : std::int32_t { OriginGroup = 1, ForceGroup = 2, DistributeGroup = 3 };
enum class ExperimentObject : std::int32_t { All = 0, OnlyNewUser = 1, OnlyUpgradeUser = 2, OnlyExperimentUser = 3 };
enum class GroupConflictStrategy : std::int32_t { NotSupported = 0, RegroupNewUser = 1, RegroupAll = 2 };
enum class DistributeObject : std::int32_t { All = 0, NewUser = 1, OldUser = 2 };

/// "Invalidate", "A" .. "Z"; the number for a value without a name.
std::string GroupName(ExperimentGroup group);
std::string_view ToString(GroupSource source) noexcept;

/// Whether an experiment name may become part of a file name: [A-Za-z0-9_.-]+ and not "." or "..".
bool IsSafeExperimentName(std::string_view name) noexcept;

/// The view of one opened experiment.
class IExperiment {
public:
    virtual ~IExperiment() = default;
    virtual const std::string& Name() const = 0;
    virtual ExperimentGroup Group() const = 0;
    virtual Kelvra::ExperimentMode ExperimentMode() const = 0;
    virtual int GroupCount() const = 0;
    virtual int Id() const = 0;
    virtual Kelvra::GroupSource GroupSource() const = 0;
};

} // namespace Kelvra

#pragma once

#include <string>
#include <typeinfo>

namespace runtime {

/// The name of a type with its namespaces, such as "Kelvra::CoreSetting".
std::string FullTypeName(const std::type_info& type);
/// The name of a type without its namespaces, such as "CoreSetting".
std::string SimpleTypeName(const std::type_info& type);

} // namespace runtime

/*
 * Yields readable type names by demangling, or the raw name when that fails.
 */
#include "runtime/core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>

namespace runtime {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc; free accepts the null of a failure.
    std::free(demangled);
    return name;
}

} // namespace runtime

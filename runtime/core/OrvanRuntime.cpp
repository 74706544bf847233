/*
 * Decides from the application identifier's text alone whether this is a debug package: "x.test"
 * counts, "x.test2" does not.
 */
#include "runtime/core/OrvanRuntime.h"

#include "engine/core/Application.h"

#include <string>

namespace runtime {

bool OrvanRuntime::IsDebugPackage() {
    const std::string id = engine::Application::identifier();
    return id.empty() || id.ends_with(".inner") || id.ends_with(".test") ||
           id.find("DefaultCompany") != std::string::npos;
}

} // namespace runtime

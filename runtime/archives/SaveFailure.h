#pragma once

#include "engine/core/Task.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace runtime {

/// Saves `archive`; nullopt once it is saved, else why not: the write's error ("unknown error"
/// without one) or what the save threw.
template <class Archive>
engine::Task<std::optional<std::string>> SaveFailure(std::shared_ptr<Archive> archive) {
    std::optional<std::string> why;
    try {
        if (!co_await archive->Save()) {
            why = archive->LastSaveError().value_or("unknown error");
        }
    } catch (const std::exception& error) {
        why = error.what();
    }
    co_return why;
}

} // namespace runtime

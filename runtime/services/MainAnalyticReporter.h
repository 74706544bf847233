#pragma once

#include "runtime/core/K.h"

#include <memory>
#include <mutex>

namespace runtime {

/// A condition that sends to the main analytics backend only, made on first use once the analysis service
/// can be resolved. Safe to share between threads.
class MainAnalyticReporter {
public:
    /// The reporter, or null while no analysis service is registered.
    std::shared_ptr<Kelvra::ICondition> Get() {
        std::lock_guard lock(m_mutex);
        if (!m_reporter) {
            if (auto* analysis = Kelvra::K::Resolve<Kelvra::IAnalysis>()) {
                m_reporter = analysis->CreateCondition(&IsMainBackend);
            }
        }
        return m_reporter;
    }

    void Reset() {
        std::lock_guard lock(m_mutex);
        m_reporter.reset();
    }

private:
    static bool IsMainBackend(Kelvra::Service::Platform platform) {
        return platform == Kelvra::Service::Platform::Firebase;
    }

    std::mutex m_mutex;
    std::shared_ptr<Kelvra::ICondition> m_reporter;
};

} // namespace runtime

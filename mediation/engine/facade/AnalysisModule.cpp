/*
 * Passes events from any thread to one sender on the Orvan thread. SendEvent sends directly when
 * already there and posts otherwise; SendOnMain then prefers the hook in FormatServices and falls
 * back to a sender built on the framework's analytics. Without either, the event is dropped.
 */
#include "mediation/engine/facade/AnalysisModule.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "mediation/engine/FormatServices.h"
#include "runtime/async/OrvanSyncContext.h"
#include "runtime/core/K.h"

#include <exception>
#include <memory>
#include <utility>

namespace OrvanMediation::Analytics {

namespace {

// Reached only through SendOnMain, which runs on the Orvan thread, so the pointer has no lock.
std::shared_ptr<Kelvra::ICondition>& Sender() {
    static engine::ProcessState<std::shared_ptr<Kelvra::ICondition>> sender{
        "OrvanMediation::Analytics::AnalysisModule"};
    return *sender;
}

/// The sender over the framework's analytics, made once the framework offers one (the library may
/// be touched before the framework's modules are registered).
Kelvra::ICondition* FindSender() {
    auto& sender = Sender();
    // A failed lookup leaves the pointer null, so the next event tries again; once made, the
    // sender is reused.
    if (!sender) {
        if (auto* analysis = Kelvra::K::Resolve<Kelvra::IAnalysis>()) {
            sender = analysis->CreateCondition(
                [](Kelvra::Service::Platform platform) { return platform == Kelvra::Service::Platform::Firebase; });
        }
    }
    return sender.get();
}

void SendOnMain(std::string eventName, bool isSensitivity, std::vector<Kelvra::EventParameter> parameters) {
    try {
        // A sender installed through the services (a test's, or the root's) stands in for the framework's.
        if (const auto& send = FormatServices::Get().SendEvent) {
            // The hook receives the name and parameters but not isSensitivity, and the return
            // keeps the event from being sent twice.
            hooks::Call(send, std::move(eventName), std::move(parameters));
            return;
        }
        if (auto* sender = FindSender()) {
            sender->SendEvent(std::move(eventName), isSensitivity, std::move(parameters));
        }
    } catch (const std::exception& error) {
        engine::Console::Log(std::string("Analytic error:") + error.what());
    }
}

} // namespace

void AnalysisModule::SendEvent(std::string eventName, std::vector<Kelvra::EventParameter> parameters) {
    SendEvent(std::move(eventName), false, std::move(parameters));
}

void AnalysisModule::SendEvent(std::string eventName, bool isSensitivity,
                               std::vector<Kelvra::EventParameter> parameters) {
    // On the Orvan thread the send is finished before the call returns; from another thread it
    // happens later.
    if (runtime::OrvanSyncContext::IsOrvanThread()) {
        SendOnMain(std::move(eventName), isSensitivity, std::move(parameters));
        return;
    }
    runtime::OrvanSyncContext::Post(
        [eventName = std::move(eventName), isSensitivity, parameters = std::move(parameters)]() mutable {
            SendOnMain(std::move(eventName), isSensitivity, std::move(parameters));
        });
}

} // namespace OrvanMediation::Analytics

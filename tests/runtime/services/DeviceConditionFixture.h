/*
 * Prepares a device for the thermal and memory-advice tests and turns the analytics they send into
 * plain text lines that can be compared whole. The constructor registers both native libraries,
 * chooses an ARM64 processor and API level 33, and installs the recording analytics. A test
 * changes what it needs before it starts a module, then reads Sent, which rebuilds the full list
 * on each call and consumes nothing.
 */
#pragma once

#include "engine/core/Application.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidBuildStandIn.h"
#include "engine/platform/MemoryAdviceNative.h"
#include "engine/platform/ThermalNative.h"
#include "runtime/FrameworkFixture.h"
#include "runtime/RecordingAnalysis.h"
#include "runtime/core/K.h"
#include "runtime/services/DynamicPerformance.h"
#include "runtime/services/MemoryAdvice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A phone of the given API level with the memory-advice and thermal stand-ins, and the framework's
/// stand-in analytics recording what is sent.
struct DeviceConditionTest : FrameworkTest {
    DeviceConditionTest() {
        engine::MemoryAdviceNative::Register();
        engine::ThermalNative::Register();
        engine::Application::SetProcessorType("ARM64 FP ASIMD AES");
        SetApiLevel(33);
        Kelvra::K::Reset(RecordingAnalysis::Table());
    }

    static void SetApiLevel(int level) { engine::AndroidBuildStandIn::Register(level); }

    /// What the stand-in analytics received, as "name key=value ..." lines, with the backends reached.
    std::vector<std::string> Sent() {
        // The cast gives null when the resolved service is not the recording one, and the list is
        // then empty.
        auto* analysis = dynamic_cast<RecordingAnalysis*>(Kelvra::K::Resolve<Kelvra::IAnalysis>());
        std::vector<std::string> lines;
        if (analysis == nullptr) {
            return lines;
        }
        for (const auto& sent : analysis->Sent()) {
            std::string line = sent.event.EventName;
            for (const auto& parameter : sent.event.Parameters) {
                line += " " + parameter.Key + "=";
                // Integers print bare and strings in quotes, so 2 and "2" stay distinct. What
                // remains is read as a double, which to_string prints with six decimals: 0.5
                // becomes 0.500000.
                if (auto* i = std::get_if<std::int64_t>(&parameter.Value)) {
                    line += std::to_string(*i);
                } else if (auto* text = std::get_if<std::string>(&parameter.Value)) {
                    line += "\"" + *text + "\"";
                } else {
                    line += std::to_string(std::get<double>(parameter.Value));
                }
            }
            for (auto platform : sent.platforms) {
                line += platform == Kelvra::Service::Platform::Firebase ? " ->main" : " ->social";
            }
            lines.push_back(line);
        }
        return lines;
    }
};

/*
 * Pins down what Console promises while a sink is being called: removal from another thread waits
 * for the call to end, yet a sink may log or remove itself from inside its own call.
 */
#include "engine/core/Console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

// A capture destroyed while a worker thread is writing: the worker must not reach the freed capture.
TEST(ConsoleTest, RemovingASinkWaitsForACallOnAnotherThread) {
    std::promise<void> entered;
    std::promise<void> release;
    auto releaseFuture = release.get_future().share();
    bool finished = false;
    const int id = engine::Console::AddSink([&](engine::LogType, std::string_view text) {
        // Other lines must be skipped, as a second set_value on the same promise would throw.
        if (text != "from the worker") {
            return;
        }
        entered.set_value();
        releaseFuture.wait();
        finished = true;
    });
    std::thread worker([] { engine::Console::Log("from the worker"); });
    // Removal starts only once the worker is known to be inside the sink.
    entered.get_future().wait();

    auto removal = std::async(std::launch::async, [&] {
        engine::Console::RemoveSink(id);
        // Read after RemoveSink returns, so true proves that the call had ended by then.
        return finished;
    });
    EXPECT_EQ(removal.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "the sink was removed while a call was still inside it";
    release.set_value();
    EXPECT_TRUE(removal.get());
    worker.join();
}

TEST(ConsoleTest, ASinkMayLogAndRemoveItselfFromInsideACall) {
    engine::ConsoleCapture capture;
    int calls = 0;
    // Declared ahead of the sink, which captures it by reference and reads it after AddSink has
    // returned.
    int id = 0;
    id = engine::Console::AddSink([&](engine::LogType, std::string_view text) {
        ++calls;
        if (text == "first") {
            engine::Console::Log("nested");
            engine::Console::RemoveSink(id);
        }
    });
    engine::Console::Log("first");
    engine::Console::Log("second");
    EXPECT_EQ(calls, 2); // "first" and the nested line, not "second"
    EXPECT_TRUE(capture.Contains("nested"));
    EXPECT_TRUE(capture.Contains("second"));
}

#include "mediation/engine/core/SingleThread.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using OrvanMediation::EventSendHandler;
using OrvanMediation::SingleThread;

namespace {

/// Waits (without a time limit: a lost action hangs the test, which the test runner reports) until
/// `count` marks were made.
class Marks {
public:
    void Add(int value) {
        std::lock_guard lock(m_mutex);
        m_values.push_back(value);
        m_changed.notify_all();
    }
    std::vector<int> WaitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_values.size() >= count; });
        return m_values;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_values;
};

struct SingleThreadTest : ::testing::Test {
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
};

} // namespace

TEST_F(SingleThreadTest, RunsQueuedActionsInOrderOnItsOwnThread) {
    SingleThread thread(false);
    thread.SetName("Worker");
    EXPECT_EQ(thread.Name(), "Worker");
    Marks marks;
    std::thread::id ranOn;
    // Queued before the start: they wait for the worker.
    thread.QueueTask([&] { marks.Add(1); });
    thread.QueueTask(nullptr); // bound to nothing: skipped
    thread.Start();
    thread.QueueTask([&] {
        ranOn = std::this_thread::get_id();
        marks.Add(2);
    });
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                thread.QueueTask([&marks, t, i] { marks.Add(100 * (t + 1) + i); });
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    std::vector<int> seen = marks.WaitFor(102);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 102u) << "every action once";
    // Each poster's actions keep their order.
    for (int t = 0; t < 4; ++t) {
        int last = -1;
        for (int value : seen) {
            if (value / 100 == t + 1) {
                EXPECT_GT(value % 100, last);
                last = value % 100;
            }
        }
    }
}

TEST_F(SingleThreadTest, AnActionThatThrowsEndsTheWorker) {
    engine::ConsoleCapture console;
    Marks marks;
    {
        SingleThread thread(false);
        thread.Start();
        thread.QueueTask([&] { marks.Add(1); });
        marks.WaitFor(1);
        thread.QueueTask([&] {
            marks.Add(2);
            throw std::runtime_error("send failed");
        });
        thread.QueueTask([&] { marks.Add(3); }); // may share the failing batch or come later: never runs
        marks.WaitFor(2);
        thread.QueueTask([&] { marks.Add(4); });
    } // joins the ended worker
    EXPECT_EQ(marks.WaitFor(2), (std::vector<int>{1, 2}));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "send failed"));
}

TEST_F(SingleThreadTest, TheEventSendThreadIsMadeOnFirstUseAndIdsStartAtZero) {
    EXPECT_EQ(EventSendHandler::Thread(), nullptr);
    Marks marks;
    EventSendHandler::QueueTask([&] { marks.Add(7); });
    ASSERT_NE(EventSendHandler::Thread(), nullptr);
    EXPECT_EQ(EventSendHandler::Thread()->Name(), "EventSendThread");
    EXPECT_EQ(marks.WaitFor(1), std::vector<int>{7});

    EXPECT_EQ(EventSendHandler::IdGenerator::IncreaseAndGetId(), 0);
    EXPECT_EQ(EventSendHandler::IdGenerator::IncreaseAndGetId(), 1);
    std::vector<std::thread> takers;
    std::mutex mutex;
    std::set<int> ids;
    for (int t = 0; t < 4; ++t) {
        takers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                int id = EventSendHandler::IdGenerator::IncreaseAndGetId();
                std::lock_guard lock(mutex);
                ids.insert(id);
            }
        });
    }
    for (auto& taker : takers) {
        taker.join();
    }
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_EQ(*ids.begin(), 2);
    EXPECT_EQ(*ids.rbegin(), 201);
}

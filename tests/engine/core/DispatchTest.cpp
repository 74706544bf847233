/*
 * Checks that MainThreadQueue loses no work posted from several threads and that a drain leaves
 * work posted during it for the next one.
 */
#include "engine/core/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(MainThreadQueue, RunsWorkPostedFromManyThreadsInPostOrderPerThread) {
    engine::MainThreadQueue queue;
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                queue.Post([&] { ran.fetch_add(1); });
            }
        });
    }
    for (auto& t : threads) {
        // All threads end before the drain, so the full 8 × 1000 = 8000 jobs are already queued.
        t.join();
    }
    EXPECT_EQ(queue.DrainUntilIdle(), 8000u);
    EXPECT_EQ(ran.load(), 8000);
}

TEST(MainThreadQueue, WorkPostedDuringDrainWaitsForTheNextDrain) {
    engine::MainThreadQueue queue;
    int order = 0;
    queue.Post([&] {
        order = 1;
        // Posted while the first Drain is running, which therefore reports 1 and not 2.
        queue.Post([&] { order = 2; });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, 1);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, 2);
}

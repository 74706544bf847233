#include "engine/platform/GamesServices.h"

#include "engine/core/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using engine::GamesServices;
using engine::SavedGameMetadata;
using engine::SavedGameStatus;

struct GamesServicesTest : ::testing::Test {
    engine::MainThreadQueue main;
    // Refers to the queue, so the queue is declared before it and destroyed after it.
    engine::ScopedDispatchContext onMain{&main};
    GamesServices platform;
    engine::SavedGameClient& client = *platform.SavedGame();

    // Opens a slot and waits for the answer. The callback writes to a local through a reference,
    // so the answer must have arrived by the end of the drain; use this only in a delivery mode
    // where that holds.
    SavedGameMetadata Open(const std::string& name) {
        SavedGameMetadata opened;
        client.OpenSlot(name, engine::DataSource::CacheOrNetwork, engine::ConflictPolicy::MostRecentlySaved,
                        [&](SavedGameStatus status, SavedGameMetadata slot) {
                            EXPECT_EQ(status, SavedGameStatus::Success);
                            opened = std::move(slot);
                        });
        main.DrainUntilIdle();
        return opened;
    }
};

TEST_F(GamesServicesTest, OpeningCreatesTheSlotAndCommitsNeedAnOpenedOne) {
    SavedGameMetadata opened = Open("slot");
    EXPECT_NE(opened.openToken, 0u);
    ASSERT_TRUE(platform.Slot("slot"));

    SavedGameStatus status{};
    // This metadata is built by hand with zeros, while a real open gives a nonzero token. Knowing
    // the slot's name must not be enough to commit, and the slot's description has to stay empty
    // afterwards.
    client.CommitSlot(SavedGameMetadata{"slot", "", 0, 0}, {std::string("forged")}, {1},
                      [&](SavedGameStatus s, SavedGameMetadata) { status = s; });
    main.DrainUntilIdle();
    EXPECT_NE(status, SavedGameStatus::Success);
    EXPECT_EQ(platform.Slot("slot")->description, "");

    // A fixed clock makes the modification time of the next commit an exact value to compare with.
    platform.SetClock([] { return std::int64_t{42}; });
    SavedGameMetadata committed;
    client.CommitSlot(opened, {std::string("described")}, {1, 2, 3}, [&](SavedGameStatus s, SavedGameMetadata m) {
        status = s;
        committed = std::move(m);
    });
    main.DrainUntilIdle();
    EXPECT_EQ(status, SavedGameStatus::Success);
    EXPECT_EQ(committed.description, "described");
    EXPECT_EQ(committed.lastModifiedMs, 42);
    EXPECT_EQ(platform.Slot("slot")->data, (std::vector<std::uint8_t>{1, 2, 3}));

    std::vector<std::uint8_t> read;
    // Uses the metadata from the open, not the one the commit returned: it is still good for
    // reading and yields the newly committed bytes.
    client.ReadSlot(opened, [&](SavedGameStatus, std::vector<std::uint8_t> data) { read = std::move(data); });
    main.DrainUntilIdle();
    EXPECT_EQ(read, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(GamesServicesTest, AnswersComeAsTheDeliveryModeSays) {
    int answered = 0;
    auto list = [&] { client.ListSlots(engine::DataSource::CacheOrNetwork, [&](auto, auto) { ++answered; }); };

    list(); // posted
    EXPECT_EQ(answered, 0);
    main.DrainUntilIdle();
    EXPECT_EQ(answered, 1);

    platform.SetDelivery(GamesServices::Delivery::Inline);
    list();
    EXPECT_EQ(answered, 2);

    platform.SetDelivery(GamesServices::Delivery::Hold);
    list();
    // Draining does not bring out a held answer, because it has not been put in the queue yet.
    // After the release the queue is drained once more before the count is checked.
    main.DrainUntilIdle();
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(platform.HeldCount(), 1u);
    EXPECT_EQ(platform.ReleaseHeld(), 1u);
    main.DrainUntilIdle();
    EXPECT_EQ(answered, 3);

    platform.SetDelivery(GamesServices::Delivery::Worker);
    std::atomic<int> thread{0};
    client.ListSlots(engine::DataSource::CacheOrNetwork, [&](auto, auto) { thread = engine::CurrentThreadId(); });
    // Zero means no answer yet, so the wait relies on thread ids being nonzero. The main queue is
    // not drained here, so the answer has to come from the worker itself.
    while (thread == 0) {
    }
    EXPECT_NE(thread.load(), engine::CurrentThreadId());
    // Three requests made through list and the direct one above; the count covers requests in
    // every mode used.
    EXPECT_EQ(platform.Calls(GamesServices::Request::List), 4);
}

TEST_F(GamesServicesTest, ScriptedFailuresAndSignIn) {
    platform.FailNext(GamesServices::Request::Open, SavedGameStatus::TimedOut);
    SavedGameStatus status{};
    client.OpenSlot("slot", engine::DataSource::CacheOrNetwork, engine::ConflictPolicy::MostRecentlySaved,
                    [&](SavedGameStatus s, SavedGameMetadata) { status = s; });
    main.DrainUntilIdle();
    EXPECT_EQ(status, SavedGameStatus::TimedOut);
    EXPECT_FALSE(platform.Slot("slot"));   // a failed open creates nothing
    EXPECT_NE(Open("slot").openToken, 0u); // the failure was used up

    EXPECT_FALSE(platform.IsAuthenticated());
    platform.SetSignInAnswer(engine::SignInStatus::Canceled);
    engine::SignInStatus signIn{};
    platform.Authenticate([&](engine::SignInStatus s) { signIn = s; });
    main.DrainUntilIdle();
    EXPECT_EQ(signIn, engine::SignInStatus::Canceled);
    EXPECT_FALSE(platform.IsAuthenticated());
    platform.SetSignInAnswer(engine::SignInStatus::Success);
    platform.Authenticate([&](engine::SignInStatus s) { signIn = s; });
    main.DrainUntilIdle();
    EXPECT_TRUE(platform.IsAuthenticated());

    // Unavailability is told by a null client, so callers must check the pointer. The fixture's
    // own reference was bound earlier and is not used after this.
    platform.SetSavedGamesAvailable(false);
    EXPECT_EQ(platform.SavedGame(), nullptr);
}

} // namespace

/*
 * Pins down how EventBus maps an integer id to either a list of typed listeners or one query
 * function, and how posts, sticky values and connections act on that entry. Most tests build a
 * local bus, register Recorder methods or lambdas, post, and then compare the recorded strings,
 * which show who ran, in what order and with which argument. The later tests change the bus from
 * inside a running post or destroy listeners and buses early, to fix which entries may still be
 * called. The type arguments given to Register, Unregister, PostEvent and PostCall must match
 * exactly for one id, otherwise the bus throws EventBusError.
 */
#include "game/foundation/common/EventBus.h"

#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/Events.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

struct Position {
    float x = 0, y = 0, z = 0;
};

// Listener whose handlers leave different marks, so one string tells the object, the handler and
// the argument. With the name "late", OnInt(1) records "late:1" and OnOtherInt(1) records
// "late!1". The name is a member with a default, which lets tests with a single listener skip it.
struct Recorder {
    std::vector<std::string> calls;
    std::string name = "r";

    void OnPlain() { calls.push_back(name); }
    void OnInt(int v) { calls.push_back(name + ":" + std::to_string(v)); }
    void OnOtherInt(int v) { calls.push_back(name + "!" + std::to_string(v)); }
    void OnBool(bool v) { calls.push_back(name + (v ? ":true" : ":false")); }
    void OnProps(LevelProps p) { calls.push_back(name + ":props" + std::to_string(static_cast<int>(p))); }
    void OnPair(bool added, std::string event) { calls.push_back(name + (added ? ":+" : ":-") + event); }
};

bool MessageHas(const std::exception& e, const std::string& part) {
    return std::string(e.what()).find(part) != std::string::npos;
}

TEST(EventBus, UnknownIdsDoNothingAndAnswerDefaults) {
    EventBus bus;
    EXPECT_NO_THROW(bus.PostEvent(1));
    EXPECT_NO_THROW(bus.PostEvent<int>(1, 3));
    EXPECT_NO_THROW(bus.Unregister(1));
    Recorder r;
    EXPECT_NO_THROW(bus.Unregister<int>(1, EventCallback<int>::Bind<&Recorder::OnInt>(r)));
    // With no query function under the id, PostCall answers a value-initialised result: zeros for
    // Position, and a null pointer for the pointer type below.
    Position p = bus.PostCall<Position, LevelProps>(Events::GetPropPosition, LevelProps::Bomb);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(bus.PostCall<Recorder*>(Events::GetPropButton), nullptr);
}

TEST(EventBus, ListenersRunInRegistrationOrderWithTheirArguments) {
    EventBus bus;
    Recorder a{{}, "a"}, b{{}, "b"};
    (void)bus.Register(Events::ID_NEW_LEVEL, EventCallback<bool>::Bind<&Recorder::OnBool>(a));
    (void)bus.Register(Events::ID_NEW_LEVEL, EventCallback<bool>::Bind<&Recorder::OnBool>(b));
    (void)bus.Register(Events::ID_INPUT_SYSTEM, EventCallback<bool, std::string>::Bind<&Recorder::OnPair>(a));
    (void)bus.Register(Events::ID_SCORE_CHANGED, EventCallback<>::Bind<&Recorder::OnPlain>(b));

    bus.PostEvent<bool>(Events::ID_NEW_LEVEL, true);
    bus.PostEvent<bool, std::string>(Events::ID_INPUT_SYSTEM, false, "click");
    bus.PostEvent(Events::ID_SCORE_CHANGED);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"a:true", "a:-click"}));
    EXPECT_EQ(b.calls, (std::vector<std::string>{"b:true", "b"}));

    std::vector<int> order;
    // i is captured by value, so each listener pushes its own number and the vector shows the
    // registration order.
    for (int i = 1; i <= 3; ++i) {
        (void)bus.Register(Events::ID_GOLD_CHANGED, EventCallback<>::From([&order, i] { order.push_back(i); }));
    }
    bus.PostEvent(Events::ID_GOLD_CHANGED);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(EventBus, MismatchedTypesFailAndLeaveTheIdIntact) {
    EventBus bus;
    Recorder r;
    (void)bus.Register(11, EventCallback<bool>::Bind<&Recorder::OnBool>(r));
    (void)bus.Register(6, EventCallback<LevelProps>::Bind<&Recorder::OnProps>(r));

    // A try block is used instead of EXPECT_THROW because the message text is checked too.
    // ADD_FAILURE catches the case where nothing is thrown.
    try {
        (void)bus.Register(11, EventCallback<int>::Bind<&Recorder::OnInt>(r));
        ADD_FAILURE() << "no add error";
    } catch (const EventBusError& e) {
        EXPECT_TRUE(MessageHas(e, "尝试为事件11添加不同类型的委托，当前事件所对应的委托是"));
        EXPECT_TRUE(MessageHas(e, "EventCallback<bool>"));
        EXPECT_TRUE(MessageHas(e, "，要添加的委托类型为EventCallback<int>"));
    }
    try {
        bus.Unregister<int>(11, EventCallback<int>::Bind<&Recorder::OnInt>(r));
        ADD_FAILURE() << "no remove error";
    } catch (const EventBusError& e) {
        // Only the fixed parts of the message are compared here, not the type names between them.
        EXPECT_TRUE(MessageHas(e, "移除监听错误：尝试为事件11移除不同类型的委托，当前委托类型为"));
        EXPECT_TRUE(MessageHas(e, "，要移除的委托类型为"));
    }
    try {
        // The listener takes LevelProps. An int is refused even though 4 is the number behind
        // LevelProps::Bomb, since types are compared and values are not converted.
        bus.PostEvent<int>(6, 4);
        ADD_FAILURE() << "no post error";
    } catch (const EventBusError& e) {
        EXPECT_STREQ(e.what(), "广播事件错误：事件6对应委托具有不同的类型");
    }
    // A post without arguments counts as a type of its own, so it does not match a bool listener
    // either.
    EXPECT_THROW(bus.PostEvent(11), EventBusError);
    EXPECT_THROW(bus.PostCall<int>(11), EventBusError);
    EXPECT_TRUE(r.calls.empty());

    // The failed calls above must not have replaced or removed the original listeners: both ids
    // still deliver, and Bomb is recorded as 4.
    bus.PostEvent<bool>(11, true);
    bus.PostEvent<LevelProps>(6, LevelProps::Bomb);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"r:true", "r:props4"}));
}

TEST(EventBus, StickyValueIsReplayedToTheWholeListOnRegister) {
    EventBus bus;
    Recorder early{{}, "early"}, late{{}, "late"};
    (void)bus.Register(7, EventCallback<int>::Bind<&Recorder::OnInt>(early));
    bus.PostStickEvent<int>(7, 5);
    (void)bus.Register(7, EventCallback<int>::Bind<&Recorder::OnInt>(late));
    // early hears 5 twice, once from the sticky post and once when late registers, because the
    // replay goes to the whole list and not just to the newcomer. Listeners that react to a sticky
    // id must therefore tolerate repeats.
    EXPECT_EQ(early.calls, (std::vector<std::string>{"early:5", "early:5"}));
    EXPECT_EQ(late.calls, (std::vector<std::string>{"late:5"}));

    bus.ClearStick(7);
    (void)bus.Register(7, EventCallback<int>::Bind<&Recorder::OnOtherInt>(late));
    // With the sticky value cleared, registering replays nothing, so late still has its single
    // entry. The existing listeners are kept, as the next post shows.
    EXPECT_EQ(late.calls.size(), 1u);
    bus.PostEvent<int>(7, 1);
    EXPECT_EQ(late.calls, (std::vector<std::string>{"late:5", "late:1", "late!1"}));
}

TEST(EventBus, StickyValueOfAnotherTypeFailsAfterTheListenerIsAdded) {
    EventBus bus;
    bus.PostStickEvent<int>(8, 5);
    Recorder r;
    // The stored value is an int and the replay asks for a bool, which surfaces as
    // std::bad_any_cast and not as EventBusError. The listener is already in the list by then, so
    // a caller that catches this is still subscribed.
    EXPECT_THROW(bus.Register(8, EventCallback<bool>::Bind<&Recorder::OnBool>(r)), std::bad_any_cast);
    bus.PostEvent<bool>(8, false);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"r:false"}));

    // Only the one-argument form replays.
    EventBus other;
    other.PostStickEvent<int>(9, 5);
    other.Unregister(9);
    EXPECT_NO_THROW(other.Register(9, EventCallback<>::Bind<&Recorder::OnPlain>(r)));
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST(EventBus, DuplicatesAndRemovalOfTheLastEqualEntry) {
    EventBus bus;
    Recorder r;
    auto callback = EventCallback<int>::Bind<&Recorder::OnInt>(r);
    // Registering an equal callback again adds a second entry; the bus does not merge duplicates,
    // and one post then calls the method twice.
    EventConnection first = bus.Register(19, callback);
    EventConnection second = bus.Register(19, callback);
    bus.PostEvent<int>(19, 1);
    EXPECT_EQ(r.calls.size(), 2u);

    // Removal by value takes the last equal entry. Of the two entries the second goes and the
    // first stays connected, so the next post adds one call: 2 + 1 = 3.
    bus.Unregister(19, callback);
    EXPECT_TRUE(first.Connected());
    EXPECT_FALSE(second.Connected());
    bus.PostEvent<int>(19, 2);
    EXPECT_EQ(r.calls.size(), 3u);

    // Another method of the same object, or the same method of another object, is not equal.
    Recorder other;
    bus.Unregister(19, EventCallback<int>::Bind<&Recorder::OnOtherInt>(r));
    bus.Unregister(19, EventCallback<int>::Bind<&Recorder::OnInt>(other));
    EXPECT_TRUE(first.Connected());

    // Removing the final entry drops the id itself, which is what lets it be reused with another
    // type.
    bus.Unregister(19, callback);
    EXPECT_FALSE(bus.Contains(19));
}

TEST(EventBus, QueryFunctionsOwnTheirId) {
    EventBus bus;
    Recorder r;
    (void)bus.Register(30, EventCallback<int>::Bind<&Recorder::OnInt>(r));
    try {
        // An id holds listeners or a query function, not both. The refusal must leave the listener
        // in place, which the post below confirms.
        bus.EnableCall(30, Call<Position, LevelProps>::From([](LevelProps) { return Position{1, 2, 3}; }));
        ADD_FAILURE() << "no error";
    } catch (const EventBusError& e) {
        EXPECT_STREQ(e.what(), "Call has already enabled");
    }
    bus.PostEvent<int>(30, 1);
    EXPECT_EQ(r.calls.size(), 1u);

    // Removing the last listener frees the id for a query function.
    bus.Unregister(30, EventCallback<int>::Bind<&Recorder::OnInt>(r));
    bus.EnableCall(30, Call<Position, LevelProps>::From([](LevelProps p) {
                       return Position{static_cast<float>(p), 2, 3};
                   }));
    // Nectar is 8, so the function answers x = 8. The extra parentheses keep the macro from
    // splitting the template arguments at their comma.
    EXPECT_EQ((bus.PostCall<Position, LevelProps>(30, LevelProps::Nectar).x), 8.0f);
    EXPECT_THROW(bus.EnableCall(30, Call<int>::From([] { return 1; })), EventBusError);
    // The argument types are part of the match: an int 8 is refused although it equals Nectar's
    // number.
    EXPECT_THROW((bus.PostCall<Position, int>(30, 8)), EventBusError);
    EXPECT_THROW(bus.Register(30, EventCallback<>::Bind<&Recorder::OnPlain>(r)), EventBusError);
    EXPECT_THROW(bus.PostEvent<LevelProps>(30, LevelProps::Bomb), EventBusError);

    bus.DisableCall(30);
    // After DisableCall the id is unknown again and PostCall falls back to the zero default
    // instead of throwing.
    EXPECT_EQ((bus.PostCall<Position, LevelProps>(30, LevelProps::Nectar).x), 0.0f);

    // DisableCall drops listeners too.
    (void)bus.Register(31, EventCallback<>::Bind<&Recorder::OnPlain>(r));
    bus.DisableCall(31);
    EXPECT_FALSE(bus.Contains(31));
}

TEST(EventBus, AThrowingListenerStopsThePost) {
    EventBus bus;
    Recorder before{{}, "before"}, after{{}, "after"};
    (void)bus.Register(15, EventCallback<>::Bind<&Recorder::OnPlain>(before));
    (void)bus.Register(15, EventCallback<>::From([] { throw std::runtime_error("boom"); }));
    (void)bus.Register(15, EventCallback<>::Bind<&Recorder::OnPlain>(after));
    // The exception passes straight out to the poster. Listeners before the throwing one have
    // already run, and those after it are skipped for this post.
    EXPECT_THROW(bus.PostEvent(15), std::runtime_error);
    EXPECT_EQ(before.calls.size(), 1u);
    EXPECT_TRUE(after.calls.empty());
    // The list survives the throw.
    EXPECT_THROW(bus.PostEvent(15), std::runtime_error);
    EXPECT_EQ(before.calls.size(), 2u);
}

TEST(EventBus, ChangesDuringAPostTakeEffectAtOnce) {
    EventBus bus;
    Recorder a{{}, "a"}, b{{}, "b"}, c{{}, "c"};
    // Kept in a variable so that the same callback can be registered below and handed to
    // Unregister from inside the running post.
    auto cb = EventCallback<int>::Bind<&Recorder::OnInt>(b);

    // a removes b (later in the list) and adds c: b never runs again, c waits for the next post.
    (void)bus.Register(23, EventCallback<int>::From([&](int v) {
                           a.OnInt(v);
                           // The change is made on the first post only. Without this test the
                           // second post would add c a second time.
                           if (v == 1) {
                               bus.Unregister(23, cb);
                               (void)bus.Register(23, EventCallback<int>::Bind<&Recorder::OnInt>(c));
                           }
                       }));
    (void)bus.Register(23, cb);
    bus.PostEvent<int>(23, 1);
    bus.PostEvent<int>(23, 2);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"a:1", "a:2"}));
    EXPECT_TRUE(b.calls.empty());
    EXPECT_EQ(c.calls, (std::vector<std::string>{"c:2"}));
}

TEST(EventBus, DroppingTheIdDuringAPostStopsTheRest) {
    EventBus bus;
    Recorder r;
    (void)bus.Register(27, EventCallback<bool>::From([&](bool) { bus.Unregister(27); }));
    (void)bus.Register(27, EventCallback<bool>::Bind<&Recorder::OnBool>(r));
    // The first listener drops the whole id while the list is being walked. The walk has to notice
    // this, or the second listener would still be called.
    bus.PostEvent<bool>(27, true);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_FALSE(bus.Contains(27));

    // The id is free again at once, even inside a post.
    (void)bus.Register(28, EventCallback<>::From([&] {
                           bus.Unregister(28);
                           bus.EnableCall(28, Call<int>::From([] { return 4; }));
                       }));
    bus.PostEvent(28);
    // The answer 4 also shows that the end of the old post does not wipe the entry which the
    // listener put under the same id.
    EXPECT_EQ(bus.PostCall<int>(28), 4);
}

TEST(EventBus, AListenerDestroyedDuringAPostIsNotCalled) {
    struct Listener {
        // The counter lives outside the listener, so it can still be read after the listener is
        // gone.
        int* calls;
        // Disconnects when the listener is destroyed, which removes the entry before the bus can
        // call into a dead object.
        ScopedEventConnection connection;
        void On(int) { ++*calls; }
    };
    EventBus bus;
    int calls = 0;
    auto victim = std::make_unique<Listener>(Listener{&calls, {}});
    (void)bus.Register(41, EventCallback<int>::From([&](int) { victim.reset(); }));
    // Bind refers to the listener object, so the connection can be filled in only once the object
    // sits at its final heap address.
    victim->connection = bus.Register(41, EventCallback<int>::Bind<&Listener::On>(*victim));
    bus.PostEvent<int>(41, 3);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(calls, 0);
    bus.PostEvent<int>(41, 4);
    EXPECT_EQ(calls, 0);
}

TEST(EventConnection, DisconnectsOnlyItsOwnEntry) {
    EventBus bus;
    Recorder r;
    auto cb = EventCallback<int>::Bind<&Recorder::OnInt>(r);
    EventConnection first = bus.Register(20, cb);
    (void)bus.Register(20, cb);
    // Disconnect removes the very entry it came from, here the earlier of two equal ones.
    // Unregister with the same callback would have taken the later one.
    first.Disconnect();
    EXPECT_FALSE(first.Connected());
    bus.PostEvent<int>(20, 1);
    EXPECT_EQ(r.calls.size(), 1u);

    // After the id was dropped, an old connection leaves a newer subscription alone.
    EventConnection old = bus.Register(21, cb);
    bus.Unregister(21);
    EventConnection fresh = bus.Register(21, cb);
    // old and fresh share id and callback, yet old must not match the new entry. A connection is
    // tied to one registration and not to equal values.
    old.Disconnect();
    EXPECT_TRUE(fresh.Connected());

    {
        ScopedEventConnection scoped = bus.Register(22, cb);
        EXPECT_TRUE(scoped.Connected());
    }
    // Leaving the block removed the only listener, and with it the id.
    EXPECT_FALSE(bus.Contains(22));
}

TEST(EventConnection, OutlivingTheBusIsHarmless) {
    // Declared before the bus, so it is still alive when the bus is destroyed at the end of the
    // inner block.
    ScopedEventConnection scoped;
    Recorder r;
    {
        EventBus bus;
        scoped = bus.Register(1, EventCallback<>::Bind<&Recorder::OnPlain>(r));
        EXPECT_TRUE(scoped.Connected());
    }
    // The connection learns that its bus is gone and reports false; a later Disconnect, explicit
    // or from the destructor, then does nothing.
    EXPECT_FALSE(scoped.Connected());
    scoped.Disconnect();
}

TEST(EventBus, EmptyCallbacksAddNothing) {
    EventBus bus;
    // An empty callback is not an error. It creates no entry, and the returned connection is
    // simply not connected.
    EventConnection connection = bus.Register(5, EventCallback<bool>());
    EXPECT_FALSE(connection.Connected());
    EXPECT_FALSE(bus.Contains(5));
    bus.EnableCall(6, Call<int>());
    // The empty function was not stored, so the answer is the default int, 0.
    EXPECT_EQ(bus.PostCall<int>(6), 0);
}

TEST(EventBus, InstanceIsOneBus) { EXPECT_EQ(&EventBus::Instance(), &EventBus::Instance()); }

} // namespace
} // namespace game

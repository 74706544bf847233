/*
 * Turns an absolute time into the state of a tween and fires its callbacks along the way.
 * AdvanceTo takes off the delay, runs Startup once, splits the rest into a loop index and a time
 * within that loop, and hands both to Render. A sequence renders by sweeping its sorted items and
 * calling AdvanceTo on the children with the time less the item's start, so nesting is plain
 * recursion. A lost target travels back up that chain, while a kill is a flag that Dead looks up.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Console.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine::detail {

namespace {
// Frame times are floats; a tween that is a hair short of its end after its last frame still ends.
constexpr double EndTolerance = 1e-6;

void LogCallbackError(const char* what) { Console::LogError(std::string("A tween callback raised an error: ") + what); }
} // namespace

bool TweenCore::Dead() const noexcept {
    for (const TweenCore* t = this; t != nullptr; t = t->parent) {
        if (t->killed) {
            return true;
        }
    }
    return false;
}

bool TweenCore::TargetAlive() const noexcept { return targetId == 0 || Object::FromId(targetId) != nullptr; }

// An infinite result implies a duration above 0, because the zero case returns first, even for an
// endless tween; AdvanceTo relies on that when it divides. A duration of 2 with 3 loops gives 6,
// and 0 loops count as 1.
double TweenCore::LoopsSpan() const noexcept {
    if (duration <= 0) {
        return 0;
    }
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return duration * std::max(loops, 1);
}

double TweenCore::Span() const noexcept { return delay + LoopsSpan(); }

double TweenCore::LoopRatio(int loopIndex, double loopTime) const noexcept {
    double ratio = duration > 0 ? loopTime / duration : 1;
    return loopType == LoopType::Yoyo && loopIndex % 2 == 1 ? 1 - ratio : ratio;
}

double TweenCore::EasedRatio(double linear) const {
    linear = std::clamp(linear, 0.0, 1.0);
    if (customEase) {
        return customEase(static_cast<float>(linear));
    }
    if (ease == Ease::Linear || ease == Ease::Unset) {
        return linear; // exact, so sequence times land on their items' boundaries
    }
    return Easing::Evaluate(ease, static_cast<float>(linear), overshoot, period);
}

bool TweenCore::Fire(const TweenCallback& callback) {
    if (!callback || Dead()) {
        return true;
    }
    if (!TargetAlive()) {
        return false;
    }
    TweenCallback copy = callback; // the callback may replace itself while it runs
    try {
        copy();
    } catch (const std::exception& error) {
        LogCallbackError(error.what());
    } catch (...) {
        LogCallbackError("unknown error");
    }
    // A callback that killed the tween yields true even if the target is gone too, so the caller
    // stops on Dead() and does not report a lost target.
    return Dead() || TargetAlive();
}

// Fire cannot do this job: the tween is already marked killed here, and Fire skips dead tweens.
void TweenCore::FireKill() {
    if (!onKill || !TargetAlive()) {
        return;
    }
    TweenCallback copy = onKill;
    try {
        copy();
    } catch (const std::exception& error) {
        LogCallbackError(error.what());
    } catch (...) {
        LogCallbackError("unknown error");
    }
}

bool TweenCore::SafeRender(int loopIndex, double loopTime) {
    try {
        return TargetAlive() && Render(loopIndex, loopTime);
    } catch (const std::exception& error) {
        Console::LogError(std::string("A tween stopped: its value could not be set: ") + error.what());
    } catch (...) {
        Console::LogError("A tween stopped: its value could not be set.");
    }
    return false;
}

TweenCore::Status TweenCore::AdvanceTo(double time) {
    if (Dead()) {
        return Status::Ok;
    }
    if (!TargetAlive()) {
        return Status::TargetLost;
    }
    fullTime = time;
    double pos = time - delay;
    if (pos < 0) {
        // Only a sequence playing backwards brings a started tween back into its delay.
        if (started && position > 0) {
            position = 0;
            completedLoops = 0;
            complete = false;
            if (!SafeRender(0, 0)) {
                return Status::TargetLost;
            }
        }
        return Status::Ok;
    }
    if (!started) {
        // Rewind leaves this flag set, so a replay keeps the captured start values and does not
        // fire onStart again.
        started = true;
        bool ok = false;
        try {
            ok = Startup();
        } catch (const std::exception& error) {
            Console::LogError(std::string("A tween stopped: its start value could not be read: ") + error.what());
        }
        if (!ok || !Fire(onStart)) {
            return Status::TargetLost;
        }
        if (Dead()) {
            return Status::Ok;
        }
    }

    double total = LoopsSpan();
    bool endless = std::isinf(total);
    // The infinite time that CompleteCore passes is cut to the real end here, as is a time just
    // short of it: with a total of 2, both infinity and 1.9999995 become exactly 2.
    if (!endless && pos >= total - EndTolerance) {
        pos = total;
    }
    if (pos == position) {
        return Status::Ok;
    }
    bool forward = pos > position;
    int loopsBefore = completedLoops;
    int loopIndex = 0;
    double loopTime = 0;
    if (total <= 0) {
        completedLoops = std::max(loops, 1);
        loopIndex = completedLoops - 1;
    } else if (!endless && pos >= total) {
        // The end shows the last loop at its full length. With a duration of 2, 3 loops and pos 6,
        // the division below would give loop 3 at time 0, one loop too many.
        completedLoops = loops;
        loopIndex = loops - 1;
        loopTime = duration;
    } else {
        completedLoops = static_cast<int>(std::floor(pos / duration));
        loopIndex = completedLoops;
        loopTime = pos - completedLoops * duration;
    }
    position = pos;
    if (!SafeRender(loopIndex, loopTime) || !Fire(onUpdate)) {
        return Status::TargetLost;
    }
    if (forward) {
        // One call for each loop end crossed: with a duration of 2, a step from 1.5 to 5 takes
        // completedLoops from 0 to 2 and fires twice. Backward steps fire none.
        for (int i = loopsBefore; i < completedLoops && !Dead(); ++i) {
            if (!Fire(onStepComplete)) {
                return Status::TargetLost;
            }
        }
    }
    if (Dead()) {
        return Status::Ok;
    }
    bool atEnd = !endless && pos >= total;
    if (atEnd && forward && !complete) {
        // Set before the callback, so a Complete call from inside onComplete returns without
        // completing the tween again.
        complete = true;
        if (!Fire(onComplete)) {
            return Status::TargetLost;
        }
    } else if (!atEnd) {
        complete = false;
    }
    return Status::Ok;
}

void TweenCore::Rewind() {
    if (started && position > 0) {
        SafeRender(0, 0);
    }
    position = started ? 0 : -1;
    completedLoops = 0;
    complete = false;
    fullTime = 0;
}

// ---- Sequences ----------------------------------------------------------------------------------

void SequenceCore::Add(double at, std::unique_ptr<TweenCore> tween) {
    tween->parent = this;
    // Read before the tween is moved into the item. A tween added at 1 with a delay of 0.5 and two
    // loops of 2 seconds ends at 5.5.
    double end = at + tween->Span();
    Item item;
    item.start = at;
    item.tween = std::move(tween);
    item.order = m_nextOrder++;
    // Items stay sorted by start time, ties in insertion order: a sweep meets them in play order.
    auto where = std::upper_bound(items.begin(), items.end(), at,
                                  [](double value, const Item& other) { return value < other.start; });
    items.insert(where, std::move(item));
    duration = std::max(duration, end);
}

void SequenceCore::AddCallback(double at, TweenCallback callback) {
    Item item;
    item.start = at;
    item.callback = std::move(callback);
    item.order = m_nextOrder++;
    auto where = std::upper_bound(items.begin(), items.end(), at,
                                  [](double value, const Item& other) { return value < other.start; });
    items.insert(where, std::move(item));
    duration = std::max(duration, at);
}

// The same offset for every item keeps the list sorted.
void SequenceCore::Shift(double by) {
    for (auto& item : items) {
        item.start += by;
    }
    duration += by;
}

bool SequenceCore::Startup() { return true; }

// Yoyo and ease shape the timeline as a whole: with a linear ease and a duration of 4, a time of 1
// in yoyo loop 1 sweeps to 3.
bool SequenceCore::Render(int loopIndex, double loopTime) {
    double ratio = duration > 0 ? loopTime / duration : 1;
    bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    double target = duration * EasedRatio(backwards ? 1 - ratio : ratio);
    if (loopIndex != m_loop) {
        if (m_loop >= 0 && loopIndex > m_loop) {
            // Finish the loop being left, so its callbacks and completions still happen.
            bool leftBackwards = loopType == LoopType::Yoyo && m_loop % 2 == 1;
            if (!Sweep(leftBackwards ? 0 : duration)) {
                return false;
            }
            if (Dead()) {
                return true;
            }
            // A yoyo runs on backwards from the end it just reached; other loop types begin again
            // at 0 with the children rewound.
            if (loopType != LoopType::Yoyo) {
                RewindChildren();
            }
        } else if (m_loop >= 0) {
            RewindChildren(); // sent back to an earlier loop: replay it from the start
        }
        m_loop = loopIndex;
    }
    return Sweep(target);
}

bool SequenceCore::Sweep(double to) {
    double from = m_time;
    m_time = to;
    // Equal times take the forward branch, so callbacks placed at 0 fire on a first render at 0,
    // when both values are the same.
    if (to >= from) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            if (item.start > to) {
                break;
            }
            if (item.tween) {
                if (item.tween->AdvanceTo(to - item.start) == Status::TargetLost) {
                    return false;
                }
            } else if (!item.fired) {
                item.fired = true;
                if (!Fire(item.callback)) {
                    return false;
                }
            }
            if (Dead()) {
                return true;
            }
        }
        return true;
    }
    for (std::size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        if (item.tween) {
            if (item.tween->started && item.tween->AdvanceTo(to - item.start) == Status::TargetLost) {
                return false;
            }
        } else if (item.fired && item.start > to) {
            // A callback fires again when passed backwards, and its cleared flag lets the next
            // forward pass run it. One at 2 fires on a sweep from 3 to 1, but not from 3 to 2.
            item.fired = false;
            if (!Fire(item.callback)) {
                return false;
            }
        }
        if (Dead()) {
            return true;
        }
    }
    return true;
}

void SequenceCore::RewindChildren() {
    // Last to first, so that tweens of one property end on the first one's start value.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i].tween) {
            items[i].tween->Rewind();
        } else {
            items[i].fired = false;
        }
    }
    m_time = 0;
}

// The base version would go through Render and sweep backwards, which fires callback items. This
// one resets the children directly and clears m_loop, so the next render does not try to finish an
// old loop.
void SequenceCore::Rewind() {
    RewindChildren();
    m_loop = -1;
    position = started ? 0 : -1;
    completedLoops = 0;
    complete = false;
    fullTime = 0;
}

} // namespace engine::detail

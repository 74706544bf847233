/*
 * Runs falling bubbles as closed-form parabolas restarted at every bounce. DoParabolaGroup draws
 * random speeds, gravity and delays for each bubble and hands a shared Group to the frame list,
 * where Step advances it once per call. Step ages each bubble, lets Move place and bounce it, and
 * reports it through the dead callback when its life and delay are spent. End then delivers the
 * group callback. DoParabola is a separate, simpler loop for one scene object.
 */
#include "game/field/motion/FallingMonitor.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/timers/FrameUpdate.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace game {

namespace {

FallingMonitor::Selection& SelectionSource() {
    static engine::ProcessState<FallingMonitor::Selection> selection{"game::FallingMonitor::Selection"};
    return *selection;
}

// A missing game manager counts as a changed session, so Step then cancels the group.
bool SessionUnchanged() {
    GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->CurrentSessionUnChanged();
}

// State shared by all steps of one group. `arguments` holds its own copies of the bubble
// references, so a dead callback that removes entries from `targets` does not disturb the loop in
// Step.
struct Group {
    std::shared_ptr<FallingGroup> targets;
    std::vector<FallingMonitor::FallingArgument> arguments;
    FallingMonitor::OnBubbleDead onDead;
    FallingMonitor::FallingCallback callback;
    float halfWidth = 0;
    float deadLine = 0;
    bool walls = false;
    const FallingSettings* settings = nullptr;
};

// The callback is moved out and cleared before it runs, so it fires at most once even if it leads
// back here.
void End(Group& group, bool cancelled) {
    if (group.callback) {
        auto callback = std::move(group.callback);
        group.callback = nullptr;
        callback(cancelled);
    }
}

// Computes the position from the start of the current arc instead of adding up frame steps. With
// StartY 2, StartYSpeed 0, G -10 and DeltaTime 0.5, y is 2 - 1.25 = 0.75 and the vertical speed is
// -5.
void Move(Group& group, FallingMonitor::FallingArgument& e) {
    const FallingSettings& s = *group.settings;
    const float d = e.DeltaTime;
    const float x = e.StartX + d * e.StartXSpeed;
    const float y = e.StartY + d * e.StartYSpeed + d * d * e.G / 2;
    // Only the drawn position is clamped; the raw x and y are kept because the bounce tests below
    // need to see the overshoot.
    const float drawnX = group.walls ? std::clamp(x, -group.halfWidth, group.halfWidth) : x;
    const float drawnY = std::max(group.deadLine, y);
    e.Bubble.Bubble->DropTo({drawnX, drawnY, 0});
    // A bubble with no life left keeps moving during its dead delay but no longer bounces; the
    // clamps above hold it at the floor and walls.
    if (e.Life <= 0) {
        return;
    }
    bool restart = false;
    // The comparison is strict, so a bubble restarted exactly on the wall is not reflected a
    // second time. A speed of 3 with a draw of 0.5 becomes -1.5.
    if (group.walls && (x < -group.halfWidth || x > group.halfWidth)) {
        e.StartXSpeed = -(e.StartXSpeed * FallingRandom::Range(s.speedXLeast));
        restart = true;
    }
    const float vy = e.StartYSpeed + d * e.G;
    // The speed test keeps a bubble that is already rising from the floor line from bouncing
    // again. A landing speed of -5 with a draw of 0.6 restarts at +3. With life draws of 0.4, life
    // goes 1, 0.6, 0.2, -0.2, so the third landing is the last.
    if (vy <= 0 && y <= group.deadLine) {
        e.StartYSpeed = -(vy * FallingRandom::Range(s.speedYLeast));
        e.Life -= FallingRandom::Range(s.lifeKill);
        if (!e.IsPlaySound) {
            e.IsPlaySound = true;
            PlaySound(SoundId::BubbleFalled);
        }
        restart = true;
    }
    // The next arc starts from the clamped position with its clock at zero. After the last landing
    // nothing resets that clock again, so it then measures the dead delay.
    if (restart) {
        e.StartX = drawnX;
        e.StartY = drawnY;
        e.DeltaTime = 0;
    }
}

/// One frame of a group; true once it has ended.
bool Step(Group& group) {
    // Checked before any bubble is touched; a cancelled group ends without dead callbacks for its
    // remaining bubbles.
    if (!SessionUnchanged()) {
        End(group, true);
        return true;
    }
    const float t = engine::Time::deltaTime();
    std::size_t finished = 0;
    for (std::size_t i = 0; i < group.arguments.size(); ++i) {
        auto& e = group.arguments[i];
        if (e.Completed) {
            ++finished;
            continue;
        }
        // A bubble destroyed elsewhere counts as finished, without a dead callback. This test must
        // come before any use of the bare pointer.
        if (!e.Bubble.Exists()) {
            e.Completed = true;
            ++finished;
            continue;
        }
        e.DeltaTime += t;
        if (e.Life <= 0 && e.DeltaTime >= e.DeadDelay) {
            e.Completed = true;
            ++finished;
            if (group.onDead) {
                group.onDead(e.Bubble.Bubble, e.Collected);
            }
            continue;
        }
        Move(group, e);
    }
    // `finished` is recounted on every step, so the group ends only when all its bubbles are
    // complete. An empty group ends, not cancelled, on its first step.
    if (finished < group.arguments.size()) {
        return false;
    }
    End(group, false);
    return true;
}

} // namespace

FallingBubble::FallingBubble(BubbleComponent* bubble) : Bubble(bubble), Alive(bubble) {}

// The handle is checked before IsDestroyed is called, because the bare pointer may refer to a
// freed bubble.
bool FallingBubble::Exists() const { return Bubble != nullptr && Alive.Get() != nullptr && !Bubble->IsDestroyed(); }

void FallingMonitor::SetSelection(Selection selection) { SelectionSource() = std::move(selection); }

// An installed selection replaces the built-in draw. For size 5 and count 2, draws of j = 3 and
// then j = 3 turn the order into 3,1,2,0,4 and then 3,0,2,1,4, which marks indexes 3 and 0.
std::vector<bool> FallingMonitor::Select(int size, int count) {
    if (SelectionSource()) {
        return SelectionSource()(size, count);
    }
    std::vector<bool> bits(static_cast<std::size_t>(std::max(0, size)), false);
    std::vector<int> order(bits.size());
    std::iota(order.begin(), order.end(), 0);
    const int picks = std::clamp(count, 0, size);
    // A partial Fisher-Yates draw: the first `picks` slots end up a uniform choice.
    for (int i = 0; i < picks; ++i) {
        const int j = FieldRandom::Range(i, size);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
        bits[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = true;
    }
    return bits;
}

void FallingMonitor::DoParabolaGroup(std::shared_ptr<FallingGroup> targets, OnBubbleDead onBubbleDead,
                                     FallingCallback callback, int totalRows, float planY, bool collected) {
    const FallingSettings* settings = FallingManager::Settings();
    if (targets == nullptr || settings == nullptr) {
        if (callback) {
            callback(false);
        }
        return;
    }
    auto group = std::make_shared<Group>();
    group->targets = targets;
    group->onDead = std::move(onBubbleDead);
    group->callback = std::move(callback);
    group->settings = settings;
    const int count = static_cast<int>(targets->size());
    std::vector<bool> selected(static_cast<std::size_t>(count), false);
    if (collected) {
        selected = Select(count, std::min(FallingManager::GetMaxCollectedCount(), count));
        // An installed selection may answer with another length; resizing keeps the lookup by
        // bubble index below in range.
        selected.resize(static_cast<std::size_t>(count), false);
    }
    const int lines = static_cast<int>(std::ceil(BubbleScreen::LayoutLines()));
    for (int i = 0; i < count; ++i) {
        const FallingBubble& ref = (*targets)[static_cast<std::size_t>(i)];
        FallingMonitor::FallingArgument e{ref};
        // A bubble already gone keeps zero start values and is still added; Step then counts it as
        // finished.
        if (ref.Exists()) {
            const engine::Vector3 at = ref.Bubble->WorldPosition();
            e.StartX = at.x;
            e.StartY = at.y;
            // Turns the row into an offset within the visible lines. With 12 lines and 30 total
            // rows, row 20 gives 2 and falls under topG, while row 29 gives 11 and falls under
            // bottomG.
            const RangeValue& g = settings->GetG(ref.Bubble->Row() + lines - totalRows);
            // Uses magnitudes in ascending order and negates the draw, so the sign and order of
            // the configured bounds do not matter: both 5..9 and -5..-9 give a G between -9 and
            // -5.
            e.G = -FallingRandom::Range(std::min(std::abs(g.min), std::abs(g.max)),
                                        std::max(std::abs(g.min), std::abs(g.max)));
        }
        e.StartXSpeed = FallingRandom::Range(settings->startXSpeed);
        e.StartYSpeed = FallingRandom::Range(settings->startYSpeed);
        e.DeadDelay = FallingRandom::Range(settings->delayDead);
        e.Collected = selected[static_cast<std::size_t>(i)];
        group->arguments.push_back(std::move(e));
    }
    group->halfWidth = BubbleScreen::PhysicWidth() / 2;
    group->deadLine = settings->horizonOffset + planY;
    group->walls = settings->enableHorizontalWall;
    if (!FrameUpdate::Run([group] { return Step(*group); })) {
        // Without a game manager there is no frame to fall in: the group ends cancelled.
        End(*group, true);
    }
}

void FallingMonitor::DoParabola(engine::SceneObject* transform, float startXSpeed, float startYSpeed, float g,
                                float lifeKill, float speedKill, float planLine, AnimatorEvent callback) {
    if (transform == nullptr) {
        return;
    }
    struct Bounce {
        engine::Handle<engine::SceneObject> object;
        float x, y, vx, vy, g, lifeKill, speedKill, plan;
        float t = 0;
        float life = 1;
        bool dead = false;
        AnimatorEvent callback;
    };
    const engine::Vector3 at = transform->position();
    auto b = std::make_shared<Bounce>(Bounce{engine::Handle<engine::SceneObject>(transform), at.x, at.y, startXSpeed,
                                             startYSpeed, g, lifeKill, speedKill, planLine, 0, 1, false,
                                             std::move(callback)});
    FrameUpdate::Run([b] {
        b->t += engine::Time::deltaTime();
        // This branch comes before the object check, so the callback still runs if the object
        // vanishes during the wait. An object lost earlier ends the motion without a callback.
        if (b->dead) {
            if (b->t < 0.2f) {
                return false;
            }
            if (b->callback) {
                b->callback();
            }
            return true;
        }
        engine::SceneObject* object = b->object.Get();
        if (object == nullptr) {
            return true;
        }
        const float t = b->t;
        const float x = b->x + t * b->vx;
        const float y = b->y + t * b->vy + t * t * b->g / 2;
        object->SetPosition({x, y, 0});
        const float vy = b->vy + t * b->g;
        // The position is not clamped, so the next arc may start below the line; requiring a
        // downward speed stops it from bouncing on the way up.
        if (vy < 0 && y <= b->plan) {
            b->x = x;
            b->y = y;
            b->vy = -(vy * b->speedKill);
            b->t = 0;
            b->life -= b->lifeKill;
            // Life must drop below zero, unlike in a group, where zero is enough. With lifeKill
            // 0.5 it goes 0.5, 0, -0.5, so the third bounce ends the motion.
            b->dead = b->life < 0;
        }
        return false;
    });
}

} // namespace game

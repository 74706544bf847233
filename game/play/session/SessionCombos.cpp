/*
 * Keeps the charges that earn free boosters, pushes the bubbles around a hit outward and back, and
 * hands out reward bullets. A matching shot sets isCombSuccessive during the round,
 * OnRoundCompletedComb turns it into one step of the streak, and a miss zeroes that streak.
 * Dropped bubbles fill a separate gauge, _fallingCount, which a miss leaves alone. Both charges
 * announce themselves through EventBus and go back to zero once they have paid out.
 */
#include "engine/core/Task.h"
#include "engine/tween/Tweens.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/IntSet.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/EffectSettings.h"
#include "game/foundation/settings/ExtrusionManager.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BattleReviveComponent.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/PlayPools.h"
#include "game/play/shooter/Tarvex.h"
#include "game/play/shooter/modes/ShooterModeExtension.h"
#include "runtime/core/Hooks.h"

#include <cmath>
#include <utility>
#include <vector>

namespace game::play {

namespace {

constexpr int RocketStreak = 7; ///< matching rounds in a row for a free rocket
constexpr int BombGauge = 20;   ///< collected drops for a free bomb
// Compared with CurrentLevel, which counts from 0: 10 is the eleventh level.
constexpr int RocketGuideLevel = 10;
constexpr int BombGuideLevel = 3;
constexpr int BombReadyCommand = 0;   ///< ID_LOOP_COMMAND's bomb-ready message
constexpr int RocketReadyCommand = 1; ///< ID_LOOP_COMMAND's rocket-ready message
constexpr int RewardBullets = 5;

void Post(int id, int value) { EventBus::Instance().PostEvent<int>(id, value); }

// A vector too short to have a direction becomes zero instead of being divided by a length near 0;
// a push along it moves nothing.
engine::Vector3 Normalised(engine::Vector3 v) {
    const float length = v.magnitude();
    return length > 1e-5f ? v * (1.0f / length) : engine::Vector3{};
}

/// The wave's condition of a layer, or nullptr when the settings have none for it.
const ExtrusionCondition* ExtrusionOf(int layer) {
    for (const ExtrusionCondition& condition : ExtrusionManager::ExtrusionConditions()) {
        if (condition.layer == layer) {
            return &condition;
        }
    }
    return nullptr;
}

// A bubble without a scene object still has a place on the grid, worked out from its row and
// column.
engine::Vector3 LocalOf(const BubbleComponent& bubble) {
    if (const engine::SceneObject* object = bubble.gameObject(); object != nullptr) {
        return object->localPosition;
    }
    return BubbleComponent::GetLocalPosition(bubble.Row(), bubble.Column());
}

} // namespace

// Rocket charge.

void Session::OnCombSuccessive(bool skill) {
    if (skill) {
        return; // a rocket's own hits never charge the next rocket
    }
    // A flag and not a count, so several matches in one round still add one step. It is set only
    // while the role can collect a rocket.
    if (const RoleComponent* role = GameManager::Role(); role != nullptr && role->CollectRocket()) {
        isCombSuccessive = true;
    }
}

void Session::OnRoundCompletedComb() {
    if (!isCombSuccessive) {
        return;
    }
    // Cleared even when the game is not running, so an old match cannot charge a later round.
    isCombSuccessive = false;
    if (const GameManager* manager = GameManager::Instance(); manager != nullptr && manager->Running()) {
        ShowCombSuccessive();
    }
}

// Six matching rounds leave the streak at 6; the seventh posts 7, sets tempRocketCount to 1 and
// starts again from 0. The guide comes before the reset because it is given the full count.
void Session::ShowCombSuccessive() {
    ++_streakBatterCount;
    Post(Events::ID_ROCKET_AMOUNT, _streakBatterCount);
    Post(Events::ID_COMB_MESSAGE, _streakBatterCount);
    if (_streakBatterCount < RocketStreak) {
        return;
    }
    RoleComponent* role = GameManager::Role();
    GuideManager& guides = GuideManager::Instance();
    if (!guides.IsGuiding() && role != nullptr && role->CurrentLevel == RocketGuideLevel) {
        guides.TriggerGuide(GuideTrigger::PROP_COLLECTED, nullptr, {LevelProps::Rocket, _streakBatterCount, _uiParent});
    }
    _streakBatterCount = 0;
    if (role != nullptr) {
        role->tempRocketCount = 1;
    }
    Post(Events::ID_LOOP_COMMAND, RocketReadyCommand);
}

// The bomb gauge is not touched here, and the 0 is posted only while a rocket can be collected;
// ClearRocketComb posts it in any case.
void Session::InterruptedComb() {
    _fallingBatterCount = 0;
    _streakBatterCount = 0;
    if (const RoleComponent* role = GameManager::Role(); role != nullptr && role->CollectRocket()) {
        Post(Events::ID_ROCKET_AMOUNT, 0);
    }
}

void Session::ClearRocketComb() {
    _streakBatterCount = 0;
    Post(Events::ID_ROCKET_AMOUNT, 0);
}

// Bomb charge.

void Session::BombFillAmount(int count) {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr || !role->CollectBomb()) {
        return; // a free bomb is waiting (or cannot be earned): the drop is not counted
    }
    // The surplus is not carried over: a gauge of 18 and a drop of 4 post 22, earn one bomb and
    // leave 0.
    _fallingCount += count;
    Post(Events::ID_BMOB_AMOUNT, _fallingCount);
    if (_fallingCount < BombGauge) {
        return;
    }
    GuideManager& guides = GuideManager::Instance();
    if (!guides.IsGuiding() && role->CurrentLevel == BombGuideLevel) {
        guides.TriggerGuide(GuideTrigger::PROP_COLLECTED, nullptr, {LevelProps::Bomb, _fallingCount, _uiParent});
    }
    _fallingCount = 0;
    _guideCount = 0;
    role->tempBlombCount = 1;
    Post(Events::ID_LOOP_COMMAND, BombReadyCommand);
}

// Asks without changing the gauge: a count of 15 with _guideCount at 5 reaches 20 and passes, 14
// does not.
bool Session::TestBombCollected(int count) const { return count + _guideCount >= BombGauge; }

void Session::ClearBombComb() {
    _fallingCount = 0;
    _guideCount = 0;
    Post(Events::ID_BMOB_AMOUNT, 0);
}

// Hit wave.

void Session::ShowWaveAnimationOnNotMatches(BubbleComponent& bubble, engine::Vector3 bulletDir) {
    // Settings without a layer's condition end the wave there instead of breaking the shot.
    if (const ExtrusionCondition* hit = ExtrusionOf(0); hit != nullptr && bulletDir.magnitude() > 0) {
        // Layer 0 is the hit bubble itself, pushed along the bullet's path; the later layers are
        // pushed away from it.
        WaveWithExtrusion(&bubble, Normalised(bulletDir), *hit);
    }
    const engine::Vector3 origin = LocalOf(bubble);
    IntSet used;
    used.Add(bubble.ID);
    std::vector<int> sources{bubble.ID};
    const int layers = ExtrusionManager::GetExtrusionCount();
    // Spreads ring by ring: layer 1 pushes the neighbours of the hit bubble, layer 2 the
    // neighbours of those, and each layer's pushed bubbles are the next layer's sources.
    for (int layer = 1; layer <= layers; ++layer) {
        const ExtrusionCondition* condition = ExtrusionOf(layer);
        if (condition == nullptr) {
            Quenmark::Log::W("[Session.Wave]: no extrusion condition for layer " + std::to_string(layer));
            return;
        }
        std::vector<int> pushed;
        for (int source : sources) {
            for (int id : BubbleExtension::GetNeighbors(CellExtension::Row(source), CellExtension::Column(source))) {
                // Marked before the tests below, so a cell is tried once. An empty cell or a
                // bubble beside a hurricane is not pushed and does not pass the wave on.
                if (!used.Add(id)) {
                    continue;
                }
                BubbleComponent* other = _dataSet.GetBubble(id);
                if (other == nullptr || NearbyHurrience(id)) {
                    continue;
                }
                WaveWithExtrusion(other, Normalised(LocalOf(*other) - origin), *condition);
                pushed.push_back(id);
            }
        }
        if (pushed.empty()) {
            return;
        }
        sources = std::move(pushed);
    }
}

// Moves the bubble out by extrusion.distance and back to where it stood, as two tweens in a row.
// The tweens run after this call returns, so place reaches the bubble through a handle.
void Session::WaveWithExtrusion(BubbleComponent* target, engine::Vector3 direction,
                                const ExtrusionCondition& extrusion) {
    if (target == nullptr || target->gameObject() == nullptr) {
        return;
    }
    engine::SceneObject* object = target->gameObject();
    const engine::Vector3 start = object->localPosition;
    const engine::Vector3 offset = Normalised(direction) * extrusion.distance;
    const engine::Handle<BubbleComponent> bubble(target);
    // One progress value: 0 at the start position, 1 at the far point.
    const auto place = [bubble, start, offset](float t) {
        if (BubbleComponent* alive = bubble.Get(); alive != nullptr) {
            alive->MoveLocal(start + offset * t);
        }
    };
    engine::Tweener out = engine::Tweens::To([] { return 0.0f; }, place, 1.0f, extrusion.outDuration);
    out.SetEase(extrusion.outEase.ease).SetTarget(object);
    engine::Tweener back = engine::Tweens::To([] { return 1.0f; }, place, 0.0f, extrusion.inDuration);
    back.SetEase(extrusion.inEase.ease).SetTarget(object);
    // A destroyed bubble object stops the whole sequence quietly.
    engine::Tweens::CreateSequence().Append(out).Append(back).SetDelay(extrusion.startDelay).SetTarget(object);
}

bool Session::NearbyHurrience(int id) const {
    // A negative id has no cell to look around.
    if (id < 0) {
        return false;
    }
    for (int neighbour : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        const BubbleComponent* bubble = _dataSet.GetBubble(neighbour);
        if (bubble != nullptr && bubble->ColorType == BubbleColor::HURRICANE) {
            return true;
        }
    }
    return false;
}

// Reward animations.

void Session::RewardBulletAnimation() {
    engine::Handle<Session> self(this);
    // Shared by both ways below, so the bullets are credited the same with or without the effect.
    // They go into the game data before the shooter is looked up and count even when there is
    // none.
    auto reward = [self](int count) {
        Session* session = self.Get();
        if (session == nullptr) {
            return;
        }
        GameData& data = *session->_gameData;
        // Read before the increment, since the test below needs the old count: with 1 bullet left
        // and 5 given, SetNextBullet still runs.
        const int before = data.BulletCount;
        data.IncrementBullet(count);
        BubbleShooter* shooter = session->Shooter();
        if (shooter == nullptr) {
            return;
        }
        if (before <= 1) {
            shooter->SetNextBullet(0); // the gun had no next bullet: make one
        }
        // The cast gives null for a shooter that is not a Tarvex, and the door step is then
        // skipped.
        if (auto* barrel = dynamic_cast<Tarvex*>(shooter); barrel != nullptr) {
            barrel->OpenGunDoor(true);
        }
        shooter->StopBulletBreath();
        shooter->SetBulletCount(data.BulletCount);
        shooter->StartKill();
    };
    PlayPools* pools = hooks::Call(play::PlayServices::Get().ObjectPools);
    BattleReviveComponent* effect =
        pools != nullptr && pools->RetrieveBattleRevive ? pools->RetrieveBattleRevive() : nullptr;
    if (effect == nullptr) {
        // The advertisement has paid out: the bullets are given even without the effect.
        Quenmark::Log::W("[Session.Reward]: no revive effect, reward bullets given at once");
        reward(RewardBullets);
        return;
    }
    engine::Forget(effect->PlayBulletBattleRevive(std::move(reward), RewardBullets));
}

// The callback goes to the flight service if there is one and otherwise runs before this returns,
// so a caller must be ready for both.
void Session::StartPropAnimation(ShooterMode mode, const std::string& /*sprite*/, std::function<void()> callback) {
    if (PlayServices& services = PlayServices::Get(); services.PlayBuyPropFlayAnimation) {
        hooks::Call(services.PlayBuyPropFlayAnimation, ShooterModeExtension::Prop(mode), std::move(callback));
    } else if (callback) {
        callback(); // no flight to wait for: the purchase completes now
    }
}

} // namespace game::play

/*
 * Draws the stations of the level road and runs their small animations. SetLevelInfo binds a
 * recycled station to a level: it clears the old picture, then chooses the new one by comparing
 * the level's index with nextLevel (above is locked, equal is current, below is passed). Taps on
 * playable levels are posted as an event that the map's loader turns into a dialog. Star and box
 * flights are started later by guide actions, which reach the station through static fields or an
 * event. The end of the file holds the checks asked when a level is passed.
 */
#include "ui/map/LevelOperators.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/BubbleSpriteManager.h"
#include "game/foundation/timers/Handler.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelLoader.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

namespace game::ui {

namespace {

using Prefs = engine::PlayerPrefs;
using game::Components::Handler;

void ShowText(const engine::Handle<engine::Text>& label, bool shown) {
    if (engine::Text* text = label.Get()) {
        text->gameObject()->SetActive(shown);
    }
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& value) {
    if (engine::Text* text = label.Get()) {
        text->text = value;
    }
}

template <typename T>
void ShowComponent(const engine::Handle<T>& component, bool shown) {
    if (T* alive = component.Get()) {
        alive->gameObject()->SetActive(shown);
    }
}

void Check(const engine::Handle<SwitchImage>& image, bool checked) {
    if (SwitchImage* alive = image.Get()) {
        alive->SetChecked(checked);
    }
}

// Shows the first count stars and never hides any, so callers clear them beforehand. A count above
// the number of slots is cut off, and a negative one shows none.
void ShowStars(const std::vector<engine::Handle<engine::SceneObject>>& stars, int count) {
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        SetShown(stars[static_cast<std::size_t>(i)], true);
    }
}

// Tells whether slot k exists and its object is alive; it does not look at whether the star is
// visible. It guards the delayed callbacks, which may run after the station was destroyed.
bool StarShown(const std::vector<engine::Handle<engine::SceneObject>>& stars, int k) {
    return k >= 0 && k < static_cast<int>(stars.size()) && stars[static_cast<std::size_t>(k)].Get() != nullptr;
}

int TopestLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->TopestLevel() : 0;
}

/// A template by layout key, or nullptr (logged) when it cannot be made: an effect that is missing
/// only skips its picture.
engine::SceneObject* TryInstantiate(const std::string& key, engine::SceneObject* parent = nullptr) {
    if (key.empty()) {
        return nullptr;
    }
    try {
        return ResourceLoad::Instance().Instantiate(key, parent);
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("[LevelStation] ") + error.what());
        return nullptr;
    }
}

/// Plays the particle systems of the object and of everything below it.
void PlayParticles(engine::SceneObject& object) {
    if (auto* particles = object.GetComponent<engine::ParticleSystem>()) {
        particles->Play();
    }
    for (const auto& child : object.children()) {
        PlayParticles(*child);
    }
}

/// The road's picture of a level's new element: a bubble kind up to 998, the two-colour bubble at 999,
/// fire power at 1000, an attachment above; empty when there is none.
std::string NewBubbleSprite(int newBubble) {
    std::string sprite;
    if (newBubble <= 998) {
        const auto& bubbles = BubbleSpriteManager::bubbles();
        // A kind without a sprite leaves the name empty, and the caller then keeps the image as it
        // is.
        if (auto it = bubbles.find(static_cast<BubbleColor>(newBubble)); it != bubbles.end()) {
            sprite = it->second;
        }
    } else if (newBubble == 999) {
        sprite = BubbleSpriteManager::taiji();
    } else if (newBubble == 1000) {
        sprite = BubbleSpriteManager::firePower();
    } else {
        const auto& attachments = BubbleSpriteManager::attachments();
        // Attachment numbers are shifted by 1000, so 1003 looks up attachment 3.
        if (auto it = attachments.find(static_cast<BubbleAttachment>(newBubble - 1000)); it != attachments.end()) {
            sprite = it->second;
        }
    }
    return sprite;
}

/// Fresh draws for each fly-in, from a sequence of seeds, so a run repeats.
std::mt19937& FlyRandom() {
    static engine::ProcessState<std::uint32_t> seed{"game::ui::LevelOperators::FlySeed", 0x5eed};
    static std::mt19937 random;
    // Reseeding on each call makes a flight's draws depend on the call's place in the sequence and
    // not on how many numbers earlier flights used.
    random.seed(seed++);
    return random;
}

} // namespace

// Common to both kinds.

void LevelStationBase::ShowLevel() {
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
}

void LevelStationBase::HideLevel() {
    if (gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
    }
}

// Odd numbers are the normal look and the even number after each is the difficult one: 1 or 2 for
// a locked level, 3 or 4 for a passed one, 5 or 6 for the current one.
int LevelStationBase::GetSpriteIndex(const LevelInfo& levelInfo, int currentLevel) {
    const int hard = levelInfo.IsDifficult() ? 1 : 0;
    if (levelInfo.LevelIndex() > currentLevel) {
        return 1 + hard;
    }
    if (levelInfo.LevelIndex() < currentLevel) {
        return 3 + hard;
    }
    return 5 + hard;
}

// A short swell and return, used as the answer to a tap.
void LevelStationBase::Bump() {
    // Finishing the running bump first keeps quick taps from starting a new one at a half-grown
    // scale.
    if (tween.IsActive()) {
        tween.Complete();
    }
    engine::SceneObject* parent = gameObject()->parent();
    // The sign of the parent's x scale is kept, so a mirrored station does not flip over: with a
    // parent at -1 the target is -BumpScale.
    const float sx = parent != nullptr ? parent->localScale.x : 1.0f;
    tween = engine::Tweens::ScaleTo(gameObject(), engine::Vector3{sx * BumpScale, BumpScale, 1}, BumpSeconds)
                .SetLoops(2, engine::LoopType::Yoyo);
}

LevelLoader* LevelStationBase::Loader() const { return _loader.Get(); }

// The road's station.

bool NewLevelOperator::SetLevelInfo(LevelLoader* loader, const LevelInfo* level, int nextLevel, int guidestar) {
    _loader = loader;
    // Cleared before the null check, so a station whose binding throws holds no level and ignores
    // taps.
    _levelInfo.reset();
    if (level == nullptr) {
        throw std::invalid_argument("level");
    }
    _levelInfo = *level;
    ShowLevel();

    // Stations are recycled between pages, so whatever the previous level switched on must be off
    // before the new state is drawn.
    HideAll();

    const int index = level->LevelIndex();
    const std::string number = std::to_string(index + 1);
    // All three labels get the number; ShowState later decides which one of them is visible.
    SetText(txted, number);
    SetText(txt, number);
    SetText(txting, number);
    const int count = LevelResources::LevelCount();
    const bool last = index + 1 == count;
    if (last) {
        SetText(finishtxt, "Lv." + std::to_string(count));
    }

    const int newBubble = level->NewBubble();
    // Zero or less means that the level introduces nothing new.
    if (engine::Image* image = imgNewBubble.Get(); image != nullptr && newBubble > 0) {
        if (const std::string sprite = NewBubbleSprite(newBubble); !sprite.empty()) {
            image->sprite = sprite;
        }
    }

    const bool passed = index < nextLevel;
    // The station just below nextLevel is the latest one passed: with nextLevel 12 that is index
    // 11. The season banner's action takes it as its starting point.
    if (passed && index == nextLevel - 1) {
        SeasonBannerAction::startPosition = gameObject();
    }

    // The state has to be drawn before the stars, because ShowLevelStars checks whether the box
    // has been made visible.
    ShowState(*level, nextLevel, last, newBubble);
    ShowLevelStars(*level, nextLevel, guidestar);
    return index == nextLevel;
}

// Brings the station to a neutral picture: the common plate visible and unchecked, everything else
// hidden. The plate must be switched back on here because ShowState hides it for hard levels.
void NewLevelOperator::HideAll() {
    SetShown(_Box, false);
    ShowComponent(common, true);
    Check(common, false);
    for (const auto* label : {&txting, &txt, &txted}) {
        ShowText(*label, false);
    }
    ShowComponent(imgHard, false);
    ShowComponent(imgSuperHard, false);
    ShowComponent(imgNewBubble, false);
    for (const auto* object : {&_StarController, &imgFinish, &unlockEffect, &unlockBoxEffect, &unlockHardEffect}) {
        SetShown(*object, false);
    }
    for (const auto& star : Stars) {
        SetShown(star, false);
    }
    for (const auto& particle : UIParticles) {
        SetShown(particle, false);
    }
}

// Picks one picture by priority: end of the road, box, new element, hard badge, plain plate. A
// difficult level that also has a box therefore shows the box and no badge.
void NewLevelOperator::ShowState(const LevelInfo& level, int nextLevel, bool last, int newBubble) {
    const int index = level.LevelIndex();
    const bool locked = index > nextLevel;
    const bool current = index == nextLevel;
    const bool passed = index < nextLevel;
    if (last) {
        SetShown(imgFinish, true);
        ShowText(finishtxt, locked);
    } else if (level.HasBox()) {
        if (locked) {
            SetShown(_Box, true);
            // The station offers itself to the box action as the one holding the next box to open.
            if (index == BoxOpenAction::nextOpenBoxLevel) {
                BoxOpenAction::nextLevelOperator = this;
            }
        } else if (current) {
            SetShown(unlockBoxEffect, true);
            SetShown(_Box, true);
        } else if (index == BoxOpenAction::openBoxLevel) {
            BoxOpenAction::LevelOperator = this;
            SetShown(_Box, true);
            Check(common, false);
        } else {
            Check(common, true);
            ShowText(txted, true);
        }
    } else if (newBubble >= 1) {
        ShowComponent(imgNewBubble, true);
        // The new element is greyed until its level is reached; this branch shows no number at
        // all.
        SetNewBubbleGrey(locked);
        if (current) {
            SetShown(unlockEffect, true);
        }
    } else if (level.IsExHard() || level.IsDifficult()) {
        const auto& badge = level.IsExHard() ? imgSuperHard : imgHard;
        ShowComponent(badge, true);
        ShowComponent(common, false);
        Check(badge, passed);
        if (current) {
            SetShown(unlockEffect, true);
        }
        // Exactly one label appears: txt for a locked level, txting for the current one, txted for
        // a passed one.
        ShowText(locked ? txt : current ? txting : txted, true);
    } else if (locked) {
        ShowText(txt, true);
    } else {
        SetShown(unlockEffect, current);
        Check(common, true);
        ShowText(current ? txting : txted, true);
    }
}

// Locked stations show no stars. A passed station shows those it has earned, except the one named
// by guidestar, which starts with the old count and gets the rest by flight.
void NewLevelOperator::ShowLevelStars(const LevelInfo& level, int nextLevel, int guidestar) {
    const int index = level.LevelIndex();
    const bool current = index == nextLevel;
    const bool passed = index < nextLevel;
    const int stars = level.Star();
    if (current) {
        // A visible box takes the place of the stars on the current station.
        if (!_Box.Get() || !_Box->activeSelf()) {
            SetShown(_StarController, true);
            ShowStars(Stars, stars);
        }
    } else if (passed) {
        SetShown(_StarController, true);
        if (index == guidestar) {
            if (stars > 0) {
                // With 1 star before and 3 now, one star is shown at once and slots 1 and 2 stay
                // hidden until FlyStars reaches them.
                const int oldstar = Prefs::GetInt(KeyGuideStarCount, 0);
                ShowStars(Stars, oldstar);
                // The last station armed answers; the flight is spent once played.
                EventBus& bus = EventBus::Instance();
                bus.Unregister(Events::ID_STAR_FLIGHT);
                m_starFlight = bus.Register<std::function<void(bool)>>(
                    Events::ID_STAR_FLIGHT, EventCallback<std::function<void(bool)>>::From(
                                                [this, oldstar](std::function<void(bool)> completed) {
                                                    m_starFlight.Disconnect();
                                                    FlyStars(oldstar, std::move(completed));
                                                }));
            }
        } else {
            ShowStars(Stars, stars);
        }
    }
}

void NewLevelOperator::SetNewBubbleGrey(bool grey) {
    m_newBubbleGrey = grey;
    if (engine::Image* image = imgNewBubble.Get()) {
        image->color = grey ? grayMat : engine::Color::white();
    }
}

// Handles a tap. Without a level, a loader or an interactive canvas nothing follows the vibration.
// A level above the role's top one bumps and plays the refusal sound; any other bumps and is
// posted for the map's loader to open.
void NewLevelOperator::ShowLevelDialog() {
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    LevelLoader* loader = Loader();
    if (!_levelInfo || loader == nullptr || !loader->CanvasInteractable()) {
        return;
    }
    Bump();
    if (_levelInfo->LevelIndex() > TopestLevel()) {
        if (AudioManager* audio = AudioManager::Default()) {
            audio->OnButtonClickedUnable();
        }
        return;
    }
    EventBus::Instance().PostEvent<LevelInfo>(Events::ID_UI_LEVEL_INFO, *_levelInfo);
}

// Sends one copy per newly won star from the side of the map to its slot and calls completed once,
// when the star with the highest index is done. A star that cannot fly is still accounted for,
// because a guide is waiting for that call.
void NewLevelOperator::FlyStars(int oldstar, std::function<void(bool)> completed) {
    const int stars = _levelInfo ? _levelInfo->Star() : 0;
    // Limited by the slots that exist. With 3 stars, 3 slots and oldstar 1 this is 2, so slots 1
    // and 2 fly. With 1 star and oldstar 1 it is 0, below oldstar, and completion is reported
    // immediately.
    const int lastFlown = std::min(stars, static_cast<int>(Stars.size())) - 1;
    if (lastFlown < oldstar) {
        if (completed) {
            completed(true);
        }
        return;
    }
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completed));
    // The callback is moved out and the shared slot emptied before the call, so a second finish,
    // even one made from inside the callback, does nothing.
    auto finish = [done] {
        if (*done) {
            auto call = std::move(*done);
            *done = nullptr;
            call(true);
        }
    };
    std::mt19937& random = FlyRandom();
    const engine::Handle<NewLevelOperator> self(this);
    for (int k = std::max(oldstar, 0); k <= lastFlown; ++k) {
        // Later stars start from a wider band: slot 0 within 2 units of the middle, slot 2 within
        // 6.
        const float r = 2.0f * static_cast<float>(k) + 2.0f;
        // Drawn here in the loop and not in the delayed call, so the order of draws does not
        // depend on timing.
        const float y = std::uniform_real_distribution<float>(-r, r)(random);
        Handler::Delay(static_cast<float>(k) * StarStaggerSeconds, [self, k, y, lastFlown, finish] {
            NewLevelOperator* station = self.Get();
            if (station == nullptr || !StarShown(station->Stars, k)) {
                // The station or its slot has gone: the star is skipped, but the last one must
                // still report completion.
                if (k == lastFlown) {
                    finish();
                }
                return;
            }
            engine::SceneObject* slot = station->Stars[static_cast<std::size_t>(k)].Get();
            const engine::Handle<engine::SceneObject> slotHandle(slot);
            LevelLoader* loader = station->Loader();
            const std::string burstKey = loader != nullptr ? loader->GetStarBao : std::string{};
            // Common ending for a star that flew and for one without a copy: remove the copy, play
            // the burst, reveal the real star. It captures handles and the burst key, so it does
            // not need the station to be alive.
            auto land = [slotHandle, k, lastFlown, finish, burstKey](engine::SceneObject* copy) {
                if (copy != nullptr) {
                    engine::Object::DestroyImmediate(copy);
                }
                if (engine::SceneObject* target = slotHandle.Get()) {
                    if (!burstKey.empty()) {
                        if (engine::SceneObject* burst = TryInstantiate(burstKey)) {
                            burst->SetActive(true);
                            burst->SetPosition(target->position());
                            const engine::Handle<engine::SceneObject> burstHandle(burst);
                            // The burst has its own timer and does not delay the star or the
                            // completion.
                            Handler::Delay(StarBurstSeconds, [burstHandle] {
                                if (engine::SceneObject* alive = burstHandle.Get()) {
                                    engine::Object::DestroyImmediate(alive);
                                }
                            });
                        }
                    }
                    target->SetActive(true);
                }
                // Tested outside the slot check, so completion is reported even if the slot was
                // destroyed during the flight.
                if (k == lastFlown) {
                    finish();
                }
            };
            engine::SceneObject* copy = nullptr;
            if (loader != nullptr && !loader->GetStar.empty()) {
                copy = TryInstantiate(loader->GetStar);
            }
            // Without a copy the star skips the flight and appears in its slot at once.
            if (copy == nullptr) {
                land(nullptr);
                return;
            }
            copy->SetActive(true);
            copy->SetPosition({8, y, -5});
            copy->localScale = {4, 4, 4};
            const engine::Handle<engine::SceneObject> copyHandle(copy);
            auto scale = [copyHandle](float t) {
                if (engine::SceneObject* alive = copyHandle.Get()) {
                    // Shrinks from 4 at the start to 0.4 at the end; halfway it is 4 - 1.8 = 2.2.
                    const float s = 4 - 3.6f * t;
                    alive->localScale = {s, s, s};
                }
            };
            // If the copy was destroyed on its way, Get() yields null and land skips its removal.
            auto landed = [copyHandle, land] { land(copyHandle.Get()); };
            DoArcPath(copy, slot->position(), StarFlySeconds, scale, landed);
        });
    }
}

// Moves target to end along a curve that first swings away from it. Despite its name, speed is
// used as a duration: FlyStars passes StarFlySeconds. With a null target an empty tweener is
// returned and endAction is not called.
engine::Tweener NewLevelOperator::DoArcPath(engine::SceneObject* target, engine::Vector3 end, float speed,
                                            std::function<void(float)> onUpdate, std::function<void()> endAction) {
    if (target == nullptr) {
        return {};
    }
    const engine::Vector3 s = target->position();
    // The bend follows the side of the start. From y 2 down to y 0 the two control heights are 5.3
    // and 3.77, above the start; from y -2 up to 0 they are -5.3 and -3.77, below it.
    const bool fromAbove = s.y >= end.y;
    const float d1 = fromAbove ? 3.3f : -3.3f;
    const float d2 = fromAbove ? 1.77f : -1.77f;
    return Animators::DoCubicBezier(target, {end, {s.x, s.y + d1, -5}, {s.x - 6, s.y + d2, -5}}, speed,
                                    std::move(onUpdate))
        .SetEase(engine::Ease::Linear)
        .OnComplete(std::move(endAction));
}

// Flies a copy of the box away while the windows are locked, and finishes when the copy arrives or
// is destroyed. Each of these ends, as well as the early exit without a copy, lifts the lock once.
// The copy itself stays until DestroyBoxIconFly removes it.
engine::Routine NewLevelOperator::FlyBoxIcon() {
    WindowUIManager::Instance().Lock();
    engine::SceneObject* box = _Box.Get();
    LevelLoader* loader = Loader();
    engine::SceneObject* copy = nullptr;
    if (box != nullptr && !boxFlyTemplate.empty()) {
        copy = TryInstantiate(boxFlyTemplate, loader != nullptr ? loader->gameObject() : nullptr);
    }
    if (copy == nullptr) {
        // Nothing to fly: the box only goes.
        SetShown(_Box, false);
        WindowUIManager::Instance().UnLock();
        co_return;
    }
    // Kept in a member because the copy outlives this routine.
    m_boxIconFlyTemp = copy;
    copy->SetActive(true);
    // The copy takes the box's place before the box is hidden, so the picture does not jump.
    copy->SetPosition(box->position());
    box->SetActive(false);
    // Shared with the tween's callback, which can outlive this coroutine's frame.
    auto arrived = std::make_shared<bool>(false);
    // One control point is measured from the copy's starting height: a start at 100 puts it at
    // 1300. The others are fixed.
    const float y0 = copy->localPosition.y;
    Animators::DoLocalCubicBezier(copy, {{15, -250, 0}, {15, y0 + 1200, 0}, {15, -750, 0}}, BoxFlySeconds)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([arrived] {
            WindowUIManager::Instance().UnLock();
            *arrived = true;
        });
    engine::Tweens::ScaleTo(copy, engine::Vector3{BoxFlyScale, BoxFlyScale, 1}, BoxFlySeconds)
        .SetEase(engine::Ease::InCubic);
    const engine::Handle<engine::SceneObject> copyHandle(copy);
    // Checked once per frame, because a copy destroyed early would never set arrived.
    while (!*arrived) {
        if (!copyHandle.IsAlive()) {
            // The copy went before it arrived: its tween ends quietly, so the lock is lifted here.
            WindowUIManager::Instance().UnLock();
            break;
        }
        co_yield engine::NextFrame{};
    }
}

// Closes what FlyBoxIcon began: the station takes the passed look, with the plate checked and its
// number shown, and the flown copy is removed. It also works when no copy was made.
void NewLevelOperator::DestroyBoxIconFly() {
    Check(common, true);
    ShowText(txted, true);
    if (engine::SceneObject* copy = m_boxIconFlyTemp.Get()) {
        engine::Object::DestroyImmediate(copy);
    }
    m_boxIconFlyTemp.Reset();
}

void NewLevelOperator::PlayBox() {
    engine::SceneObject* box = _Box.Get();
    if (box == nullptr) {
        return;
    }
    PlayParticles(*box);
    if (auto* clip = box->GetComponent<engine::Animation>()) {
        clip->Play("Default");
    }
}

// Turns a locked station into the current one in place, without a new SetLevelInfo: the plate is
// checked, txting replaces txt, and a visible new element loses its grey.
void NewLevelOperator::GoNext() {
    Check(common, true);
    ShowText(txting, true);
    ShowText(txt, false);
    if (engine::Image* image = imgNewBubble.Get(); image != nullptr && image->gameObject()->activeSelf()) {
        SetNewBubbleGrey(false);
    }
}

// The plainer station.

bool LevelOperator::SetLevelInfo(LevelLoader* loader, const LevelInfo* level, int nextLevel, int /*guidestar*/) {
    _loader = loader;
    if (level == nullptr) {
        throw std::invalid_argument("level");
    }
    const int index = level->LevelIndex();
    // Binding the index already drawn keeps the picture, including stars that timers are still
    // revealing; only the comparison with nextLevel is made again.
    if (lastIndex == index) {
        return nextLevel == lastIndex;
    }
    _levelInfo = *level;
    ShowLevel();
    // Everything is switched off first, and each branch below turns on only what its state needs.
    for (const auto* object : {&imgDi, &_Box, &_Door, &imgHard, &imgTarget, &_StarController, &_BoxFlowLight}) {
        SetShown(*object, false);
    }
    for (const auto& star : Stars) {
        SetShown(star, false);
    }
    for (const auto& sparkle : UIParticles) {
        SetShown(sparkle, false);
    }
    const int stars = level->Star();
    if (index > nextLevel) {
        // A box takes precedence over the difficult look, as on the other kind of station.
        if (level->HasBox()) {
            SetShown(imgDi, true);
            SetShown(_Box, true);
        } else {
            SetShown(level->IsDifficult() ? imgHard : imgDi, true);
        }
    } else if (index == nextLevel) {
        SetShown(imgDi, true);
        SetShown(imgTarget, true);
        SetShown(_StarController, true);
        ShowStars(Stars, stars);
    } else {
        SetShown(_Door, true);
        SetShown(_StarController, true);
        SetText(_LevelIndexText, std::to_string(index + 1));
        const std::string key = KeyStarCountPrefix + std::to_string(index);
        // The stored count tells whether this level's stars were already revealed. Only the latest
        // passed level with nothing stored gets the sparkles; the rest show their stars directly.
        if (index == nextLevel - 1 && Prefs::GetInt(key, 0) == 0) {
            if (stars > 0) {
                // Stored before the timers start, so the reveal is not repeated when the station
                // is bound again later.
                Prefs::SetInt(key, stars);
                const engine::Handle<LevelOperator> self(this);
                for (int i = 0; i < stars; ++i) {
                    // The stars come one after another: for i = 2 the sparkle starts after two
                    // steps and the star follows StarAfterSparkleSeconds later.
                    const float at = SparkleStepSeconds * static_cast<float>(i);
                    Handler::Delay(at, [self, i] {
                        if (LevelOperator* alive = self.Get(); alive != nullptr && StarShown(alive->UIParticles, i)) {
                            SetShown(alive->UIParticles[static_cast<std::size_t>(i)], true);
                        }
                    });
                    Handler::Delay(at + StarAfterSparkleSeconds, [self, i] {
                        if (LevelOperator* alive = self.Get(); alive != nullptr && StarShown(alive->Stars, i)) {
                            SetShown(alive->Stars[static_cast<std::size_t>(i)], true);
                        }
                    });
                }
            }
        } else {
            ShowStars(Stars, stars);
        }
    }
    lastIndex = index;
    return index == nextLevel;
}

// Unlike the other station, a playable level is posted without a bump; the bump and a sound answer
// a tap on a locked one.
void LevelOperator::ShowLevelDialog() {
    LevelLoader* loader = Loader();
    if (!_levelInfo || loader == nullptr || !loader->CanvasInteractable()) {
        return;
    }
    if (_levelInfo->LevelIndex() <= TopestLevel()) {
        EventBus::Instance().PostEvent<LevelInfo>(Events::ID_UI_LEVEL_INFO, *_levelInfo);
        return;
    }
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
    Bump();
}

void LevelOperator::SetCoinLevel() {
    SetShown(imgDi, true);
    for (const auto* object : {&_Box, &_Door, &imgHard, &imgTarget, &_StarController}) {
        SetShown(*object, false);
    }
}

// The event reaches every enabled station of this kind, and only the one bound to index reacts. It
// swells to one and a half times its size twice, taking four PulseSeconds in all.
void LevelOperator::GoLevelMove(int index) {
    if (index != BindLevel()) {
        return;
    }
    // Keeps a mirrored station mirrored: each x scale in the sequence is multiplied by this sign.
    const float sx = gameObject()->localScale.x < 0 ? -1.0f : 1.0f;
    engine::SceneObject* self = gameObject();
    engine::Sequence pulse = engine::Tweens::CreateSequence();
    pulse.Append(engine::Tweens::ScaleTo(self, engine::Vector3{1.5f * sx, 1.5f, 1.5f}, PulseSeconds))
        .Append(engine::Tweens::ScaleTo(self, engine::Vector3{sx, 1, 1}, PulseSeconds))
        .Append(engine::Tweens::ScaleTo(self, engine::Vector3{1.5f * sx, 1.5f, 1.5f}, PulseSeconds))
        .Append(engine::Tweens::ScaleTo(self, engine::Vector3{sx, 1, 1}, PulseSeconds));
    const engine::Handle<LevelOperator> handle(this);
    // Emptying the member marks the pulse as over, so a later GoLevelStop has nothing to do.
    pulse.OnComplete([handle] {
        if (LevelOperator* alive = handle.Get()) {
            alive->sequence = {};
        }
    });
    sequence = pulse;
}

void LevelOperator::GoLevelStop(int index) {
    if (!sequence || index != BindLevel()) {
        return;
    }
    // The local copy stays usable even if the completion handler empties the member during Kill.
    engine::Sequence running = sequence;
    running.Kill(true);
    sequence = {};
    const float sx = gameObject()->localScale.x < 0 ? -1.0f : 1.0f;
    // Returns to the resting size, with the mirroring kept, wherever the pulse was stopped.
    gameObject()->localScale = {sx, 1, 1};
}

void LevelOperator::OnEnable() {
    EventBus& bus = EventBus::Instance();
    m_move = bus.Register<int>(Events::ID_GoLevel_Move,
                               EventCallback<int>::From([this](const int& index) { GoLevelMove(index); }));
    m_stop = bus.Register<int>(Events::ID_GoLevel_Stop,
                               EventCallback<int>::From([this](const int& index) { GoLevelStop(index); }));
}

void LevelOperator::OnDisable() {
    // Passing the station's own level satisfies the index test, so a pulse cannot leave a disabled
    // station enlarged for its next use.
    GoLevelStop(BindLevel());
    m_move.Disconnect();
    m_stop.Disconnect();
}

// The level passers.

namespace {
int TopLevel() {
    const RoleComponent* role = GameManager::Role();
    return role != nullptr ? role->TopestLevel() : 0;
}
} // namespace

// True when level 19 is passed while the role's top level is still below 20, so replaying it after
// moving on does not count.
bool TurnTableGuidePasser::OnPlayerPassLevel(int level, const GameData& /*data*/, engine::SceneObject* /*root*/) {
    return level == 19 && TopLevel() < 20;
}

// The same test at level 29 and top level 30, and only while the daily-task experiment is off.
bool SeasonGuideLevelPasser::OnPlayerPassLevel(int level, const GameData& /*data*/, engine::SceneObject* /*root*/) {
    return level == 29 && TopLevel() < 30 && !ExperimentModule::isDailyTask;
}

// The handler is created on first use with its two built-in passers already registered.
PlayerLevelHandler& PlayerLevelHandler::Instance() {
    static engine::ProcessState<PlayerLevelHandler> instance{
        "game::ui::PlayerLevelHandler::Instance", [] {
            PlayerLevelHandler handler;
            handler.RegisterLevelPasser(std::make_shared<TurnTableGuidePasser>());
            handler.RegisterLevelPasser(std::make_shared<SeasonGuideLevelPasser>());
            return handler;
        }()};
    return *instance;
}

void PlayerLevelHandler::RegisterLevelPasser(std::shared_ptr<ILevelPasser> passer) {
    _levelPassers.push_back(std::move(passer));
}

// Compares pointers and removes the first match only; a passer that is not registered is ignored.
void PlayerLevelHandler::UnregisterLevelPasser(const std::shared_ptr<ILevelPasser>& passer) {
    if (auto it = std::find(_levelPassers.begin(), _levelPassers.end(), passer); it != _levelPassers.end()) {
        _levelPassers.erase(it);
    }
}

bool PlayerLevelHandler::OnPlayerUnlockLevel(int level, const GameData& data, engine::SceneObject* root) {
    bool any = false;
    // A copy: a passer may unregister itself while it is asked.
    const auto passers = _levelPassers;
    for (const auto& passer : passers) {
        // The loop does not stop at the first true, so each registered passer hears of the level,
        // and null entries are skipped.
        if (passer && passer->OnPlayerPassLevel(level, data, root)) {
            any = true;
        }
    }
    return any;
}

} // namespace game::ui

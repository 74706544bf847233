/*
 * Shows a gift flying to its place: a spotlight opens through a material, a picture grows, then
 * travels on a curve while the glow shrinks, and particles play before the widget hides.
 * StartGiven aims below the shooter and StartProps at the prop's button. Both reset the widget
 * first, build one sequence with Flight and end in a delayed hide that runs the caller's callback.
 * The widget and the material may go while this runs, so the delayed steps reach them through weak
 * references.
 */
#include "game/effects/hud/BulletGiftComponent.h"

#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/ISkillButton.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"

#include <utility>
#include <vector>

namespace game {

namespace {

constexpr float GrowSeconds = 0.6f;
constexpr float FlightSeconds = 0.6f;
constexpr float GlowSeconds = 0.3f;
constexpr float ShrinkSeconds = 0.5f;
constexpr float PropsPause = 0.2f;

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get(); o != nullptr) {
        o->SetActive(active);
    }
}

/// The flight of `target` on its curve to `to`, with the glow fading and `icon` shrinking alongside.
void Flight(engine::Sequence& sequence, engine::SceneObject* target, engine::Vector3 to, engine::SceneObject* glow,
            engine::SceneObject* icon) {
    if (target != nullptr) {
        // The curve begins at the origin, where ResetState puts the target. Its middle point lies
        // one unit above the end: with to.y = -4 it is (-2, -3).
        sequence.Append(engine::Tweens::PathTo(target, {{0, 0, 0}, {-2, to.y + 1, 0}, to}, FlightSeconds,
                                               engine::PathType::CatmullRom, 10));
    } else {
        // Keeps the sequence as long as it is with a target, so its completion comes at the same
        // time.
        sequence.AppendInterval(FlightSeconds);
    }
    if (glow != nullptr) {
        // Glow (0.3 s) and icon (0.5 s) both finish within the 0.6 s flight, so they do not
        // lengthen the sequence.
        sequence.Join(engine::Tweens::ScaleTo(glow, 0.0f, GlowSeconds));
    }
    if (icon != nullptr) {
        sequence.Join(engine::Tweens::ScaleTo(icon, engine::Vector3{0.4f, 0.4f, 1}, ShrinkSeconds));
    }
}

} // namespace

int BulletGiftComponent::LinearInterpolator(int start, int end, float ratio) {
    return Animators::LinearInterpolatorInt(start, end, ratio);
}

// Gives the position in `sprites`, which must therefore hold at least four entries. Modes without
// a picture give -1, and StartProps then leaves the sprite empty.
int BulletGiftComponent::SpriteIndex(LevelProps mode) noexcept {
    switch (mode) {
    case LevelProps::Laser: return 2;
    case LevelProps::Rocket: return 3;
    case LevelProps::Bomb: return 0;
    case LevelProps::Nectar: return 1;
    default: return -1;
    }
}

void BulletGiftComponent::ResetState() {
    // Looked up until it is found, then kept. It is the raw image's own material, so values
    // written to it change what that image draws.
    if (_material == nullptr) {
        if (const auto* raw = gameObject()->GetComponent<engine::RawImage>(); raw != nullptr) {
            _material = raw->material;
        }
    }
    if (engine::Image* skill = _SkillSprite.Get(); skill != nullptr) {
        skill->gameObject()->SetActive(false);
        // Cleared so that a mode without a picture does not show the one from the previous gift.
        skill->sprite.clear();
    }
    // A flight leaves the glow at scale 0 and may leave the icon at 0.4, so both need their full
    // size back before the next run.
    for (const auto& scaled : {_Icon, _SunShine}) {
        if (engine::SceneObject* object = scaled.Get(); object != nullptr) {
            object->localScale = {1, 1, 1};
        }
    }
    if (engine::SceneObject* target = _Target.Get(); target != nullptr) {
        target->SetPosition({0, 0, 0});
    }
    // Hidden by default; StartGiven turns it on again, while StartProps shows the skill picture
    // instead.
    SetActive(_Icon, false);
}

void BulletGiftComponent::SetRadius(int radius) {
    if (_material != nullptr) {
        _material->SetInt(std::string(Radius), radius);
    }
}

void BulletGiftComponent::Circle(float x, float y, int radius) {
    if (_material != nullptr) {
        _material->SetVector(std::string(Center),
                             {BubbleScreen::PhysicSize2Dimension(x), BubbleScreen::PhysicSize2Dimension(y), 0, 0});
    }
    // The material is shared with the raw image: it outlives the widget's own handles.
    std::weak_ptr<engine::Material> material = _material;
    // The radius grows from 0 to `radius` over SpotlightSeconds. The setter holds the material
    // weakly, so the steps do nothing once it has been released.
    Animators::DoAnimation<int>(
        [material](int value) {
            if (auto held = material.lock(); held != nullptr) {
                held->SetInt(std::string(Radius), value);
            }
        },
        &BulletGiftComponent::LinearInterpolator, 0, radius, SpotlightSeconds);
}

void BulletGiftComponent::HideIt(float delay, Callback action) {
    engine::Handle<BulletGiftComponent> self(this);
    // The action stands outside the handle check, so the caller is told even if the widget
    // disappears during the delay.
    Animators::Delay(delay, [self, action = std::move(action)] {
        if (BulletGiftComponent* gift = self.Get(); gift != nullptr) {
            SetActive(gift->_Particles, false);
            gift->gameObject()->SetActive(false);
        }
        if (action) {
            action();
        }
    });
}

void BulletGiftComponent::StartGiven(Callback callback) {
    gameObject()->SetActive(true);
    ResetState();
    SetActive(_Icon, true);
    // Without a session or a shooter this stays at the origin, and the gift flies to BulletDrop
    // below it.
    engine::Vector3 p{};
    if (auto* session = dynamic_cast<play::Session*>(GameManager::Session()); session != nullptr) {
        if (const BubbleShooter* shooter = session->Shooter(); shooter != nullptr) {
            p = shooter->gameObject()->position();
        }
    }
    const float y = p.y - BulletDrop;
    Circle(p.x, y, GivenRadius);

    engine::SceneObject* icon = _Icon.Get();
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    if (icon != nullptr) {
        sequence.Append(engine::Tweens::ScaleTo(icon, engine::Vector3{1.5f, 1.5f, 1}, GrowSeconds));
    } else {
        // Stands in for the missing growth, so the door still opens 0.6 s after the start.
        sequence.AppendInterval(GrowSeconds);
    }
    engine::Handle<BulletGiftComponent> self(this);
    // Appended between the growth and the flight, so the door opens just before the target starts
    // to move.
    sequence.AppendCallback([self] {
        if (BulletGiftComponent* gift = self.Get(); gift != nullptr) {
            gift->OpenDoor();
        }
    });
    Flight(sequence, _Target.Get(), {p.x, y, p.z}, _SunShine.Get(), icon);
    // Reached after 0.6 + 0.6 = 1.2 s. The lambda is mutable so that the callback can be moved on
    // into the hide step; if the widget has gone, the callback is dropped here.
    sequence.SetTarget(gameObject()).OnComplete([self, p, callback = std::move(callback)]() mutable {
        BulletGiftComponent* gift = self.Get();
        if (gift == nullptr) {
            return;
        }
        SetActive(gift->_Particles, true);
        gift->HideIt(BurstSeconds, [p, callback = std::move(callback)] {
            // The session is asked for again because the one from the start may have ended. The
            // status uses the position saved at the start, at the same height the gift flew to.
            if (auto* session = dynamic_cast<play::Session*>(GameManager::Session()); session != nullptr) {
                session->ShowStatus({p.x, p.y - BulletDrop, 0}, std::string(GivenStatus));
            }
            if (callback) {
                callback();
            }
        });
    });
}

void BulletGiftComponent::StartProps(LevelProps mode, Callback callback) {
    gameObject()->SetActive(true);
    ResetState();
    engine::Image* skill = _SkillSprite.Get();
    if (const int index = SpriteIndex(mode); index >= 0 && skill != nullptr) {
        skill->sprite = sprites[static_cast<std::size_t>(index)];
    }
    // Shown at once; a layout of its own would be rebuilt here, the headless one has none.
    if (skill != nullptr) {
        skill->gameObject()->SetActive(true);
    }
    EventBus& bus = EventBus::Instance();
    const engine::Vector3 v = bus.PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition, mode);
    // The answer may be null, so the uses of the button below check for it.
    ISkillButton* button = bus.PostCall<ISkillButton*, LevelProps>(Events::GetPropButton, mode);
    // The bottom bar may go while the gift flies: a button that is a scene behaviour is held weakly.
    engine::Handle<engine::Behaviour> buttonHandle(dynamic_cast<engine::Behaviour*>(button));
    // Remembers whether the button was a live scene behaviour at the start. For any other button
    // the handle is empty from the outset, and IsAlive alone would later count it as gone.
    const bool weak = buttonHandle.IsAlive();
    if (button != nullptr) {
        button->SetSkillCountVisible(false);
    }
    Circle(v.x, v.y, PropsRadius);

    engine::SceneObject* picture = skill != nullptr ? skill->gameObject() : nullptr;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    if (picture != nullptr) {
        sequence.Append(engine::Tweens::ScaleTo(picture, engine::Vector3{1.2f, 1.2f, 1}, GrowSeconds));
    } else {
        sequence.AppendInterval(GrowSeconds);
    }
    // With this pause the flight starts 0.6 + 0.2 = 0.8 s in and the sequence completes after 1.4
    // s.
    sequence.AppendInterval(PropsPause);
    // The skill picture takes the icon's part here and shrinks during the flight.
    Flight(sequence, _Target.Get(), v, _SunShine.Get(), picture);
    engine::Handle<BulletGiftComponent> self(this);
    sequence.SetTarget(gameObject())
        .OnComplete([self, button, buttonHandle, weak, callback = std::move(callback)]() mutable {
            BulletGiftComponent* gift = self.Get();
            if (gift == nullptr) {
                return;
            }
            SetActive(gift->_Particles, true);
            gift->HideIt2(BurstSeconds, [button, buttonHandle, weak, callback = std::move(callback)] {
                // A button that was a behaviour is used only while its handle is alive. One that
                // was not is called through the plain pointer, so it must exist until the gift has
                // ended.
                if (button != nullptr && (!weak || buttonHandle.IsAlive())) {
                    button->SetSkillCountVisible(true);
                }
                if (callback) {
                    callback();
                }
            });
        });
}

} // namespace game

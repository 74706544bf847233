/*
 * Teaches the nectar and laser skills with a veil that has a spot over the skill's button.
 * SkillGuide asks the event bus for the button and its position, lets SkillGuideOverlay::Show
 * build the veil, hand and tap area there, and then waits. A tap with a ready shooter removes the
 * overlay, completes the guide and posts the skill event, in that order. Losing the overlay
 * earlier completes the guide with false through onGone.
 */
#include "tutorials/inlevel/SkillGuide.h"

#include "engine/core/Console.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/field/board/BubbleScreen.h"
#include "game/foundation/board/LevelMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/ISkillButton.h"
#include "game/foundation/hub/Language.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/ShooterModeExtension.h"
#include "tutorials/inlevel/GuideScreen.h"
#include "tutorials/inlevel/InLevelGuide.h"
#include "tutorials/scheduler/LevelGuideData.h"
#include "ui/widgets/GameTime.h"
#include "ui/windows/ResourceLoad.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace game::tutorials {

// Overlay ----------------------------------------------------------------------------------------

SkillGuideOverlay* SkillGuideOverlay::Show(engine::SceneObject* parent, engine::Vector3 at, bool mirrored,
                                           const std::string& centre) {
    engine::SceneObject* overlay = nullptr;
    try {
        overlay = ui::ResourceLoad::Instance().Instantiate(Template, parent);
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("[Skill Guide] no overlay: ") + error.what());
    }
    // A logged exception and a null result both end here, and the caller gets null.
    if (overlay == nullptr) {
        return nullptr;
    }
    auto* self = overlay->AddComponent<SkillGuideOverlay>();
    // The spot in canvas units; the template's material keeps its own radius.
    if (auto* veil = overlay->GetComponent<engine::RawImage>()) {
        // A template without a material gets one with the spotlight shader, so that there is
        // something to take the centre.
        if (veil->material == nullptr) {
            veil->material = std::make_shared<engine::Material>(engine::Spotlight::ShaderName);
        }
        veil->material->SetVector(
            centre, {BubbleScreen::PhysicSize2Dimension(at.x), BubbleScreen::PhysicSize2Dimension(at.y), 0, 0});
    }
    if (engine::SceneObject* picture = GuideScreen::Find(*overlay, PicturePath)) {
        // A negative x scale flips the picture; y and z keep their sign.
        picture->localScale = {mirrored ? -HandScale : HandScale, HandScale, HandScale};
    }
    if (engine::SceneObject* hand = GuideScreen::Find(*overlay, HandPath)) {
        GuideScreen::MoveTo(*hand, at);
    }
    if (engine::SceneObject* button = GuideScreen::Find(*overlay, ButtonPath)) {
        // The overlay's own tap area is laid over the real skill button's spot and switched on, so
        // the tap comes to the guide's listener.
        GuideScreen::MoveTo(*button, at);
        button->SetActive(true);
    }
    return self;
}

std::string SkillGuideOverlay::Coloured(std::string text) {
    static constexpr std::string_view yellow = "yellow";
    static constexpr std::string_view colour = HighlightColour;
    // Continues behind the inserted colour, so replaced text is not scanned again.
    for (std::size_t at = text.find(yellow); at != std::string::npos; at = text.find(yellow, at + colour.size())) {
        text.replace(at, yellow.size(), colour);
    }
    return text;
}

// Null when the template lacks the object or its Button; StartGuide then adds no listener.
engine::Button* SkillGuideOverlay::TapButton() const {
    engine::SceneObject* button = GuideScreen::Find(*gameObject(), ButtonPath);
    return button != nullptr ? button->GetComponent<engine::Button>() : nullptr;
}

void SkillGuideOverlay::SetMessage(const std::string& text) {
    if (engine::SceneObject* label = GuideScreen::Find(*gameObject(), TextPath)) {
        if (auto* t = label->GetComponent<engine::Text>()) {
            t->text = Coloured(text);
        }
    }
    if (engine::SceneObject* box = GuideScreen::Find(*gameObject(), MessagePath)) {
        box->SetActive(true);
    }
}

void SkillGuideOverlay::Remove() {
    // Emptied first, so the OnDestroy that follows a planned removal does not report the overlay
    // as lost.
    onGone = nullptr;
    ui::ResourceLoad::RemoveSceneObject(gameObject());
}

void SkillGuideOverlay::OnDestroy() {
    // The callback leaves the member before it runs, so it cannot be called a second time.
    if (std::function<void()> gone = std::exchange(onGone, nullptr)) {
        gone();
    }
}

// Nectar and laser -------------------------------------------------------------------------------

bool SkillGuide::ShouldGuide(const GuideArgs& /*args*/) {
    // Boss levels are refused before the level index is looked at.
    if (GameManager::GameData().LevelMode == LevelMode::BEAT_BOSS) {
        return false;
    }
    const int level = InLevelGuide::CurrentLevel();
    switch (_mode) {
    case ShooterMode::Nectar: return level == NectarLevel;
    case ShooterMode::Laser: return level == LaserLevel;
    default: return false; // the bomb and the rocket are explained when they charge
    }
}

void SkillGuide::OnGuideCompleted() {
    if (_mode == ShooterMode::Nectar) {
        GuideComponent::RainbowGuide(true);
    } else if (_mode == ShooterMode::Laser) {
        GuideComponent::HLaserGuide(true);
    }
}

void SkillGuide::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) {
    // The callback sits in shared storage because finish is copied into both onGone and the tap
    // listener. The first call through any copy empties it and later calls do nothing: after
    // finish(true), a finish(false) has no effect.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completedGuide));
    auto finish = [done](bool ok) {
        if (std::function<void(bool)> callback = std::exchange(*done, nullptr)) {
            callback(ok);
        }
    };
    engine::SceneObject* parent = args.empty() ? nullptr : InLevelGuide::ParentOf(args.front());
    if (parent == nullptr) {
        finish(false);
        return;
    }
    const LevelProps prop = ShooterModeExtension::Prop(_mode);
    EventBus& bus = EventBus::Instance();
    // Position and button come from the bus, so the guide needs no direct link to the screen that
    // owns them.
    const engine::Vector3 p = bus.PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition, prop);
    ISkillButton* button = bus.PostCall<ISkillButton*, LevelProps>(Events::GetPropButton, prop);
    const char* which = nullptr;
    std::string text;
    if (prop == LevelProps::Nectar) {
        which = NectarName;
        text = Language::RAINBOW_GUIDE();
        SkillGuideType = 1;
    } else if (prop == LevelProps::Laser) {
        which = LaserName;
        text = Language::HLASER_GUIDE();
        SkillGuideType = 2;
    } else {
        // ShouldGuide refuses the other modes, so this is reached only when StartGuide is called
        // for one of them directly.
        throw std::logic_error("UnSupport mode");
    }
    // The count is hidden while the guide is up; the tap listener shows it again.
    if (button != nullptr) {
        button->SetSkillCountVisible(false);
        button->ShowInfinite(true);
    }
    const int level = InLevelGuide::CurrentLevel();
    // Captured by the tap listener, which reports the time from here to the accepted tap.
    const std::int64_t startMs = ui::UI::GameTime::GetTimestamps();
    Analytics::Get().StartGuide(level, which);

    // The picture is mirrored for the laser only.
    SkillGuideOverlay* overlay = SkillGuideOverlay::Show(parent, p, prop == LevelProps::Laser, LevelGuideData::Center);
    if (overlay == nullptr) {
        finish(false);
        return;
    }
    overlay->SetMessage(text);
    // Covers an overlay destroyed from outside, for example together with its parent: the guide
    // then completes with false.
    overlay->onGone = [finish] { finish(false); };
    engine::Button* tap = overlay->TapButton();
    if (tap == nullptr) {
        return; // the overlay's removal answers
    }
    // The listener holds a handle and copied values instead of this, so it depends neither on the
    // overlay nor on the guide object still being there when the tap comes.
    const engine::Handle<SkillGuideOverlay> held(overlay);
    const ShooterMode mode = _mode;
    tap->onClick.AddListener([held, prop, mode, which, level, startMs, finish] {
        // Session and shooter are looked up at the tap, not captured, so the check uses the play
        // that is current then.
        auto* session = dynamic_cast<play::Session*>(GameManager::Session());
        const BubbleShooter* shooter = session != nullptr ? session->Shooter() : nullptr;
        SkillGuideOverlay* o = held.Get();
        if (o == nullptr || shooter == nullptr || shooter->State != BubbleShooter::ShooterState::PREPARED) {
            return; // the overlay waits for a ready shooter
        }
        EventBus& events = EventBus::Instance();
        // The button is asked for again because the one found at the start may have been replaced
        // or be gone.
        if (ISkillButton* b = events.PostCall<ISkillButton*, LevelProps>(Events::GetPropButton, prop)) {
            b->SetSkillCountVisible(true);
        }
        // Remove drops onGone, so the destruction cannot answer false ahead of finish(true) below.
        // The overlay must not be used after this.
        o->Remove();
        Analytics::Get().EndGuide(level, which, ui::UI::GameTime::GetTimestamps() - startMs);
        finish(true);
        // Posted last, so the guide is already complete when the skill's handlers run.
        events.PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, mode);
    });
}

} // namespace game::tutorials

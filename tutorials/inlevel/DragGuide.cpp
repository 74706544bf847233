/*
 * Both gesture tutorials are a level-index check in front of one shared routine. Each StartGuide
 * override goes to StartGesture, which resolves the play, makes the overlay over its interface
 * parent and passes the overlay two callbacks, one answering true and the other false. A step that
 * cannot go on answers false itself, so the caller is not left waiting.
 */
#include "tutorials/inlevel/DragGuide.h"

#include "engine/core/Console.h"
#include "game/foundation/hub/Language.h"
#include "tutorials/inlevel/DragReflectionGuide.h"
#include "tutorials/inlevel/GestureGuideComponent.h"
#include "tutorials/inlevel/InLevelGuide.h"

#include <exception>

namespace game::tutorials {

void DragGuide::StartGesture(const std::function<void(bool)>& completedGuide, const GuideArgs& args,
                             const char* eventName, const std::optional<std::string>& text) {
    auto done = [completedGuide](bool ok) {
        if (completedGuide) {
            completedGuide(ok);
        }
    };
    const InLevelGuide play = InLevelGuide::From(args);
    if (!play) {
        done(false);
        return;
    }
    GestureGuideComponent* overlay = nullptr;
    // The factory lets the loader's exceptions through. A caught one is logged and leaves overlay
    // null, so it ends in the same null check as a template without the component.
    try {
        overlay = GestureGuideComponent::FromUIParent(play.uiParent);
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("[Gesture Guide] no overlay: ") + error.what());
    }
    if (overlay == nullptr) {
        done(false); // nothing would ever complete it
        return;
    }
    // Without a text the overlay keeps the prompt it already has.
    if (text) {
        overlay->SetText(*text);
    }
    overlay->StartGuide(
        play.shooter, eventName, [done] { done(true); }, [done] { done(false); });
}

bool DragGuide::ShouldGuide(const GuideArgs& /*args*/) { return InLevelGuide::CurrentLevel() == 0; }

void DragGuide::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) {
    StartGesture(completedGuide, args, EventName, std::nullopt);
}

bool DragReflectionGuide::ShouldGuide(const GuideArgs& /*args*/) { return InLevelGuide::CurrentLevel() == 1; }

void DragReflectionGuide::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& args) {
    DragGuide::StartGesture(completedGuide, args, EventName, Language::REFLECT_GUIDE());
}

} // namespace game::tutorials

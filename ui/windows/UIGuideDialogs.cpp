/*
 * Holds two windows that report back to their opener through callbacks: the notice that all levels
 * are cleared, and the short introduction of a new board element. In both, a flag is swapped to
 * true on the first answer, so repeated taps, timers or teardown calls cannot run a callback
 * twice. The introduction ends in one of two ways, its action or its gone callback, and the two
 * share one flag so that the first excludes the other.
 */
#include "ui/windows/UIGuideDialogs.h"

#include "engine/io/Layout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Locale.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/timers/Handler.h"
#include "ui/windows/LayoutNodes.h"

#include <utility>

namespace game::ui {

// All levels cleared ---------------------------------------------------------------------------------

void UIClearGameDialogLogic::OnLoad(LogicData& data) {
    action = data.action;
    for (const auto& button : {closeButton, startBtn}) {
        if (engine::Button* alive = button.Get()) {
            alive->onClick.AddListener([this] { Close(); });
        }
    }
    // Marks the level list as covered. The member flag records that the layer was added, so
    // OnUnload removes it exactly once, and not at all if loading never got this far.
    GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST);
    m_overLayer = true;
}

void UIClearGameDialogLogic::Close() {
    // Both buttons lead here, so a tap on each would otherwise post the event and run the action
    // twice.
    if (std::exchange(m_closing, true)) {
        return;
    }
    VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
    CloseWindow();
    EventBus::Instance().PostEvent<>(Events::ID_TRIGGER_GUIDE);
    if (action) {
        action();
    }
}

void UIClearGameDialogLogic::OnUnload() {
    LogicBase::OnUnload();
    if (std::exchange(m_overLayer, false)) {
        GuideManager::Instance().RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    }
}

void UIClearGameDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIClearGameDialogLogic>(
        "UIClearGameDialogLogic", [](UIClearGameDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"closeButton", &UIClearGameDialogLogic::closeButton},
                                  {"startBtn", &UIClearGameDialogLogic::startBtn},
                              });
        });
}

// Special guide --------------------------------------------------------------------------------------

std::optional<std::string> UIGuideDialogLogic::TaggedName(const std::string& text) {
    // The span from the first opening to the last closing bracket keeps both tags and the name
    // between them: "New <color=yellow>Flurry Zone</color>!" gives "<color=#FFFFFF>Flurry
    // Zone</color>".
    const std::size_t first = text.find('<');
    const std::size_t last = text.rfind('>');
    if (first == std::string::npos || last == std::string::npos || first >= last) {
        return std::nullopt;
    }
    std::string name = text.substr(first, last - first + 1);
    // Steps 7 characters on, the length of "#FFFFFF", while 6 characters of "yellow" are replaced.
    for (std::size_t at = name.find("yellow"); at != std::string::npos; at = name.find("yellow", at + 7)) {
        name.replace(at, 6, "#FFFFFF");
    }
    return name;
}

void UIGuideDialogLogic::OnLoad(LogicData& /*data*/) {
    // Null when the window was opened without data or with data of another type; the uses below
    // and in Close and Gone test for it.
    _data = std::dynamic_pointer_cast<UIGuideDialogData>(Data());
    if (engine::Button* button = playButton.Get()) {
        button->onClick.AddListener([this] {
            VibratorHelper::Haptic(VibratorHelper::HapticMode::Light);
            Close();
        });
    }
    const engine::Handle<UIGuideDialogLogic> self(this);
    // The button may have answered, or the window may be gone, before the time is up. The handle
    // covers a destroyed window, IsDestroying one on its way out, and m_answered an earlier
    // answer.
    Components::Handler::Delay(ShowSeconds, [self] {
        if (UIGuideDialogLogic* alive = self.Get(); alive != nullptr && !alive->IsDestroying()) {
            alive->Close();
        }
    });
    if (!_data) {
        return;
    }
    if (engine::Image* image = guideImage.Get()) {
        image->sprite = BubbleSpriteManager::GetSprite(_data->key);
    }
    const std::string text = Locale::GetProperty(_data->text);
    // A text without a tag leaves the label as the layout made it.
    if (auto name = TaggedName(text)) {
        if (engine::Text* label = descriptionTex.Get()) {
            label->text = *name;
        }
    }
}

void UIGuideDialogLogic::Close() {
    // Set before the action runs, because the action is expected to close the window: the unload
    // that follows calls Gone, which must find the answer already given.
    if (std::exchange(m_answered, true)) {
        return;
    }
    if (_data && _data->action) {
        _data->action();
    }
}

void UIGuideDialogLogic::Gone() {
    if (std::exchange(m_answered, true)) {
        return;
    }
    // Whoever waits for the window would otherwise wait for good.
    if (_data && _data->gone) {
        _data->gone();
    }
}

void UIGuideDialogLogic::OnUnload() {
    LogicBase::OnUnload();
    // Called from OnDestroy as well, so a window destroyed without an unload still reports; when
    // both run, the second finds the flag set.
    Gone();
}

void UIGuideDialogLogic::OnDestroy() {
    Gone();
    LogicBase::OnDestroy();
}

void UIGuideDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIGuideDialogLogic>(
        "UIGuideDialogLogic", [](UIGuideDialogLogic& l, engine::LayoutFields& f) {
            LayoutNodes::Bind(l, f,
                              {
                                  {"playButton", &UIGuideDialogLogic::playButton},
                                  {"descriptionTex", &UIGuideDialogLogic::descriptionTex},
                                  {"guideImage", &UIGuideDialogLogic::guideImage},
                                  {"trail", &UIGuideDialogLogic::trail},
                              });
        });
}

LogicBase::Answer UIClearGameDialogLogic::PayingNothingAnswer() {
    return AnswerBy(AnswerKind::Decline, closeButton.Get());
}

LogicBase::Answer UIGuideDialogLogic::PayingNothingAnswer() { return {AnswerKind::ClosesItself}; }

} // namespace game::ui

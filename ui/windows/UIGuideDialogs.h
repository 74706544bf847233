#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/hub/LogicBase.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/settings/BubbleSpriteManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

/// "UI-ClearGameDialog": every level of the catalogue is done. While open it lies over the level
/// list; either button closes it, asks the guides to run again and completes the caller.
class UIClearGameDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> startBtn;
    std::function<void()> action;

    void Close();
    void OnUnload() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;

private:
    bool m_closing = false;
    bool m_overLayer = false;
};

/// What "UI_SpecialGuideNew" introduces: the picture's key and the description's text key; the
/// data's `action` runs when the window's time is up or its button is pressed (the caller closes
/// the window in it), `gone` instead when the window goes before either.
struct UIGuideDialogData : LogicData {
    BubbleSpriteManager::SpriteKey key;
    std::string text;
    std::function<void()> gone;
};

/// "UI_SpecialGuideNew": a new board element's picture and coloured name for 2 s of real time, or
/// until its button is pressed. Its data hears exactly once how it ended.
class UIGuideDialogLogic : public LogicBase {
public:
    Answer PayingNothingAnswer() override;
    static constexpr float ShowSeconds = 2;

    engine::Handle<engine::Button> playButton;
    engine::Handle<engine::Text> descriptionTex;
    engine::Handle<engine::Image> guideImage;
    engine::Handle<engine::SceneObject> trail;
    std::shared_ptr<UIGuideDialogData> _data;

    /// The tagged part of a description ("<color=yellow>Flurry Zone</color>") with "yellow" made
    /// "#FFFFFF"; nothing when the text has no tag.
    static std::optional<std::string> TaggedName(const std::string& text);

    /// Runs the data's action (once).
    void Close();
    void OnUnload() override;

    static void RegisterLayoutKind();

protected:
    void OnLoad(LogicData& data) override;
    void OnDestroy() override;

private:
    /// The window went before its action ran: its data's `gone`, once.
    void Gone();
    bool m_answered = false;
};

} // namespace game::ui

#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/BaseBehaviour.h"
#include "game/play/shooter/ICancelLine.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {
class Animation;
class CanvasGroup;
class SceneObject;
} // namespace engine

namespace game {

class SwitchesImage;

/// The aim's cancel hint: the line below which releasing the finger cancels the shot. It lights up
/// while the finger is below it. Once the player has cancelled a shot with it the hint is used, and
/// how often is kept in the stored preference "havedCancelLine" (2 or more: no longer offered).
/// The object carries a canvas group (its alpha hides the whole line); the clip player with the
/// clips "Default" and "Close" sits on it or on a child (a clip that animates the object's alpha
/// would undo the invisible look of the first levels). Main thread only.
class CancelLine : public BaseBehaviour, public ICancelLine {
public:
    static constexpr std::string_view PrefKey = "havedCancelLine";
    static constexpr std::string_view DefaultClip = "Default";
    static constexpr std::string_view CloseClip = "Close";
    /// How long "Close" shows before a lit line goes (scaled time).
    static constexpr float CloseSeconds = 1;
    /// Below this level index a cancel ends the hint at once and the line stays invisible.
    static constexpr int FirstLevelsShown = 3;

    /// At level entry, just before the game starts: the stored count decides whether the hint is on.
    static void EnterGame();

    /// The hint counts as used for the rest of the process (until the next EnterGame).
    static inline bool havedCancel = false;
    /// The stored use count read at the last level entry.
    static inline int startIndex = 0;

    // ICancelLine. The hint's state is the class's: the line object only shows it.
    bool IsHavedCancel() const override { return havedCancel; }
    bool IsShow() const override { return isShow; }
    bool IsHigth() const override { return isHigth; }
    void SetColor(bool isHigth) override;
    void Show() override;
    /// Unlit or invisible: off at once. Lit: plays "Close" and goes 1 s later unless shown again.
    void Hide() override;
    /// Stores the use (3 below level index 3, else one more than stored) and turns the hint off.
    void SetHavedCancel() override;

    std::vector<engine::Handle<SwitchesImage>> images;
    /// 0 and 3 the normal look, 1 and 4 the hard look, 2 and 5 the lit look.
    std::array<engine::Handle<engine::SceneObject>, 6> texts;
    bool isHigth = false;
    bool isShow = false;

private:
    static int CurrentLevel();
    engine::CanvasGroup* Group();
    engine::Animation* Clips();
    engine::Routine CloseLater();

    engine::Handle<engine::CanvasGroup> m_canvasGroup;
    engine::Handle<engine::Animation> m_animation;
};

} // namespace game

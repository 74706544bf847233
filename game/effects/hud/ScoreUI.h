#pragma once

#include "engine/scene/Object.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <string>

namespace engine {
class Text;
class Animator;
} // namespace engine

namespace game {

/// A floating score or text label: it plays its clip once and then goes back to the play screen's
/// pool (destroyed when no play is current). Nothing in the game shows one yet. Main thread only.
class ScoreUI : public BaseBehaviour {
public:
    /// Shows the score as a plain decimal number, activating the object when it is inactive.
    void ShowScore(int score);
    /// Shows the text, activating the object.
    void ShowText(const std::string& text);
    /// Back to the session's pool, or destroyed without a session.
    void RecycleScoreUI();

    void Awake() override;

    /// The label; its animator (on the same object) gives the clip's length. Found on the object
    /// or its first child with a label when not set.
    engine::Handle<engine::Text> textMesh;
    float TextAnimatorDuration() const noexcept { return _textAnimatorDuration; }

private:
    void RecycleLater();

    float _textAnimatorDuration = 0;
};

} // namespace game

#pragma once

#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animation;
class SceneObject;
class SpriteRenderer;
class Text;
} // namespace engine

namespace game {
class PlaygroundTaskBanner;
}

namespace game::ui {

class BottomUIComponent;
class BulletADComponent;
class TopUIComponent;

/// The play screen's message stage: the charged-booster effects one after another, the combo
/// counter, the goal banner's texts, the entry animation of both bars, and at five bullets left
/// the moves-left flash and the bullet offer. It also keeps the pending encouragement word of a
/// shot. The top bar holds its star flight back while a message shows. Main thread only.
class WordsController : public engine::Behaviour {
public:
    static constexpr int COMMAND_BOOM = 0;
    static constexpr int COMMAND_ROCKET = 1;
    static constexpr int COMMAND_GOOD = 2;
    static constexpr int COMMAND_GREAT = 3;
    static constexpr int COMMAND_EXCELLENT = 4;
    static constexpr int COMMAND_UNBELIEVABLE = 5;
    static constexpr int COMMAND_LEFT = 6;
    static constexpr int COMMAND_COMB = 7;
    static constexpr int COMMAND_GAME_TIP = 8;
    static constexpr int COMMAND_CENTER_MSG = 9;
    static constexpr int COMMAND_TOP_MSG = 10;
    static constexpr float EffectSeconds = 1.6f;
    /// The bullet offer comes from this 0-based level index on.
    static constexpr int BulletOfferLevel = 37;

    /// The queue is busy.
    static inline engine::ProcessState<bool> isShowMessage{"ui::WordsController::isShowMessage"};
    /// When the queue drains it posts ID_MESSAGE_END; who waits for it listens through a scoped
    /// connection of its own and lets go when it is called. The screen going drops every listener.
    static bool HasOnMessageEnd() noexcept;

    static int InspireCommand();
    /// Raises the pending word: kept only when greater than the one pending.
    static void SetInspireCommand(int command);
    static void InspireEliminate(int count);
    static void InspireDrop(int count);
    /// The words' command for a shot's hits, and for its falling bubbles.
    static int EliminateCommand(int count) noexcept;
    static int DropCommand(int count) noexcept;

    void EnqueueMessage(int command);
    void LoopMessage();
    void ShowComb(int comb);
    void OnNewLevel(bool difficult);
    void PlayTaskAnimation(const std::string& message);
    void DoUIEntryAnimation();

    std::size_t QueueSize() const noexcept { return _messageQueue.size(); }
    bool ShownMessage() const noexcept { return shownMessage; }
    bool HadShowBulletTips() const noexcept { return mHadShowBulletTips; }

    engine::Handle<engine::SceneObject> _Words;
    engine::Handle<engine::SceneObject> _BoomEffect;
    engine::Handle<engine::SceneObject> _RocketEffect;
    engine::Handle<engine::SceneObject> _GoodEffect;
    engine::Handle<engine::SceneObject> _GreatEffect;
    engine::Handle<engine::SceneObject> _ExcellentEffect;
    engine::Handle<engine::SceneObject> _UnbelievableEffect;
    engine::Handle<engine::Text> _CombText;
    engine::Handle<engine::Animation> _CombAnimation;
    engine::Handle<BulletADComponent> _ADComponent;
    engine::Handle<TopUIComponent> TopManager;
    engine::Handle<game::ui::BottomUIComponent> BottomUIComponent;
    engine::Handle<PlaygroundTaskBanner> taskMessage;

    engine::Animation* ComboAnimation();

    void Awake() override;
    void OnDestroy() override;

private:
    /// A charged booster's word shows: the combo counter, which stands on the same spot, waits.
    bool WordShown() const;
    /// The combo counter with its text, its animation from the start.
    void PlayComb(const std::string& text);
    /// Holds back a combo counter that shows now, to show it once the word is gone.
    void HoldComb();
    engine::Routine LoopRoutine(int command, float len);
    void FireOnMessageEnd();
    void PlayEffect(const engine::Handle<engine::SceneObject>& effect);

    static inline engine::ProcessState<int> _inspireCommand{"ui::WordsController::_inspireCommand", -1};

    engine::Handle<engine::Animation> _Animation;
    engine::Handle<engine::SpriteRenderer> _Render;
    std::deque<int> _messageQueue;
    bool shownMessage = false;
    bool mHadShowBulletTips = false;
    /// The combo counter's text held back while a word shows.
    std::optional<std::string> m_heldComb;
    EventConnection m_newLevel;
    EventConnection m_task;
};

} // namespace game::ui

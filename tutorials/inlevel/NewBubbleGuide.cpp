/*
 * Introduces a board element in a dialog window and reports back when it is over. StartGuide fills
 * a shared data object with the text, picture key and callbacks, and the window answers through
 * these. FlagBubbleGuide adds the once-only rule by testing and setting a flag for its key.
 */
#include "tutorials/inlevel/NewBubbleGuide.h"

#include "game/foundation/board/LevelMode.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "tutorials/scheduler/LevelGuideData.h"
#include "ui/windows/UIGuideDialogs.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <type_traits>
#include <variant>

namespace game::tutorials {

namespace {

// Kinds of key outside these four become monostate, which stands for no picture key.
BubbleSpriteManager::SpriteKey SpriteKeyOf(const FlagKey& key) {
    return std::visit(
        [](const auto& value) -> BubbleSpriteManager::SpriteKey {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, BubbleColor> ||
                          std::is_same_v<T, BubbleAttachment> || std::is_same_v<T, BubbleDecorator>) {
                return value;
            } else {
                return std::monostate{};
            }
        },
        key.value);
}

} // namespace

void NewBubbleGuide::StartGuide(std::function<void(bool)> completedGuide, const GuideArgs& /*args*/) {
    // Sent before the window is requested, so it does not depend on the window opening.
    if (GameManager::GameData().LevelMode == LevelMode::BEAT_BOSS) {
        Analytics::Get().BossGuideEnergy();
    }
    auto data = std::make_shared<ui::UIGuideDialogData>();
    data->text = _guideText;
    data->key = SpriteKeyOf(Key);
    data->action = [completedGuide] {
        // The window is closed before the callback, so whatever the completion starts does not
        // find it still open.
        ui::WindowUIManager::Instance().CloseWindow(Window);
        if (completedGuide) {
            completedGuide(true);
        }
    };
    // Without the window, or with a window gone before its time, nothing would ever complete the
    // guide; the element is introduced another time.
    data->loadFailed = [completedGuide] {
        if (completedGuide) {
            completedGuide(false);
        }
    };
    data->gone = data->loadFailed;
    ui::WindowUIManager::Instance().OpenWindow(Window, data);
}

bool FlagBubbleGuide::ShouldGuide(const GuideArgs& /*args*/) {
    // The level data must have the flag and GuideComponent must not have it yet.
    return LevelGuideData::HasFlag(Key) && !GuideComponent::HasFlag(Key);
}

// Sets the flag that ShouldGuide tests, so the same element is not introduced again.
void FlagBubbleGuide::OnGuideCompleted() { GuideComponent::ToggleFlag(Key, true); }

} // namespace game::tutorials

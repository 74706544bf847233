/*
 * Plays one turn of the lucky wheel from the level map and reports it, returning 0 on success and
 * 1 on failure. SpinHeadless moves through stages in a fixed order: clear the map, check that a
 * spin may be taken, open the wheel, turn it, read the prize, close the windows. Each waiting
 * stage is a StepUntil call whose callback both taps and tests, so the game advances only between
 * polls. HeadlessPlayer is used for its window rule and map tests, not to play levels. Progress
 * and prizes go to the given stream, failure reasons to stderr through Fail.
 */
#include "app/HeadlessSpin.h"

#include "app/HeadlessPlayer.h"
#include "app/WindowTaps.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "progression/rewards/RewardData.h"
#include "progression/rewards/UIGetRewardLogic.h"
#include "progression/wheel/TurnTableManager.h"
#include "progression/wheel/UIBigTurnTableLogic.h"
#include "store/game/IconButtonGrid.h"
#include "ui/map/LevelLoader.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace game::app {

namespace {

using progression::TurnTableManager;

/// The map's guides, the wheel's turn and the advertisement's 6 s all fit well inside.
constexpr int StepFrameCap = 60 * 60;

// One call is 1/60 s of game time, so the 3600 frames of StepFrameCap are 60 s for each wait.
void Step(engine::Engine& engine) { engine::StepAlongsideWorkers(engine, HeadlessPlayer::FrameSeconds); }

// Answers null until the window is both shown and listed with a live object, so a callback can
// poll it every frame while the window is still on its way.
template <typename T>
T* Open(const char* window) {
    ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    if (manager == nullptr || !manager->IsShow(window)) {
        return nullptr;
    }
    auto it = manager->windows.find(window);
    return it != manager->windows.end() && it->second ? it->second->GetComponent<T>() : nullptr;
}

/// Steps until `done`, answering the windows on the way by the player's one rule; false after the cap.
bool StepUntil(engine::Engine& engine, HeadlessPlayer& player, const std::function<bool(int)>& done, bool answer) {
    // The cap counts from 0 in each call, and a tap that could not be seen ends the wait early.
    for (int frame = 0; frame < StepFrameCap && UnseenFailure().empty(); ++frame) {
        // Tested before the first step: a condition that already holds costs no frame, and taps
        // made in `done` are handled by the step that follows.
        if (done(frame)) {
            return true;
        }
        if (answer && player.AnswerWindows().kind == HeadlessPlayer::WindowStep::Kind::Unanswerable) {
            return false;
        }
        Step(engine);
    }
    return false;
}

const char* PrizeName(Rewards::RewardType type, int count) {
    switch (type) {
    case Rewards::RewardType::GOLD: return "coins";
    case Rewards::RewardType::NECTAR: return "nectar";
    case Rewards::RewardType::BOMB: return count == 1 ? "bomb" : "bombs";
    case Rewards::RewardType::H_LASER: return count == 1 ? "laser" : "lasers";
    case Rewards::RewardType::ROCKET: return count == 1 ? "rocket" : "rockets";
    }
    // A type without a case still gives the result line a printable word.
    return "?";
}

// Returns the exit code itself, so that a caller can report and leave in one statement.
int Fail(const std::string& why) {
    if (!UnseenFailure().empty()) {
        return 1; // the unseen control is the run's one line
    }
    std::fprintf(stderr, "bubble_game: --spin: %s\n", why.c_str());
    return 1;
}

} // namespace

int SpinHeadless(engine::Engine& engine, std::ostream& out) {
    HeadlessPlayer::Options options;
    options.out = &out;
    HeadlessPlayer player(options);
    if (!StepUntil(
            engine, player,
            [&](int frame) {
                // The daily challenge's start window, once closed, leads to the level-start window: closed too.
                player.CloseStartWindow(frame);
                return player.MapGuidesDone(frame);
            },
            true)) {
        return Fail(ui::LevelLoader::Current() == nullptr
                        ? std::string("the wheel is on the level map, and this start opened no map")
                        : "the level map's guides did not end; open windows: " + HeadlessPlayer::OpenWindowsText());
    }
    const RoleComponent* role = GameManager::Role();
    const int top = role != nullptr ? role->TopestLevel() : 0;
    if (!TurnTableManager::UnlockedTurnTable()) {
        return Fail(fmt::format("the lucky wheel opens from top level {}; this player's is {}",
                                TurnTableManager::UnlockTopestLevel, top));
    }
    // Read before the wheel is tapped, because the turn changes the count. With 0 taken the line
    // below says "spin 1 of today, free"; with 2 it says "spin 3 of today, after a rewarded ad".
    const int spun = TurnTableManager::GetTurnTableCount();
    if (!TurnTableManager::HaveTurnTableCount()) {
        return Fail(fmt::format("today's {} spins are taken", TurnTableManager::SpinsPerDay));
    }
    auto* bar = engine.FindObjectOfType<IconButtonGrid>();
    engine::SceneObject* button = bar != nullptr && bar->turnTableBtn ? bar->turnTableBtn->gameObject() : nullptr;
    if (button == nullptr || !button->activeInHierarchy()) {
        return Fail("the home bar shows no wheel button");
    }
    out << "lucky wheel: tapping the home bar's wheel button\n";
    progression::UIBigTurnTableLogic* wheel = nullptr;
    const bool opened = StepUntil(
        engine, player,
        [&](int frame) {
            wheel = Open<progression::UIBigTurnTableLogic>(ui::WindowUIConfig::UI_BigTurnTable);
            // Taps on frames 0, 30, 60 and so on until the window shows; after that only the
            // manager's lock is waited for.
            if (wheel == nullptr && frame % HeadlessPlayer::AnswerTapEveryFrames == 0) {
                TapObject(button);
            }
            return wheel != nullptr && !ui::WindowUIManager::Instance().isLock;
        },
        false);
    if (!opened) {
        return Fail("the wheel did not open");
    }
    out << fmt::format("lucky wheel: spin {} of today, {}\n", spun + 1, spun == 0 ? "free" : "after a rewarded ad");
    // The wheel may go away while frames are stepped, so the callback asks the handle again each
    // frame instead of keeping the raw pointer.
    const engine::Handle<progression::UIBigTurnTableLogic> wheelHandle(wheel);
    progression::UIGetRewardLogic* reward = nullptr;
    const bool paid = StepUntil(
        engine, player,
        [&](int frame) {
            reward = Open<progression::UIGetRewardLogic>(ui::WindowUIConfig::UI_GetReward);
            progression::UIBigTurnTableLogic* alive = wheelHandle.Get();
            // Taps only an idle wheel that waits for nothing, so a repeat cannot land mid-turn. If
            // it turns idle at frame 31, the next tap comes at frame 60.
            if (reward == nullptr && alive != nullptr &&
                alive->_state == progression::UIBigTurnTableLogic::FlashState::IDLE && !alive->waiting &&
                frame % HeadlessPlayer::AnswerTapEveryFrames == 0 && alive->spineButton) {
                TapObject(alive->spineButton->gameObject());
            }
            return reward != nullptr;
        },
        false);
    // `paid` is tested first: only then is `reward` known to be non-null.
    if (!paid || reward->getRewardData == nullptr || reward->getRewardData->taskRewards == nullptr) {
        return Fail("the wheel paid no prize; open windows: " + HeadlessPlayer::OpenWindowsText());
    }
    const Rewards::TaskRewards prize = reward->getRewardData->taskRewards->Value;
    // The wheel saved the spin and its prize before its reward window opened: a line claims only
    // what reached the disk, and the run's end names what did not.
    if (const std::string notSaved = HeadlessPlayer::NotSaved(engine::PlayerPrefs::FileName); !notSaved.empty()) {
        out << fmt::format("lucky wheel: won {} {}, not saved: {}\n", prize.count, PrizeName(prize.type, prize.count),
                           notSaved);
        return 1;
    }
    out << fmt::format("lucky wheel: won {} {}\n", prize.count, PrizeName(prize.type, prize.count));
    // The reward window's Get, then the wheel's close when a spin is left: the player's own rule.
    if (!StepUntil(
            engine, player, [&](int frame) { return player.MapGuidesDone(frame); }, true)) {
        return Fail("the wheel's windows did not close; open windows: " + HeadlessPlayer::OpenWindowsText());
    }
    // The count and day are read back from the preferences, with 0 for a missing key. The amounts
    // use PrizeName's words: PaintCount is nectar, VLaserCount is rockets.
    out << fmt::format(
        "lucky wheel: \"{}\" {}, \"{}\" {}; coins {}, bombs {}, nectar {}, lasers {}, rockets {}\n",
        TurnTableManager::KeyTurnTableCount, engine::PlayerPrefs::GetInt(TurnTableManager::KeyTurnTableCount, 0),
        TurnTableManager::KeyTurnTableDay, engine::PlayerPrefs::GetInt(TurnTableManager::KeyTurnTableDay, 0),
        role->GoldAmount(), role->BoomCount(), role->PaintCount(), role->HLaserCount(), role->VLaserCount());
    return 0;
}

} // namespace game::app

/*
 * Shows the result of a won level and records what the win changes for the map, daily tasks,
 * season and treasure boxes. OnLoad takes the game's data, lets WriteHandOver store the progress,
 * then sets the title and look, reports the win and starts the score count-up. The hand-over has
 * to run once per win, since it adds to stored counters. The next, retry and close paths share
 * m_leaving, so just one of them backs up the data and passes control to AdLoadingController.
 * Unloading stops the count-up and restores the music.
 */
#include "ui/windows/UIVictoryDialogLogic.h"

#include "engine/io/Layout.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/backup/BackupManager.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/DailyTaskRecord.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/hub/SeasonGate.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/levels/LevelResources.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/AdLoadingController.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/Util.h"

#include <cmath>
#include <string>

namespace game::ui {

namespace {

using Prefs = engine::PlayerPrefs;

// Does nothing without task data, while tasks are locked or once the task is finished. The level
// and its stars count only for a win on the newest level. With GetStar as the current category, a
// replay therefore hands over nothing, while a category other than those two is handed over for
// replays too.
void HandOverTask(const GameData& data, bool newest) {
    if (!DailyTaskRecord::hasTaskUserData || !DailyTaskRecord::taskUserData.isUnLock ||
        DailyTaskRecord::taskUserData.isTaskFinish) {
        return;
    }
    // These counts are added ahead of the GetCurrentCount call below, which reads the amount to
    // hand over.
    if (newest) {
        DailyTaskRecord::AddCount(1, EnumTaskType::GoLevel);
        DailyTaskRecord::AddCount(data.Stars, EnumTaskType::GetStar);
    }
    const int category = DailyTaskRecord::CurrentTaskCategory().category;
    if (newest ||
        (category != static_cast<int>(EnumTaskType::GoLevel) && category != static_cast<int>(EnumTaskType::GetStar))) {
        // Added to what is still pending: a retry straight from this window plays again before the
        // map banks the first win's progress.
        Prefs::SetInt(UIVictoryDialogLogic::KeyTaskSystemAddCount,
                      Prefs::GetInt(UIVictoryDialogLogic::KeyTaskSystemAddCount, 0) +
                          DailyTaskRecord::GetCurrentCount(static_cast<EnumTaskType>(category)));
    }
}

// Stores the bubbles of a win at or beyond the old top level and ignores replays of lower levels.
// With 100 levels and an old top of 40, winning level 40 stores them and winning level 10 does
// not. The value replaces the previous one rather than adding to it, unlike the task count.
void HandOverSeason(const GameData& data, int level, int oldTop, int levelCount) {
    // The top level cannot rise past the last index, so here level equals oldTop on every later
    // win as well. The stored flag is what tells the first such win from the repeats.
    if (level == oldTop && level == levelCount - 1) {
        // Once the last level has counted, its later wins no longer feed the season.
        if (Prefs::GetInt(UIVictoryDialogLogic::KeySeasonTaskPasserLevel, 0) != 1) {
            Prefs::SetInt(UIVictoryDialogLogic::KeySeasonTaskPasserLevel, 1);
            Prefs::SetInt(UIVictoryDialogLogic::KeySeasonEmitBubbles, data.GetEmitBubbles());
        }
    } else if (level >= oldTop) {
        Prefs::SetInt(UIVictoryDialogLogic::KeySeasonEmitBubbles, data.GetEmitBubbles());
    }
}

void Haptic() { VibratorHelper::Haptic(VibratorHelper::HapticMode::Light); }

} // namespace

// Levels are 0-based, and levelCount must be at least 1 because levelCount - 1 serves as the
// highest index. Each call raises KeyVictoryCount and may add a treasure, so calling it twice for
// one win would count that win twice.
UIVictoryDialogLogic::HandOver UIVictoryDialogLogic::WriteHandOver(RoleComponent& role, const GameData& data,
                                                                   int levelCount) {
    Prefs::SetInt(KeyVictoryCount, Prefs::GetInt(KeyVictoryCount, 0) + 1);
    HandOver result;
    // Read before SetTopestLevel below; the newest-level test, the season rule and the box check
    // all compare against this earlier value.
    result.oldTop = role.TopestLevel();
    const int level = role.CurrentLevel;

    // Daily tasks take precedence: while they are enabled the season gets nothing, even if one is
    // unlocked.
    if (ExperimentModule::isDailyTask) {
        HandOverTask(data, level == result.oldTop);
    } else if (SeasonGate::UnlockedSeason()) {
        HandOverSeason(data, level, result.oldTop, levelCount);
    }

    int newTop = result.oldTop;
    // With 100 levels, winning level 41 at top 41 gives next 42 and the top becomes 42. Winning
    // level 99 gives 100, which is past the last index, so the top stays at 99 and
    // isTopestLevelMax is set. Replaying level 10 gives 11, which is not above 41, and the whole
    // block is skipped.
    if (const int next = level + 1; next > result.oldTop) {
        if (next > levelCount - 1) {
            result.isTopestLevelMax = true;
            newTop = levelCount - 1;
            if (!Prefs::HasKey(KeyTopestLevelMax)) {
                Prefs::SetInt(KeyTopestLevelMax, 1);
            }
        } else {
            // There is a further level to play, so a mark left from an earlier, shorter level list
            // no longer holds.
            Prefs::DeleteKey(KeyTopestLevelMax);
            newTop = next;
        }
        role.SetTopestLevel(newTop);
    }

    // Reaching the end of the list leaves the top at its old value, so the clear mark is reset
    // only when a new level has really opened.
    if (role.TopestLevel() != result.oldTop) {
        Prefs::SetInt(KeyLevelClear, 0);
        Quenmark::Log::I(std::string("[v1.2.1ClearGame]:存在新关卡，通关标记重置"));
    }
    result.newTop = role.TopestLevel();

    // The 1-based number of the level won.
    const int number = result.newTop + (result.isTopestLevelMax ? 1 : 0);
    // A replay leaves newTop equal to oldTop and earns no box. For a win that raises the top from
    // 41 to 42 the number is 42, and if that is a box level, the 0-based 41 is stored.
    if (result.newTop > result.oldTop && GameManager::IsBoxLevel(number)) {
        Prefs::SetInt(KeyOpenBoxLevel, number - 1);
        role.SetEncounterTreasure(role.EncounterTreasure() + 1);
    }
    Prefs::SetInt(KeyLevelDialogGuide, 1);
    return result;
}

void UIVictoryDialogLogic::OnLoad(LogicData& /*data*/) {
    _scoreData = GameManager::GameData();
    // Stars fill from the first: a result of 2 shows Star1 and Star2 and hides Star3.
    SetShown(Star1, _scoreData.Stars > 0);
    SetShown(Star2, _scoreData.Stars > 1);
    SetShown(Star3, _scoreData.Stars > 2);
    // The buttons are bound before the role check below, so the window can be left even when there
    // is no profile and OnLoad returns early.
    if (engine::Button* next = nextButton.Get()) {
        next->onClick.AddListener([this] { NextLevel(); });
    }
    if (engine::Button* retry = retryButton.Get()) {
        retry->onClick.AddListener([this] { RetryLevel(); });
    }

    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return; // no profile: nothing to hand over
    }
    // Also the fallback for the later analytics calls, should the role be gone by then.
    _currentLevel = role->CurrentLevel;
    m_handOver = WriteHandOver(*role, _scoreData, LevelResources::LevelCount());
    isTopestLevelMax = m_handOver.isTopestLevelMax;

    const std::string title = Language::Common_Level() + " " + std::to_string(_currentLevel + 1);
    // The three labels get the same title because ShowLook afterwards leaves just one of them
    // visible.
    for (const auto& label : {mLevelTex, mLevelTexHard, mLevelTexSuperHard}) {
        if (engine::Text* text = label.Get()) {
            text->text = title;
        }
    }
    ShowLook();

    const GameManager* manager = GameManager::Instance();
    // nearbyint in the default rounding mode: halves go to the even neighbour.
    const int duration = static_cast<int>(std::nearbyint(manager != nullptr ? manager->RunningTime : 0.0f));
    Analytics::Get().VictoryDialogShown(role->CurrentLevel + 1, _scoreData.Stars, _scoreData.Scores, duration,
                                        _scoreData.UsedBullet, _scoreData.CostProps, m_handOver.Replay());
    // Sets the value the count-up starts from and shows 0 during the delay before it begins.
    SetCurrentScore(0);
    StartCoroutine(CountUp());
}

// Picks one of three looks. ExHard wins over Difficult, so a level carrying both flags is shown as
// super hard and hard is false.
void UIVictoryDialogLogic::ShowLook() {
    const bool superHard = _scoreData.ExHard;
    const bool hard = !superHard && _scoreData.Difficult;
    if (SwitchesImage* frame = switchesImages.Get()) {
        frame->SetState(superHard ? SwitchesImage::SwitchState::HIGHLIGHT
                        : hard    ? SwitchesImage::SwitchState::SKIN
                                  : SwitchesImage::SwitchState::DEFAULT);
    }
    auto showLabel = [](const engine::Handle<engine::Text>& label, bool shown) {
        if (engine::Text* text = label.Get()) {
            text->gameObject()->SetActive(shown);
        }
    };
    showLabel(mLevelTex, !superHard && !hard);
    showLabel(mLevelTexHard, hard);
    showLabel(mLevelTexSuperHard, superHard);
    SetShown(hardTarget, superHard || hard);
    // On a normal level hardTarget is hidden and these two keep the state they had.
    if (superHard || hard) {
        SetShown(texHard, hard);
        SetShown(texSuperHard, superHard);
    }
    SetShown(LeftFlag, superHard || hard);
    SetShown(RightFlag, superHard || hard);
    for (const auto& image : switchImages) {
        if (SwitchImage* alive = image.Get()) {
            // These images have two states, so hard and normal levels look the same here.
            alive->SetChecked(superHard);
        }
    }
}

// Waits for the delay and then tweens the score from its current value to the final one. InQuint
// starts slowly: halfway through the time it has covered 0.5 to the fifth power, about 3 percent,
// so a score of 3200 shows roughly 100.
engine::Routine UIVictoryDialogLogic::CountUp() {
    co_yield engine::WaitForSeconds{CountUpDelaySeconds};
    const engine::Handle<UIVictoryDialogLogic> self(this);
    // The tween can outlive the window, so its getter and setter go through a handle; once the
    // window is gone the getter returns 0 and the setter does nothing.
    _mScoreAnimation = engine::Tweens::To([self] { return self.Get() != nullptr ? self->GetCurrentScore() : 0; },
                                          [self](int score) {
                                              if (UIVictoryDialogLogic* alive = self.Get()) {
                                                  alive->SetCurrentScore(score);
                                              }
                                          },
                                          _scoreData.Scores, CountUpSeconds)
                           .SetEase(engine::Ease::InQuint);
    co_yield engine::WaitForSeconds{CountUpSeconds};
}

// Serves as the tween's setter too. The number is stored even without a text to show it, because
// the tween reads its start value back through GetCurrentScore.
void UIVictoryDialogLogic::SetCurrentScore(int score) {
    _currentScore = score;
    if (engine::Text* text = mScoreTex.Get()) {
        text->text = Util::FormatN0(score);
    }
}

void UIVictoryDialogLogic::OnUnload() {
    LogicBase::OnUnload();
    if (AudioManager* audio = AudioManager::Default()) {
        audio->RecoveryMusic();
    }
    // Both stops are needed: the kill ends a running tween, while stopping the coroutine covers an
    // unload during the delay, when the tween does not exist yet and would otherwise still be
    // created.
    _mScoreAnimation.Kill();
    StopAllCoroutines();
}

void UIVictoryDialogLogic::NextLevel() { NextAndRetryLevel(true); }

void UIVictoryDialogLogic::RetryLevel() {
    // Tests the flag without setting it, so a repeated tap is not reported twice. Setting it here
    // would make NextAndRetryLevel return at once and the retry would not start.
    if (m_leaving) {
        return;
    }
    const RoleComponent* role = GameManager::Role();
    Analytics::Get().OnSuccessRetryClick((role != nullptr ? role->CurrentLevel : _currentLevel) + 1);
    NextAndRetryLevel(false);
}

void UIVictoryDialogLogic::NextAndRetryLevel(bool isNext) {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    Haptic();
    if (AudioManager* audio = AudioManager::Default()) {
        audio->OnDialogShowOrNot();
    }
    // Backed up before control passes to the ad controller, so the progress WriteHandOver stored
    // is already there to be included.
    BackupManager::BackupCoreData();
    if (_mScoreAnimation.IsPlaying()) {
        _mScoreAnimation.Kill();
    }
    _mScoreAnimation = {};
    if (isNext) {
        AdLoadingController::OnVictoryBack();
    } else {
        AdLoadingController::OnVictoryRetry();
    }
}

// Leaves by the same route as the next button but reports a close and gives no haptic pulse. A
// running count-up is not ended here; OnUnload does that.
void UIVictoryDialogLogic::Close() {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    BackupManager::BackupCoreData();
    const RoleComponent* role = GameManager::Role();
    Analytics::Get().VictoryDialogClose((role != nullptr ? role->CurrentLevel : _currentLevel) + 1);
    AdLoadingController::OnVictoryBack();
}

void UIVictoryDialogLogic::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<UIVictoryDialogLogic>(
        "UIVictoryDialogLogic", [](UIVictoryDialogLogic& l, engine::LayoutFields& f) {
            // Two names differ by two letters: "switchImages" is the list that ShowLook loops
            // over, "switchesImages" the single three-state frame. Swapping them would bind the
            // wrong kind of member.
            LayoutNodes::Bind(l, f,
                              {
                                  {"mLevelTex", &UIVictoryDialogLogic::mLevelTex},
                                  {"mLevelTexHard", &UIVictoryDialogLogic::mLevelTexHard},
                                  {"mLevelTexSuperHard", &UIVictoryDialogLogic::mLevelTexSuperHard},
                                  {"texHard", &UIVictoryDialogLogic::texHard},
                                  {"texSuperHard", &UIVictoryDialogLogic::texSuperHard},
                                  {"mScoreTex", &UIVictoryDialogLogic::mScoreTex},
                                  {"nextButton", &UIVictoryDialogLogic::nextButton},
                                  {"retryButton", &UIVictoryDialogLogic::retryButton},
                                  {"hardTarget", &UIVictoryDialogLogic::hardTarget},
                                  {"LeftFlag", &UIVictoryDialogLogic::LeftFlag},
                                  {"RightFlag", &UIVictoryDialogLogic::RightFlag},
                                  {"Star1", &UIVictoryDialogLogic::Star1},
                                  {"Star2", &UIVictoryDialogLogic::Star2},
                                  {"Star3", &UIVictoryDialogLogic::Star3},
                                  {"switchImages", &UIVictoryDialogLogic::switchImages},
                                  {"switchesImages", &UIVictoryDialogLogic::switchesImages},
                              });
        });
}

// Names no button, unlike the windows that answer with a decline button.
LogicBase::Answer UIVictoryDialogLogic::PayingNothingAnswer() { return {AnswerKind::Road}; }

} // namespace game::ui

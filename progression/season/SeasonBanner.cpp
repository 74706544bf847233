/*
 * Keeps the map's season banner in step with SeasonManager and animates progress on it.
 * InitializeSeasonState is the single refresh: enabling the banner, the season event, the closed
 * dialog and the return from the panel all lead to it, and it picks the locked face, the wait for
 * the dialog or the current task. Awake must run first, since it sets m_active and the text
 * position that OnEnable relies on. SetTaskResult is a separate path that runs PlayResults as a
 * coroutine, writing to the same texts and bar as the refresh. Event, tap and tween callbacks hold
 * handles, so they do nothing to a banner that is gone.
 */
#include "progression/season/SeasonBanner.h"

#include "engine/core/ProcessState.h"
#include "engine/io/Addressables.h"
#include "engine/io/Layout.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/LogicData.h"
#include "localisation/GlobalState.h"
#include "localisation/generated/Locale.h"
#include "progression/season/SeasonGuideActions.h"
#include "progression/season/SeasonManager.h"
#include "runtime/async/CoroutineAwaiter.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/sound/AudioManager.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>

namespace game::progression {

namespace {

using Languages::Generated::Locale;

std::mt19937& FlyRandom() {
    static engine::ProcessState<std::mt19937> random{"progression::SeasonBanner::FlyRandom"};
    return *random;
}

float Uniform(float min, float max) { return std::uniform_real_distribution<float>(min, max)(FlyRandom()); }

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Hide switches the whole object off, so it has to be switched on again before Play.
void Show(const engine::Handle<engine::ParticleSystem>& effect) {
    if (engine::ParticleSystem* system = effect.Get()) {
        system->gameObject()->SetActive(true);
        system->Play();
    }
}

void Hide(const engine::Handle<engine::ParticleSystem>& effect) {
    if (engine::ParticleSystem* system = effect.Get()) {
        system->gameObject()->SetActive(false);
    }
}

// The season index counts from zero, so index 0 is shown as season 1.
std::string Title() {
    return std::string(Locale::SeasonPanelTitle()) + " " + std::to_string(SeasonManager::GetSeasonIndex() + 1);
}

} // namespace

SeasonBanner* SeasonBanner::Attach(engine::SceneObject* mapBanner) {
    if (mapBanner == nullptr) {
        return nullptr;
    }
    // A failed instantiation is logged and becomes nullptr, so the map goes on without a banner.
    // The result is also null when the prefab carries no SeasonBanner component.
    try {
        engine::SceneObject* object =
            engine::Addressables::Instantiate(std::string("prefab_") + TemplateName, mapBanner).object;
        object->SetActive(true);
        return object->GetComponent<SeasonBanner>();
    } catch (const std::exception& e) {
        Quenmark::Log::E(std::string("SeasonBanner : ") + e.what());
        return nullptr;
    }
}

void SeasonBanner::Awake() {
    if (ExperimentModule::isDailyTask) {
        return;
    }
    // The switch is read once, here. OnEnable looks only at this flag, so a later change of the
    // switch does not affect a banner that already exists.
    m_active = true;
    for (const auto* image : {&bubbleImage, &bubbleImage1}) {
        if (*image) {
            (*image)->SetChecked(true);
        }
    }
    engine::Handle<SeasonBanner> self(this);
    m_resetPoint = EventBus::Instance().Register<>(Events::RESET_POINT_ACTIVE, EventCallback<>::From([self] {
                                                       if (self.IsAlive()) {
                                                           self->SetPointHide();
                                                       }
                                                   }));
    SeasonBannerAction::seasonBanner = this;
    // Without a button bound in the layout, the banner's own object supplies it.
    if (!button) {
        button = gameObject()->GetComponent<engine::Button>();
    }
    if (engine::Button* tap = button.Get()) {
        tap->onClick.AddListener([self] {
            if (self.IsAlive()) {
                self->EnterSeason();
            }
        });
    }
    SetShown(BubbleTag.Get(), false);
    if (lockedTex) {
        if (auto* rect = lockedTex->gameObject()->GetComponent<engine::RectTransform>()) {
            // The layout's position is kept before OnEnable moves the text.
            _oriPosition = rect->anchoredPosition;
        }
    }
}

void SeasonBanner::OnEnable() {
    if (!m_active) {
        return;
    }
    engine::Handle<SeasonBanner> self(this);
    m_seasonInit = EventBus::Instance().Register<>(Events::SEASON_INIT, EventCallback<>::From([self] {
                                                       if (self.IsAlive()) {
                                                           self->InitializeSeasonState();
                                                       }
                                                   }));
    SetText(lockedTex, std::string(Locale::SeasonBannerLocked()));
    if (lockedTex) {
        if (auto* rect = lockedTex->gameObject()->GetComponent<engine::RectTransform>()) {
            const bool traditional =
                Languages::GlobalState::Instance().LocaleLanguage() == Languages::LocalLanguage::ChineseTraditional;
            // The shift is taken from the stored position, not the present one, so enabling the
            // banner repeatedly does not push the text further each time. With a stored x of 20,
            // Traditional Chinese gives 120 every time.
            rect->anchoredPosition = {_oriPosition.x + (traditional ? 100.0f : 0.0f), _oriPosition.y};
        }
    }
    SetText(unlockedTex, Title());
    InitializeSeasonState();
}

// Pairs with OnEnable, which refreshes the banner itself, so a season event missed while hidden is
// made up for. The other two connections stay in place, and the dialog one has to: it is what
// brings the hidden banner back.
void SeasonBanner::OnDisable() { m_seasonInit.Disconnect(); }

void SeasonBanner::OnDestroy() {
    m_resetPoint.Disconnect();
    // Cleared only while it still points here, so a banner that registered itself later keeps its
    // place.
    if (SeasonBannerAction::seasonBanner.Get() == this) {
        SeasonBannerAction::seasonBanner.Reset();
    }
}

// Chooses one of three outcomes. A locked season shows the locked face. A changed season whose
// dialog has not been shown hides the banner and waits. Otherwise the task face is filled in,
// after starting the new season if the old one had run out.
void SeasonBanner::InitializeSeasonState() {
    if (!SeasonManager::UnlockedSeason()) {
        Locked();
        return;
    }
    SeasonManager& season = SeasonManager::Instance();
    const int current = SeasonManager::GetSeasonIndex();
    SeasonData* data = &season.SeasonInfo();
    if (season.SeasonChanged()) {
        if (!SeasonManager::IsShownSeasonDialog(current)) {
            // Recorded before hiding, so the refresh that follows the dialog skips this branch and
            // goes on to StartNewSeason.
            SeasonManager::RecordSeasonDialog(current);
            gameObject()->SetActive(false);
            SeasonAction::isSeasonAction = true;
            engine::Handle<SeasonBanner> self(this);
            m_seasonDialogClosed =
                EventBus::Instance().Register<>(Events::ID_SEASON_DIALOG_CLOSED, EventCallback<>::From([self] {
                                                    if (self.IsAlive()) {
                                                        self->OnSeasonDialogClosed();
                                                    }
                                                }));
            // A negative index means no season was under way, so there is no end to report. The
            // count is read here because StartNewSeason has not run yet.
            if (data->seasonIndex >= 0) {
                Analytics::Get().OnSeasonEnd(season.GetCompletedTaskCount());
            }
            return;
        }
        season.StartNewSeason();
        // Read again, so that the task texts below come from the season just started.
        data = &season.SeasonInfo();
    }
    Unlocked();
    SetShown(point.Get(), season.GetTipsCount() > 0);
    const int i = season.GetCurrentTaskIndex();
    ISeasonTask& task = season.Task(i);
    SetText(_partTex, std::to_string(i + 1));
    SetText(progressTex, task.ToString(*data));
    if (progressImage) {
        progressImage->fillAmount = task.CalculateProgress(*data);
    }
}

// A tap does nothing during the level-list guide and only shakes the banner, with a sound, while
// the season is locked. Otherwise it opens the panel, and the action passed along refreshes the
// banner.
void SeasonBanner::EnterSeason() {
    if (GuideManager::Instance().Guiding(GuideTrigger::LEVEL_LIST)) {
        return;
    }
    if (!SeasonManager::UnlockedSeason()) {
        engine::Tweens::ShakePosition(gameObject(), 0.2f, {28, 0, 0}, 10, 16, true).SetLoops(2, engine::LoopType::Yoyo);
        if (ui::AudioManager* audio = ui::AudioManager::Default()) {
            audio->OnButtonClickedUnable();
        }
        return;
    }
    SeasonManager& season = SeasonManager::Instance();
    // A changed season is not replaced while tips are still counted, so the panel opens on the old
    // one. A negative index means there is no season yet, and one is started whatever the count.
    if (season.SeasonInfo().seasonIndex < 0 || (season.SeasonChanged() && season.GetTipsCount() <= 0)) {
        season.StartNewSeason();
    }
    auto data = std::make_shared<LogicData>();
    engine::Handle<SeasonBanner> self(this);
    data->action = [self] {
        if (self.IsAlive()) {
            self->OnBackToLevel();
        }
    };
    ui::WindowUIManager::Instance().OpenWindow(ui::WindowUIConfig::UI_SeasonPanel, data);
}

// Hides the dot only until the next refresh, which shows it again if the tip count is above zero.
void SeasonBanner::SetPointHide() { SetShown(point.Get(), false); }

void SeasonBanner::OnSeasonDialogClosed() {
    gameObject()->SetActive(true);
    InitializeSeasonState();
}

void SeasonBanner::OnBackToLevel() { InitializeSeasonState(); }

void SeasonBanner::Locked() {
    SetShown(lockGo.Get(), true);
    SetShown(unLockGo.Get(), false);
}

void SeasonBanner::Unlocked() {
    SetShown(lockGo.Get(), false);
    SetShown(unLockGo.Get(), true);
}

// Leaves the title as the visible text. Locked and Unlocked switch only the two faces, so they do
// not bring back what is hidden here.
void SeasonBanner::Reward() {
    if (unlockedTex) {
        unlockedTex->gameObject()->SetActive(true);
    }
    if (lockedTex) {
        lockedTex->gameObject()->SetActive(false);
    }
    SetShown(indicator.Get(), false);
    SetShown(bubbleTagTarget.Get(), false);
    SetShown(parts.Get(), false);
}

// The cast keeps the fraction: 15 of 60 shows "15/60" and fills 0.25, where integer division would
// give 0.
void SeasonBanner::ShowProgress(int counted, int total) {
    SetText(progressTex, std::to_string(counted) + "/" + std::to_string(total));
    if (progressImage) {
        // A task of no bubbles is full, not a division by zero.
        progressImage->fillAmount = total > 0 ? static_cast<float>(counted) / static_cast<float>(total) : 1.0f;
    }
}

engine::Routine SeasonBanner::LoadProgress(int start, int end, int total) {
    // The step grows with the total so that long tasks do not count for too long. A total of 100
    // gives steps of 3, so 0 to 100 takes 34 frames, the last one cut to land exactly on 100.
    // Totals below 60 count by 1. When start is not below end, nothing is drawn.
    const int step = std::max(1, total / 30);
    while (start < end) {
        start = std::min(end, start + step);
        ShowProgress(start, total);
        co_yield engine::WaitForEndOfFrame{};
    }
}

void SeasonBanner::FlyBubble(engine::Vector3 from) {
    engine::SceneObject* model = SpriteImage.Get();
    engine::SceneObject* target = bubbleTagTarget.Get();
    if (model == nullptr || target == nullptr) {
        return;
    }
    engine::SceneObject* copy = engine::SceneObject::Create("SpriteImage");
    copy->SetParent(gameObject());
    copy->SetPosition(from);
    copy->SetActive(true);
    // One place below the model among its siblings, but never below zero.
    copy->SetSiblingIndex(std::max(0, model->GetSiblingIndex() - 1));
    auto* image = copy->AddComponent<engine::Image>();
    if (const engine::Image* original = model->GetComponent<engine::Image>()) {
        image->sprite = original->sprite;
    }
    // A random sprite replaces the model's. The check is needed because size() - 1 would wrap
    // around on an empty list.
    if (!Sprites.empty()) {
        image->sprite = Sprites[std::uniform_int_distribution<std::size_t>(0, Sprites.size() - 1)(FlyRandom())];
    }
    engine::Vector3 direction{Uniform(-1, 1), Uniform(-1, 1), 0};
    const float norm = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Scaled to length 1 so that r alone sets the distance; a zero draw stays at zero instead of
    // dividing by it.
    direction = norm > 0 ? engine::Vector3{direction.x / norm, direction.y / norm, 0} : engine::Vector3{};
    const float r = Uniform(0, 2.5f);
    const engine::Vector3 offset{direction.x * r, direction.y * r, 0};
    // The time of the first move grows with its length: an r of 2 takes 0.25 s.
    const float spread = std::sqrt(offset.x * offset.x + offset.y * offset.y) * 0.125f;
    const engine::Vector3 goal = target->position();
    const engine::Vector3 between{goal.x - offset.x, goal.y - offset.y, goal.z - offset.z};
    const float d = std::sqrt(between.x * between.x + between.y * between.y + between.z * between.z);
    const engine::Vector3 spreadTo{from.x + offset.x, from.y + offset.y, from.z + offset.z};
    engine::Handle<engine::SceneObject> copyHandle(copy);
    engine::Handle<SeasonBanner> self(this);
    engine::Tweens::CreateSequence()
        .AppendInterval(0.05f)
        .Append(engine::Tweens::MoveTo(copy, spreadTo, spread).SetEase(engine::Ease::InOutQuad))
        .AppendInterval(0.15f)
        .Append(engine::Tweens::MoveXTo(copy, goal.x, d / 20).SetEase(engine::Ease::InCubic))
        .Insert(spread + 0.2f, engine::Tweens::MoveYTo(copy, goal.y, d / 20).SetEase(engine::Ease::Linear))
        .OnComplete([self, copyHandle] {
            if (SeasonBanner* banner = self.Get()) {
                if (engine::ParticleSystem* pao = banner->effectPao.Get()) {
                    if (engine::SceneObject* at = banner->bubbleTagTarget.Get()) {
                        pao->gameObject()->SetPosition(at->position());
                    }
                }
                Show(banner->effectPao);
            }
            // Checked apart from the banner, so the copy is destroyed even when the banner has
            // gone.
            if (engine::SceneObject* object = copyHandle.Get()) {
                engine::Object::Destroy(object);
            }
        });
}

// Takes the results by value because the coroutine keeps reading them after the caller has moved
// on. The bubbles fly first, then the rows play one after another, each waiting for its count to
// finish.
engine::Routine SeasonBanner::PlayResults(std::vector<TaskResult> results) {
    engine::Vector3 from = gameObject()->position();
    // The banner's own position serves when no start position is set.
    if (engine::SceneObject* start = ui::SeasonBannerAction::startPosition.Get()) {
        from = start->position();
    }
    if (engine::ParticleSystem* big = effectPaoBig.Get()) {
        big->gameObject()->SetPosition(from);
        Show(effectPaoBig);
        from = big->gameObject()->position();
    }
    for (int i = 0; i < FlyingBubbles; ++i) {
        FlyBubble(from);
    }
    co_yield engine::WaitForSeconds{0.8f};
    const int max = SeasonManager::TaskCount;
    for (const TaskResult& row : results) {
        SetText(_partTex, std::to_string(row.index + 1));
        if (row.end >= row.total) {
            if (ui::AudioManager* audio = ui::AudioManager::Default()) {
                audio->OnTaskCompleted();
            }
        }
        Show(effect1);
        co_yield LoadProgress(row.start, row.end, row.total);
        if (row.end == row.total) {
            Hide(effect1);
            Show(effect2);
            co_yield engine::WaitForSeconds{0.24f};
            // Moves on to the next task's number: index 0 shows 1 and then 2. For the last task
            // index + 2 would exceed TaskCount, so the number stays at TaskCount.
            SetText(_partTex, std::to_string(std::min(row.index + 2, max)));
            co_yield engine::WaitForSeconds{0.1f};
            Hide(effect2);
        }
    }
    co_yield engine::WaitForSeconds{0.6f};
    // An unfinished row leaves effect1 on, so all four effects are switched off at the end.
    for (const auto* effect : {&effect1, &effect2, &effectPao, &effectPaoBig}) {
        Hide(*effect);
    }
}

// Turns the coroutine into a task the caller can await, by polling its handle until it no longer
// runs.
engine::Task<void> SeasonBanner::SetTaskResult(std::vector<TaskResult> results, int /*seasonEmitBubbles*/) {
    const engine::RoutineHandle routine = StartCoroutine(PlayResults(std::move(results)));
    // The routine stops with the banner, so the wait ends whatever becomes of it.
    auto done = [routine] { return !routine.IsRunning(); };
    co_await runtime::CoroutineExtensions::GetAwaiter(engine::WaitUntil(done));
}

void SeasonBanner::RegisterLayoutKind() {
    engine::ComponentRegistry::Register<SeasonBanner>("SeasonBanner", [](SeasonBanner& b, engine::LayoutFields& f) {
        using namespace ui::LayoutNodes;
        game::ui::LayoutNodes::Bind(b, f,
                                    {
                                        {"lockGo", &SeasonBanner::lockGo},
                                        {"unLockGo", &SeasonBanner::unLockGo},
                                        {"lockedTex", &SeasonBanner::lockedTex},
                                        {"unlockedTex", &SeasonBanner::unlockedTex},
                                        {"_partTex", &SeasonBanner::_partTex},
                                        {"progressTex", &SeasonBanner::progressTex},
                                        {"progressImage", &SeasonBanner::progressImage},
                                        {"point", &SeasonBanner::point},
                                    });
        // An effect object without a system of its own gets a quiet one.
        const auto particles = [&f](const char* name) -> engine::Handle<engine::ParticleSystem> {
            engine::SceneObject* object = Node(f, name).Get();
            // A missing node leaves the handle empty, and Show and Hide then skip that effect.
            if (object == nullptr) {
                return {};
            }
            auto* system = object->GetComponent<engine::ParticleSystem>();
            if (system == nullptr) {
                system = object->AddComponent<engine::ParticleSystem>();
                system->playOnAwake = false;
            }
            return system;
        };
        b.effect1 = particles("effect1");
        b.effect2 = particles("effect2");
        b.effectPao = particles("effectPao");
        b.effectPaoBig = particles("effectPaoBig");
        game::ui::LayoutNodes::Bind(b, f,
                                    {
                                        {"bubbleTagTarget", &SeasonBanner::bubbleTagTarget},
                                        {"SpriteImage", &SeasonBanner::SpriteImage},
                                        {"BubbleTag", &SeasonBanner::BubbleTag},
                                        {"bubbleImage", &SeasonBanner::bubbleImage},
                                        {"bubbleImage1", &SeasonBanner::bubbleImage1},
                                        {"indicator", &SeasonBanner::indicator},
                                        {"parts", &SeasonBanner::parts},
                                        {"button", &SeasonBanner::button},
                                    });
        const nlohmann::json& sprites = f.Raw("Sprites");
        // A missing or malformed list is tolerated: entries that are not strings are skipped, and
        // with none left FlyBubble keeps the model's sprite.
        if (sprites.is_array()) {
            for (const auto& sprite : sprites) {
                if (sprite.is_string()) {
                    b.Sprites.push_back(sprite.get<std::string>());
                }
            }
        }
    });
}

} // namespace game::progression

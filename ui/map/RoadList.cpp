/*
 * Drives the moving parts of the level map: the recycled list of pages, the clipping and filling
 * of a page, the star reveal and the repeating icon. The road builds its list on first need,
 * forwards data and scroll requests to it, and listens to its scroll state. That state, together
 * with the finger being down or up, decides when the side controls slide out and back, with
 * `UIDismiss` making sure one slide is not started twice. Pages work out their background mask in
 * LateUpdate, after the frame's scrolling, while stars and icons run on countdowns fed by the
 * frame time.
 */
#include "ui/map/RoadList.h"

#include "engine/core/Time.h"
#include "engine/media/Animation.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/timers/Handler.h"
#include "ui/map/LevelOperators.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/LayoutNodes.h"
#include "ui/windows/ResourceLoad.h"

#include <string>

namespace game::ui {

namespace {

// Matched by index with the `sides` arrays in OnScrolling and OnScrollingEnd: 0 is UILeft, 1
// UIRight, 2 IconButtonView, 3 IconButtonLeftView, 4 SeasonBannerAni. A change of order or length
// has to be made in all three places.
constexpr const char* DismissClips[] = {"UILeftDismissAnimation", "UIRightDismissAnimation",
                                        "UIIconRightDismissAnimation", "UIIconLeftDismissAnimation",
                                        "SeasonBannerAnimation"};

} // namespace

// The road.

void RoadList::Awake() { (void)List_(); }

// Callers go through this instead of `ListView`, because data or a scroll request may arrive
// before Awake. Later calls return the same list.
RoadList::List& RoadList::List_() {
    if (ListView) {
        return *ListView;
    }
    auto* scroll = gameObject()->GetComponent<engine::ScrollRect>();
    if (!itemTemplate && !itemKey.empty()) {
        engine::SceneObject* made = ResourceLoad::Instance().Instantiate(itemKey, gameObject());
        // The template is a pattern to measure and copy, so it is kept inactive and does not show
        // up as a page.
        made->SetActive(false);
        itemTemplate = made;
    }
    // The page factory holds its own copy of the key, so it does not depend on the road's member
    // afterwards.
    const std::string key = itemKey;
    const VerticalLayoutSettings layout{PaddingTop, PaddingBottom, 0};
    ListView = std::make_unique<List>(
        scroll, itemTemplate.Get(), [key] { return ResourceLoad::Instance().Instantiate(key); }, &layout);
    // Capturing `this` relies on the road owning the list: OnDestroy drops the list, and the
    // listener goes with it.
    ListView->OnStateChange.AddListener([this](ScrollState state) { OnStateChanged(state); });
    return *ListView;
}

void RoadList::Update() {
    if (ListView) {
        ListView->Update();
    }
}

void RoadList::OnDestroy() { ListView.reset(); }

// Replaces the whole content; an empty vector leaves an empty road.
void RoadList::SetData(const std::vector<CellItem>& list) {
    List_().Clear();
    List_().AddRange(list);
}

// The returned number is what RemoveRenderCallback needs to take the listener off again.
int RoadList::AddRenderCallback(OnItemRender render) {
    return List_().RecyclerRenderCallback.AddListener(std::move(render));
}

void RoadList::RemoveRenderCallback(int listener) {
    // Tested directly rather than through List_, which would build a new list during teardown just
    // to remove nothing from it.
    if (ListView) {
        ListView->RecyclerRenderCallback.RemoveListener(listener);
    }
}

void RoadList::ScrollToPosition(engine::Vector2 position) { List_().ScrollToPosition(position); }

float RoadList::ScrollToItem(int index, float offset) { return List_().MyScrollToItem(index, offset); }

void RoadList::JumpTo(int position) { List_().ScrollToItem(position); }

// Gives 0 while there is no template, which includes the time before List_ has made one from
// `itemKey`.
float RoadList::TemplateHeight() const {
    engine::SceneObject* object = itemTemplate.Get();
    auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect != nullptr ? rect->sizeDelta.y : 0.0f;
}

void RoadList::OnStateChanged(ScrollState state) {
    // Stored before the branches because OnInputUp reads it: an END that arrives with the finger
    // down is not acted on here, and the release then brings the controls back.
    _state = state;
    if (state == ScrollState::SCROLLING) {
        OnScrolling();
    } else if (state == ScrollState::END && !_inputDown) {
        OnScrollingEnd();
    }
}

void RoadList::OnInputDown() {
    _inputDown = true;
    OnScrolling();
}

void RoadList::OnInputUp() {
    _inputDown = false;
    // If the road is still gliding after the release, the controls stay away until the list
    // reports END.
    if (_state != ScrollState::SCROLLING) {
        OnScrollingEnd();
    }
}

// Once dismissed, further calls return at once, so the clips are not restarted during a drag.
// While a guide is running the controls stay where they are.
void RoadList::OnScrolling() {
    if (GuideManager::Instance().IsGuiding() || UIDismiss) {
        return;
    }
    UIDismiss = true;
    const engine::Handle<engine::Animation>* sides[] = {&UILeft, &UIRight, &IconButtonView, &IconButtonLeftView,
                                                        &SeasonBannerAni};
    for (int i = 0; i < 5; ++i) {
        if (engine::Animation* animation = sides[i]->Get()) {
            if (engine::AnimationState* state = (*animation)[DismissClips[i]]) {
                state->speed = 1;
                animation->PlayFromState(DismissClips[i]);
            }
        }
    }
    if (engine::Animation* banner = TaskBannerAni.Get()) {
        if (engine::AnimationState* state = (*banner)[TaskBannerClip]) {
            state->speed = -5;
            // The banner closes by playing its opening clip backwards, five times as fast. From
            // time 0 there would be nothing to play backwards, so an open banner resting at 0 is
            // first moved to the clip's end. A 1 second clip then closes in 0.2 seconds.
            if (TaskBanner::isTaskBannerOpen && state->time == 0) {
                state->time = state->length();
            }
            TaskBanner::isTaskBannerOpen = false;
            banner->PlayFromState(TaskBannerClip);
        }
    }
}

void RoadList::OnScrollingEnd() {
    if (_inputDown || !UIDismiss) {
        return;
    }
    UIDismiss = false;
    const engine::Handle<engine::Animation>* sides[] = {&UILeft, &UIRight, &IconButtonView, &IconButtonLeftView,
                                                        &SeasonBannerAni};
    for (int i = 0; i < 5; ++i) {
        if (engine::Animation* animation = sides[i]->Get()) {
            if (engine::AnimationState* state = (*animation)[DismissClips[i]]) {
                // Brings the controls back by running the same dismiss clip backwards from its end
                // at double speed, so a 1 second clip takes half a second.
                state->speed = -2;
                state->time = state->length();
                animation->PlayFromState(DismissClips[i]);
            }
        }
    }
    if (engine::Animation* banner = TaskBannerAni.Get()) {
        if (engine::AnimationState* state = (*banner)[TaskBannerClip]) {
            // The banner's clip is an opening one, so it runs forwards from its start, and the
            // flag stays false while it is still opening.
            state->speed = 2;
            state->time = 0;
            banner->PlayFromState(TaskBannerClip);
        }
        TaskBanner::isTaskBannerOpen = false;
    }
}

// A page.

void Cell::Awake() {
    const auto& children = gameObject()->children();
    // Stations are expected under the page's first child, named LevelStation1 to LevelStation6. A
    // missing one leaves an empty slot, which Station returns as null and UpdateContent skips.
    engine::SceneObject* holder = children.empty() ? nullptr : children.front().get();
    for (int s = 0; s < Stations; ++s) {
        engine::SceneObject* station =
            holder != nullptr ? holder->FindChild("LevelStation" + std::to_string(s + 1)) : nullptr;
        LevelStationBase* op = station != nullptr ? station->GetComponent<LevelStationBase>() : nullptr;
        m_stations[static_cast<std::size_t>(s)] = op;
        levelObjects[static_cast<std::size_t>(s)] = op;
    }
}

ILevelOperator* Cell::Station(int slot) const {
    if (slot < 0 || slot >= Stations) {
        return nullptr;
    }
    return m_stations[static_cast<std::size_t>(slot)].Get();
}

void Cell::OnEnable() {
    if (engine::RectMask2D* mask = bg.Get()) {
        // The fourth value is the top margin. Setting it to HiddenTop keeps the background out of
        // sight until UpdateMask has placed it.
        mask->padding = {0, 0, 0, HiddenTop};
    }
    // The mask was just hidden: the next frame works it out again even where the page did not move.
    tempy = std::numeric_limits<float>::lowest();
}

void Cell::UpdateContent(LevelLoader* loader, const CellItem& itemData, int nextLevel, int guidestar) {
    // An impossible position makes the next UpdateMask recompute, since a recycled page may come
    // back at the same place.
    tempy = std::numeric_limits<float>::lowest();
    SetShown(upCommon, Index != 0);
    SetShown(upEnd, Index == 0);
    for (int s = 0; s < Stations; ++s) {
        ILevelOperator* station = Station(s);
        if (station == nullptr) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(s);
        if (slot < itemData.levels.size() && itemData.levels[slot]) {
            // A reused page can hold a station that was switched off, so it is woken before it is
            // filled.
            if (engine::SceneObject* object = station->GetSceneObject(); !object->activeSelf()) {
                object->SetActive(true);
            }
            station->SetLevelInfo(loader, &*itemData.levels[slot], nextLevel, guidestar);
        } else {
            // Past the page's levels, or a level the catalogue could not give.
            station->HideLevel();
        }
    }
}

void Cell::LateUpdate() { UpdateMask(); }

void Cell::UpdateMask() {
    engine::SceneObject* content = gameObject()->parent();
    auto* self = gameObject()->GetComponent<engine::RectTransform>();
    auto* parent = content != nullptr ? content->GetComponent<engine::RectTransform>() : nullptr;
    // The view is the content's grandparent, so changing the nesting of the scroll hierarchy stops
    // the masking: the method returns early when a link is missing.
    engine::SceneObject* view =
        content != nullptr && content->parent() != nullptr ? content->parent()->parent() : nullptr;
    if (self == nullptr || parent == nullptr || view == nullptr) {
        return;
    }
    float viewHeight = 0;
    if (auto* scroll = view->GetComponent<engine::ScrollRect>()) {
        viewHeight = scroll->ViewportSize().y;
    } else if (auto* rect = view->GetComponent<engine::RectTransform>()) {
        viewHeight = rect->sizeDelta.y;
    }
    // The page's top edge relative to the view, with positive values above it. For a page 1000
    // high in a view of 800, y = 50 cuts 50 off the top, while y = -300 gives v = -300 - 1000 +
    // 800 = -500 and cuts 500 off the bottom. A v of 0 or more means the page ends inside the view
    // and needs no cut.
    const float y = self->anchoredPosition.y + parent->anchoredPosition.y;
    if (y == tempy && viewHeight == tempViewHeight) {
        return;
    }
    tempy = y;
    tempViewHeight = viewHeight;
    engine::RectMask2D* mask = bg.Get();
    if (mask == nullptr) {
        return;
    }
    if (y > 0) {
        mask->padding = {0, 0, 0, y};
        return;
    }
    const float v = y - self->sizeDelta.y + viewHeight;
    mask->padding = v < 0 ? engine::Vector4{0, -v, 0, 0} : engine::Vector4{};
}

// The star reveal.

void StarController::Awake() { Reset(); }

// Hides at most the first three stars and rearms the countdown, so the reveal can be run again.
void StarController::Reset() {
    if (!_Stars.empty()) {
        for (std::size_t i = 0; i < 3 && i < _Stars.size(); ++i) {
            SetShown(_Stars[i], false);
        }
    }
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
}

void StarController::Update() {
    if (isEnd) {
        return;
    }
    currentDelay -= engine::Time::deltaTime();
    if (currentDelay > 0) {
        return;
    }
    if (currentEa == ea) {
        isEnd = true;
        currentEa = 0;
        currentDelay = delay;
        return;
    }
    currentDelay = delay;
    if (currentEa < static_cast<int>(_Stars.size())) {
        SetShown(_Stars[static_cast<std::size_t>(currentEa)], true);
    }
    // The sound number starts at 1 while `currentEa` starts at 0, so this has to come before the
    // increment.
    if (AudioManager* audio = AudioManager::Default()) {
        audio->VictoryStar(currentEa + 1);
    }
    ++currentEa;
}

// The repeating icon.

void IconAnimationContr::Start() {
    skeleton = gameObject()->GetComponent<engine::SkeletonAnimation>();
    time = 0;
    tempTime = 0;
}

void IconAnimationContr::Update() {
    const float dt = engine::Time::deltaTime();
    time += dt;
    if (time < startTime) {
        return;
    }
    // `tempTime` starts at 0, so the first replay comes on the first frame that reaches
    // `startTime`.
    tempTime -= dt;
    if (tempTime > 0) {
        return;
    }
    if (engine::SkeletonAnimation* animation = skeleton.Get()) {
        animation->SetAnimation(0, "animation", false);
    }
    tempTime = length;
    if (particle.Get() != nullptr) {
        // The delayed call captures a copy of the handle and not `this`, so it stays valid if the
        // icon is destroyed meanwhile. With `length` = 3 the burst comes about 1 second into the
        // animation.
        const engine::Handle<engine::ParticleSystem> burst = particle;
        Components::Handler::Delay(length * 0.3333f, [burst] {
            if (engine::ParticleSystem* alive = burst.Get()) {
                alive->Play();
            }
        });
    }
}

} // namespace game::ui

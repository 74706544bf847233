#pragma once

#include "engine/core/ProcessState.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "ui/map/CellItem.h"
#include "ui/widgets/ScrollList.h"

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class ParticleSystem;
class RectMask2D;
class RectTransform;
class SceneObject;
class SkeletonAnimation;
} // namespace engine

namespace game::ui {

class ILevelOperator;
class LevelLoader;
class LevelStationBase;

/// The daily-task banner's open state, which its opening clip marks at its end.
struct TaskBanner {
    static inline engine::ProcessState<bool> isTaskBannerOpen{"game::ui::TaskBanner::isTaskBannerOpen", false};
};

/// The road of the level map: the recycled list of level pages over the scroll view on its object,
/// and the side controls it slides away while the player scrolls.
class RoadList final : public engine::Behaviour {
public:
    static constexpr float PaddingTop = 344;
    static constexpr float PaddingBottom = 425;
    static constexpr const char* TaskBannerClip = "TaskBannerAnimation";

    using List = VerticalScrollList<CellItem>;
    using OnItemRender = List::OnItemRender;

    std::unique_ptr<List> ListView;
    /// The page template; made from `itemKey` when the layout gives none.
    engine::Handle<engine::SceneObject> itemTemplate;
    /// The layout key the pages are made from.
    std::string itemKey;
    bool UIDismiss = false;
    engine::Handle<engine::Animation> UILeft;
    engine::Handle<engine::Animation> UIRight;
    engine::Handle<engine::Animation> IconButtonView;
    engine::Handle<engine::Animation> IconButtonLeftView;
    engine::Handle<engine::Animation> SeasonBannerAni;
    engine::Handle<engine::Animation> TaskBannerAni;

    void SetData(const std::vector<CellItem>& list);
    int AddRenderCallback(OnItemRender render);
    void RemoveRenderCallback(int listener);
    void ScrollToPosition(engine::Vector2 position);
    float ScrollToItem(int index, float offset);
    void JumpTo(int position);
    void OnScrolling();
    void OnScrollingEnd();
    void OnInputDown();
    void OnInputUp();
    /// The page template's height.
    float TemplateHeight() const;
    ScrollState State() const noexcept { return _state; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The list, made at the first need (the map may ask before the road's own wake).
    List& List_();
    void OnStateChanged(ScrollState state);

    bool _inputDown = false;
    ScrollState _state = ScrollState::IDLE;
};

/// One page of the road: six stations filled from its `CellItem`, and its background clipped to the
/// part inside the road's view.
class Cell final : public ScrollListItem<CellItem> {
public:
    static constexpr int Stations = 6;
    static constexpr float HiddenTop = 1000;

    std::array<ILevelOperator*, Stations> levelObjects{};
    /// The page background: its mask's margins cut off what lies outside the view.
    engine::Handle<engine::RectMask2D> bg;
    engine::Handle<engine::SceneObject> upCommon;
    engine::Handle<engine::SceneObject> upEnd;
    float tempy = std::numeric_limits<float>::lowest();
    /// The view's height the mask was last cut for: a taller view shows more of the page.
    float tempViewHeight = 0;

    void UpdateContent(LevelLoader* loader, const CellItem& itemData, int nextLevel, int guidestar);
    ILevelOperator* Station(int slot) const;
    /// Works out the mask for the cell's position now (also run after every frame's updates).
    void UpdateMask();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::array<engine::Handle<LevelStationBase>, Stations> m_stations{};
};

/// Reveals `ea` stars one after another, `delay` seconds apart, with the star sound.
class StarController final : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::SceneObject>> _Stars;
    int ea = 0;
    int currentEa = 0;
    float delay = 0;
    float currentDelay = 0;
    bool isEnd = false;

    void Reset();

protected:
    void Awake() override;
    void Update() override;
};

/// Replays a skeletal-animation icon every `length` seconds after `startTime`, with a particle burst.
class IconAnimationContr final : public engine::Behaviour {
public:
    engine::Handle<engine::SkeletonAnimation> skeleton;
    float startTime = 0;
    float length = 0;
    engine::Handle<engine::ParticleSystem> particle;
    float time = 0;
    float tempTime = 0;

protected:
    void Start() override;
    void Update() override;
};

} // namespace game::ui

#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/levels/LevelInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game::ui {

class LevelLoader;
class SwitchImage;

/// A level station of the road: the page fills it with its level and the road's current level.
/// A station is locked above `nextLevel`, current at it and passed below it.
class ILevelOperator {
public:
    virtual ~ILevelOperator() = default;
    virtual engine::SceneObject* GetTransform() = 0;
    virtual engine::SceneObject* GetSceneObject() = 0;
    virtual void SetCoinLevel() = 0;
    virtual const std::optional<LevelInfo>& GetLevelInfo() const = 0;
    virtual void HideLevel() = 0;
    /// Shows the level; true when it is the current one. Throws std::invalid_argument("level")
    /// without one.
    virtual bool SetLevelInfo(LevelLoader* loader, const LevelInfo* level, int nextLevel, int guidestar) = 0;
    /// The level shown, or −1.
    virtual int BindLevel() const = 0;
};

/// What the two station kinds share: the level shown, the map, the tap's bump.
class LevelStationBase : public engine::Behaviour, public ILevelOperator {
public:
    static constexpr float BumpScale = 1.1f;
    static constexpr float BumpSeconds = 0.1f;

    engine::SceneObject* GetTransform() override { return gameObject(); }
    engine::SceneObject* GetSceneObject() override { return gameObject(); }
    const std::optional<LevelInfo>& GetLevelInfo() const override { return _levelInfo; }
    int BindLevel() const override { return _levelInfo ? _levelInfo->LevelIndex() : -1; }
    void ShowLevel();
    void HideLevel() override;

    /// locked 1 (2 hard), passed 3 (4 hard), current 5 (6 hard).
    static int GetSpriteIndex(const LevelInfo& levelInfo, int currentLevel);

protected:
    /// Completes the last bump, then scales out to 1.1 and back in 0.1 s each.
    void Bump();
    LevelLoader* Loader() const;

    std::optional<LevelInfo> _levelInfo;
    int _spriteIndex = 0;
    int lastIndex = -1;
    engine::Handle<LevelLoader> _loader;
    engine::Tweener tween;
};

/// The road's station: number labels, kind badges, the new element's picture, the treasure box and
/// the stars, with the box fly-off and the star fly-in that the guide steps start.
class NewLevelOperator final : public LevelStationBase {
public:
    static constexpr const char* KeyGuideStarCount = "guidestartlevelCount";
    static constexpr float StarFlySeconds = 0.6f;
    static constexpr float StarStaggerSeconds = 0.2f;
    static constexpr float StarBurstSeconds = 0.5f;
    static constexpr float BoxFlySeconds = 1.0f;
    static constexpr float BoxFlyScale = 35.0f / 9.0f;

    engine::Handle<engine::SceneObject> _Box;
    engine::Handle<engine::SceneObject> _OpenBox;
    engine::Handle<engine::Text> txting;
    engine::Handle<engine::Text> txt;
    engine::Handle<engine::Text> txted;
    engine::Handle<SwitchImage> common;
    engine::Handle<SwitchImage> imgHard;
    engine::Handle<SwitchImage> imgSuperHard;
    engine::Handle<engine::Image> imgNewBubble;
    engine::Handle<engine::SceneObject> imgFinish;
    engine::Handle<engine::Text> finishtxt;
    engine::Handle<engine::SceneObject> _StarController;
    std::vector<engine::Handle<engine::SceneObject>> Stars;
    std::vector<engine::Handle<engine::SceneObject>> UIParticles;
    engine::Handle<engine::SceneObject> unlockEffect;
    engine::Handle<engine::SceneObject> unlockBoxEffect;
    engine::Handle<engine::SceneObject> unlockHardEffect;
    /// The grey material of a locked level's new-element picture: its tint.
    engine::Color grayMat{0.45f, 0.45f, 0.45f, 1};
    /// The layout key of the flying copy of the box.
    std::string boxFlyTemplate;

    bool SetLevelInfo(LevelLoader* loader, const LevelInfo* level, int nextLevel, int guidestar) override;
    void ShowLevelDialog();
    /// The box of the won box level flies off the road; completes when it has arrived.
    engine::Routine FlyBoxIcon();
    void DestroyBoxIconFly();
    void PlayBox();
    void GoNext();
    void SetCoinLevel() override {}

    /// The star fly-in from star `oldstar` on; `completed` is called once, after the last flown star
    /// lands, or at once when none flies.
    void FlyStars(int oldstar, std::function<void(bool)> completed);
    /// The curved flight of one star: a cubic curve from where the target is, bowing up when it
    /// starts at or above `end`, down otherwise.
    static engine::Tweener DoArcPath(engine::SceneObject* target, engine::Vector3 end, float speed,
                                     std::function<void(float)> onUpdate, std::function<void()> endAction);

    /// The new element's picture is greyed (locked).
    bool NewBubbleGrey() const noexcept { return m_newBubbleGrey; }
    engine::SceneObject* BoxIconFlyTemp() const { return m_boxIconFlyTemp.Get(); }

private:
    void SetNewBubbleGrey(bool grey);
    /// Every picture, text, star and effect of the station hidden, before the level's own show.
    void HideAll();
    /// The station's look for its level: the catalogue's end, a box, a new element, a hard level or a
    /// plain one, each locked, current or passed against `nextLevel`.
    void ShowState(const LevelInfo& level, int nextLevel, bool last, int newBubble);
    /// The stars of the current and the passed levels; the guided level's fly in from the old count.
    void ShowLevelStars(const LevelInfo& level, int nextLevel, int guidestar);

    engine::Handle<engine::SceneObject> m_boxIconFlyTemp;
    bool m_newBubbleGrey = false;
    /// The star fly-in GetStarAction plays, armed while this station shows the stars to come.
    ScopedEventConnection m_starFlight;
};

/// The plainer station: base, door, target marker, number, a one-time star reveal and a pulse on
/// request (ID_GoLevel_Move / ID_GoLevel_Stop).
class LevelOperator final : public LevelStationBase {
public:
    static constexpr const char* KeyStarCountPrefix = "startcountlevel";
    static constexpr float SparkleStepSeconds = 0.3f;
    static constexpr float StarAfterSparkleSeconds = 0.5f;
    static constexpr float PulseSeconds = 0.5f;

    engine::Handle<engine::SceneObject> _Box;
    engine::Handle<engine::SceneObject> _BoxFlowLight;
    engine::Handle<engine::SceneObject> _Door;
    engine::Handle<engine::SceneObject> imgDi;
    engine::Handle<engine::SceneObject> imgHard;
    engine::Handle<engine::SceneObject> imgTarget;
    engine::Handle<engine::Text> _LevelIndexText;
    engine::Handle<engine::SceneObject> _StarController;
    std::vector<engine::Handle<engine::SceneObject>> Stars;
    std::vector<engine::Handle<engine::SceneObject>> UIParticles;

    bool SetLevelInfo(LevelLoader* loader, const LevelInfo* level, int nextLevel, int guidestar) override;
    void ShowLevelDialog();
    void SetCoinLevel() override;
    void GoLevelMove(int index);
    void GoLevelStop(int index);
    bool Pulsing() const { return static_cast<bool>(sequence); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence sequence;
    ScopedEventConnection m_move;
    ScopedEventConnection m_stop;
};

/// A reaction to the player unlocking a level.
class ILevelPasser {
public:
    virtual ~ILevelPasser() = default;
    virtual bool OnPlayerPassLevel(int level, const GameData& data, engine::SceneObject* root) = 0;
};

/// The win that takes the top level to 20, from which the lucky wheel is available.
class TurnTableGuidePasser final : public ILevelPasser {
public:
    bool OnPlayerPassLevel(int level, const GameData& data, engine::SceneObject* root) override;
};

/// The win that takes the top level to 30, from which the season is unlocked (season mode only).
class SeasonGuideLevelPasser final : public ILevelPasser {
public:
    bool OnPlayerPassLevel(int level, const GameData& data, engine::SceneObject* root) override;
};

/// The registry of level passers; its single instance registers the passers above when it is made.
class PlayerLevelHandler {
public:
    static PlayerLevelHandler& Instance();
    void RegisterLevelPasser(std::shared_ptr<ILevelPasser> passer);
    void UnregisterLevelPasser(const std::shared_ptr<ILevelPasser>& passer);
    /// Asks every passer in order, whatever the others answered; true when any reacted.
    bool OnPlayerUnlockLevel(int level, const GameData& data, engine::SceneObject* root);
    std::size_t Count() const noexcept { return _levelPassers.size(); }

private:
    std::vector<std::shared_ptr<ILevelPasser>> _levelPassers;
};

} // namespace game::ui

#pragma once

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <string_view>

namespace game {

/// The player profile on the persistent "Role" object: coins, boosters and their locks, counters of
/// the rating, feedback, treasure and coin-level features, app-open counters and time stamps. Every
/// stored value lives under its own key in the stored preferences and is written by its setter at
/// once. Loaded when the component is created. Main thread only.
class RoleComponent : public engine::Behaviour {
public:
    // Stored preference keys, spelled as existing installs have them.
    static constexpr std::string_view KeyGoldAmount = "goldAmout";
    static constexpr std::string_view KeyLastPassCoin = "lastPassCoin";
    static constexpr std::string_view KeyLastGuideCoinLevel = "lastGuideCoin";
    static constexpr std::string_view KeyAppActiveTime = "appActiveTime";
    static constexpr std::string_view KeyAppOpenCount = "appFirstActiveOpen";
    static constexpr std::string_view KeyExperimentCShowAD = "experimentCShowAD";
    static constexpr std::string_view KeyLevelRanklid = "LevelRanklid";
    static constexpr std::string_view KeyBoomCount = "boomCount";
    static constexpr std::string_view KeyPaintCount = "paintCount";
    static constexpr std::string_view KeyHLaserCount = "hLaserCount";
    static constexpr std::string_view KeyVLaserCount = "vLaserCount";
    static constexpr std::string_view KeyBoomLock = "boomLock";
    static constexpr std::string_view KeyPaintLock = "paintLock";
    static constexpr std::string_view KeyHLaserLock = "hLaserLock";
    static constexpr std::string_view KeyVLaserLock = "vLaserLock";
    static constexpr std::string_view KeyAppFirstOpen = "appFirstOpen";
    static constexpr std::string_view KeyActiveToDay = "lastActiveDay";
    static constexpr std::string_view KeyPassedCoinLevel = "coinLevelCount";
    static constexpr std::string_view KeyEncounterTreasure = "treasureCount";
    static constexpr std::string_view KeyMarkedCount = "markedCount";
    static constexpr std::string_view KeySentCount = "sentCount";
    static constexpr std::string_view KeyStartedTime = "application_start_time";

    /// Loads the profile from the stored preferences.
    void Awake() override;
    /// The booster, lock, day, counter and start-time values, read as stored (part of loading).
    void LoadSkillCount();

    /// Coins; a change is written and reported ("u_coin"). Not clamped.
    int GoldAmount() const noexcept { return m_goldAmount; }
    void SetGoldAmount(int value);
    int LastPassCoin() const noexcept { return m_lastPassCoin; }
    void SetLastPassCoin(int value);
    int LastGuideCoinLevel() const noexcept { return m_lastGuideCoinLevel; }
    void SetLastGuideCoinLevel(int value);
    /// Seconds since 1970-01-01 UTC when the last level started.
    std::int64_t AppActiveTime() const noexcept { return m_appActiveTime; }
    void SetAppActiveTime(std::int64_t seconds);
    /// Counts app opens up to 3; later writes are ignored.
    int AppOpenCount() const noexcept { return m_appOpenCount; }
    void SetAppOpenCount(int value);
    bool ExperimentCShowAD() const noexcept { return m_experimentCShowAD; }
    void SetExperimentCShowAD(bool value);
    int LevelRanklid() const noexcept { return m_levelRanklid; }
    void SetLevelRanklid(int value);

    /// Booster counts (bomb, rainbow, laser, rocket): never below 0; a change is written and
    /// reported with the booster's user property and "u_tool_all".
    int BoomCount() const noexcept { return m_boomCount; }
    void SetBoomCount(int value);
    int PaintCount() const noexcept { return m_paintCount; }
    void SetPaintCount(int value);
    int HLaserCount() const noexcept { return m_hLaserCount; }
    void SetHLaserCount(int value);
    int VLaserCount() const noexcept { return m_vLaserCount; }
    void SetVLaserCount(int value);

    /// Booster locks, true while locked; every write is stored and logged.
    bool BoomLock() const noexcept { return m_boomLock; }
    void SetBoomLock(bool value);
    bool PaintLock() const noexcept { return m_paintLock; }
    void SetPaintLock(bool value);
    bool HLaserLock() const noexcept { return m_hLaserLock; }
    void SetHLaserLock(bool value);
    bool VLaserLock() const noexcept { return m_vLaserLock; }
    void SetVLaserLock(bool value);

    /// The start-up chain completed once.
    bool AppFirstOpen() const noexcept { return m_appFirstOpen; }
    void SetAppFirstOpen(bool value);
    /// The player was active today (local time). Read against today's date at every read.
    bool ActiveToDay() const;
    /// True stores today's day of the year; false deletes the key.
    void SetActiveToDay(bool value);

    /// Counters, never below 0.
    int PassedCoinLevel() const noexcept { return m_passedCoinLevel; }
    void SetPassedCoinLevel(int value);
    int EncounterTreasure() const noexcept { return m_encounterTreasure; }
    void SetEncounterTreasure(int value);
    int MarkedCount() const noexcept { return m_markedCount; }
    void SetMarkedCount(int value);
    int SentCount() const noexcept { return m_sentCount; }
    void SetSentCount(int value);

    /// UTC ms of the first start-up chain.
    std::int64_t StartedTime() const noexcept { return m_startedTime; }
    void SetStartedTime(std::int64_t ms);

    /// The level being played or last chosen (0-based; coin levels from 1000000). Not stored.
    int CurrentLevel = 0;
    int TopestLevel() const noexcept { return _topestLevel; }
    void SetTopestLevel(int value) noexcept { _topestLevel = value; }
    /// The number of level progress records held in memory.
    int MaxLevel() const;
    /// The previous level started less than 1200 s before this one.
    bool IsActive = false;
    int CurrentLevelRankLib = 0;
    /// A free bomb or rocket collected in this play (1) or none (0).
    int tempBlombCount = 0;
    int tempRocketCount = 0;
    /// This level lets the player collect a free bomb or rocket.
    bool BmobEnable = false;
    bool RocketEnable = false;
    int ConsumeBullets = 0;

    /// Whether a free bomb may be collected now.
    bool CollectBomb() const;
    bool CollectRocket() const;
    /// Spends the free bomb if one was collected, else one from the count (reported as tool use).
    void CostBmob();
    void CostVLaser();

private:
    static bool CanCollect(bool enabled, int collected);
    void ReportBoosters() const;
    int Today() const;

    int m_goldAmount = 0;
    int m_lastPassCoin = 0;
    int m_lastGuideCoinLevel = 0;
    std::int64_t m_appActiveTime = 0;
    int m_appOpenCount = 0;
    bool m_experimentCShowAD = false;
    int m_levelRanklid = 0;
    int m_boomCount = 0;
    int m_paintCount = 0;
    int m_hLaserCount = 0;
    int m_vLaserCount = 0;
    bool m_boomLock = true;
    bool m_paintLock = true;
    bool m_hLaserLock = true;
    bool m_vLaserLock = true;
    bool m_appFirstOpen = false;
    int m_lastActiveDay = -1; ///< day of the year (1-366, local time), -1 for none
    int m_passedCoinLevel = 0;
    int m_encounterTreasure = 0;
    int m_markedCount = 0;
    int m_sentCount = 0;
    std::int64_t m_startedTime = 0;
    int _topestLevel = -1;
};

} // namespace game

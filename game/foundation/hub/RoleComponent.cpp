/*
 * Keeps the player's profile in memory and mirrors it to the stored preferences. Awake fills the
 * fields; afterwards the setters update field and key together, many of them only when the value
 * differs, so there is no separate save step. Coin and booster setters also pass the new number to
 * Analytics. A free bomb or rocket lives in a temporary count that is not stored: CanCollect
 * decides whether one may be picked up, and the Cost methods use it up before touching the stored
 * count.
 */
#include "game/foundation/hub/RoleComponent.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/levels/LevelLookup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <string>

namespace game {

namespace {

using engine::PlayerPrefs;

std::int64_t NowMs() { return engine::Engine::Current().Wall().UtcNowMs(); }

/// A time stamp stored as decimal text. Text that is not a number (a damaged file, an old bug) gives
/// the fallback and is logged, so loading the profile never fails on it.
std::int64_t ReadStamp(std::string_view key, std::int64_t fallback) {
    // A missing key yields the fallback's own text, which then parses back to the fallback without
    // a warning.
    const std::string text = PlayerPrefs::GetString(key, std::to_string(fallback));
    std::string_view digits = text;
    // std::from_chars does not skip leading white space, so it is trimmed by hand. The cast
    // matters because isspace is undefined for negative char values.
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) {
        digits.remove_suffix(1);
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses partly numeric text: "12x" parses as 12 but stops at the x, so the
    // fallback is used. A number too large for 64 bits sets the error code and ends the same way.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        engine::Console::LogWarning("stored \"" + std::string(key) + "\" is not a number: \"" + text + "\"; using " +
                                    std::to_string(fallback));
        return fallback;
    }
    return value;
}

void WriteBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

/// Clamped counter: a changed value is stored as at least 0. Returns whether it changed.
bool SetClamped(int& field, int value, std::string_view key) {
    // The comparison uses the value before clamping. With the field at 3, a value of -1 stores 0
    // and returns true; with the field already at 0, -1 also returns true and writes 0 again.
    if (value == field) {
        return false;
    }
    field = std::max(0, value);
    PlayerPrefs::SetInt(key, field);
    return true;
}

// Writes only on a change, like SetClamped, but keeps negative values as they are.
void SetOnChange(int& field, int value, std::string_view key) {
    if (value != field) {
        field = value;
        PlayerPrefs::SetInt(key, field);
    }
}

} // namespace

void RoleComponent::Awake() {
    // The counts must be loaded before ReportBoosters, which reads them from the fields.
    LoadSkillCount();
    ReportBoosters();
    // Goes through the setter, so a stored amount other than the field's initial 0 is reported at
    // start-up; a stored 0 matches the field and reports nothing.
    SetGoldAmount(PlayerPrefs::GetInt(KeyGoldAmount, 0));
    m_lastPassCoin = PlayerPrefs::GetInt(KeyLastPassCoin, 0);
    m_lastGuideCoinLevel = PlayerPrefs::GetInt(KeyLastGuideCoinLevel, 0);
    // This stamp is in seconds, while NowMs and the started time are in milliseconds, hence the
    // division: 1700000 ms becomes 1700 s.
    m_appActiveTime = ReadStamp(KeyAppActiveTime, NowMs() / 1000);
    m_appOpenCount = PlayerPrefs::GetInt(KeyAppOpenCount, 0);
    m_experimentCShowAD = PlayerPrefs::GetInt(KeyExperimentCShowAD, 0) == 1;
    m_levelRanklid = PlayerPrefs::GetInt(KeyLevelRanklid, 0);
}

void RoleComponent::LoadSkillCount() {
    m_boomCount = PlayerPrefs::GetInt(KeyBoomCount, 0);
    // The default of 1 makes a booster with no stored lock start out locked; any stored number
    // other than 1 reads as unlocked.
    m_boomLock = PlayerPrefs::GetInt(KeyBoomLock, 1) == 1;
    m_paintLock = PlayerPrefs::GetInt(KeyPaintLock, 1) == 1;
    m_hLaserLock = PlayerPrefs::GetInt(KeyHLaserLock, 1) == 1;
    m_vLaserLock = PlayerPrefs::GetInt(KeyVLaserLock, 1) == 1;
    m_paintCount = PlayerPrefs::GetInt(KeyPaintCount, 0);
    m_hLaserCount = PlayerPrefs::GetInt(KeyHLaserCount, 0);
    m_vLaserCount = PlayerPrefs::GetInt(KeyVLaserCount, 0);
    m_appFirstOpen = PlayerPrefs::GetInt(KeyAppFirstOpen, 0) == 1;
    // Days of the year start at 1, so -1 can never match today.
    m_lastActiveDay = PlayerPrefs::GetInt(KeyActiveToDay, -1);
    m_passedCoinLevel = PlayerPrefs::GetInt(KeyPassedCoinLevel, 0);
    m_encounterTreasure = PlayerPrefs::GetInt(KeyEncounterTreasure, 0);
    m_markedCount = PlayerPrefs::GetInt(KeyMarkedCount, 0);
    m_sentCount = PlayerPrefs::GetInt(KeySentCount, 0);
    m_startedTime = ReadStamp(KeyStartedTime, NowMs());
}

// Sends each count and then their sum: 2 bombs, 3 rockets, 1 rainbow and 0 lasers give a total of
// 6. The count setters send the same sum, so a new booster kind has to be added to it in all those
// places.
void RoleComponent::ReportBoosters() const {
    Analytics::Get().UserGetBomb(m_boomCount);
    Analytics::Get().UserGetRocket(m_vLaserCount);
    Analytics::Get().UserGetRainbow(m_paintCount);
    Analytics::Get().UserGetLighting(m_hLaserCount);
    Analytics::Get().UserGetTool(m_boomCount + m_paintCount + m_hLaserCount + m_vLaserCount);
}

void RoleComponent::SetGoldAmount(int value) {
    if (value == m_goldAmount) {
        return;
    }
    m_goldAmount = value;
    PlayerPrefs::SetInt(KeyGoldAmount, m_goldAmount);
    Analytics::Get().UserGetCoin(m_goldAmount);
}

void RoleComponent::SetLastPassCoin(int value) { SetOnChange(m_lastPassCoin, value, KeyLastPassCoin); }

void RoleComponent::SetLastGuideCoinLevel(int value) {
    SetOnChange(m_lastGuideCoinLevel, value, KeyLastGuideCoinLevel);
}

void RoleComponent::SetAppActiveTime(std::int64_t seconds) {
    m_appActiveTime = seconds;
    // Saved as decimal text because ReadStamp parses it back from a string.
    PlayerPrefs::SetString(KeyAppActiveTime, std::to_string(seconds));
}

void RoleComponent::SetAppOpenCount(int value) {
    // The test looks at the count already held, not at the new value: at 2 a write of 3 is
    // accepted, and from then on the count stays fixed.
    if (m_appOpenCount < 3) {
        m_appOpenCount = value;
        PlayerPrefs::SetInt(KeyAppOpenCount, value);
    }
}

void RoleComponent::SetExperimentCShowAD(bool value) {
    m_experimentCShowAD = value;
    WriteBool(KeyExperimentCShowAD, value);
}

void RoleComponent::SetLevelRanklid(int value) { SetClamped(m_levelRanklid, value, KeyLevelRanklid); }

void RoleComponent::SetBoomCount(int value) {
    // Reporting follows the clamp, so Analytics gets the count as stored. The other three booster
    // setters work the same way.
    if (SetClamped(m_boomCount, value, KeyBoomCount)) {
        Analytics::Get().UserGetBomb(m_boomCount);
        Analytics::Get().UserGetTool(m_boomCount + m_paintCount + m_hLaserCount + m_vLaserCount);
    }
}

void RoleComponent::SetPaintCount(int value) {
    if (SetClamped(m_paintCount, value, KeyPaintCount)) {
        Analytics::Get().UserGetRainbow(m_paintCount);
        Analytics::Get().UserGetTool(m_boomCount + m_paintCount + m_hLaserCount + m_vLaserCount);
    }
}

void RoleComponent::SetHLaserCount(int value) {
    if (SetClamped(m_hLaserCount, value, KeyHLaserCount)) {
        Analytics::Get().UserGetLighting(m_hLaserCount);
        Analytics::Get().UserGetTool(m_boomCount + m_paintCount + m_hLaserCount + m_vLaserCount);
    }
}

void RoleComponent::SetVLaserCount(int value) {
    if (SetClamped(m_vLaserCount, value, KeyVLaserCount)) {
        Analytics::Get().UserGetRocket(m_vLaserCount);
        Analytics::Get().UserGetTool(m_boomCount + m_paintCount + m_hLaserCount + m_vLaserCount);
    }
}

void RoleComponent::SetBoomLock(bool value) {
    Quenmark::Log::I("boom unlock");
    m_boomLock = value;
    WriteBool(KeyBoomLock, value);
}

void RoleComponent::SetPaintLock(bool value) {
    Quenmark::Log::I("paint unlock");
    m_paintLock = value;
    WriteBool(KeyPaintLock, value);
}

void RoleComponent::SetHLaserLock(bool value) {
    Quenmark::Log::I("hLaser unlock");
    m_hLaserLock = value;
    WriteBool(KeyHLaserLock, value);
}

void RoleComponent::SetVLaserLock(bool value) {
    Quenmark::Log::I("vLaser unlock");
    m_vLaserLock = value;
    WriteBool(KeyVLaserLock, value);
}

void RoleComponent::SetAppFirstOpen(bool value) {
    if (value != m_appFirstOpen) {
        m_appFirstOpen = value;
        PlayerPrefs::SetInt(KeyAppFirstOpen, 1);
    }
}

// Counts the days since 1 January and adds 1, so 1 January is day 1. 1 March is day 60 in a common
// year (31 + 28 + 1) and day 61 in a leap year.
int RoleComponent::Today() const {
    using namespace std::chrono;
    const engine::LocalDate today = engine::Engine::Current().Wall().LocalToday();
    const year_month_day date{year{today.year}, month{static_cast<unsigned>(today.month)},
                              day{static_cast<unsigned>(today.day)}};
    const year_month_day first{date.year(), January, day{1}};
    return static_cast<int>((sys_days{date} - sys_days{first}).count()) + 1;
}

// Compares with the current date at each call, so the answer turns false after local midnight with
// no reset.
bool RoleComponent::ActiveToDay() const { return m_lastActiveDay == Today(); }

void RoleComponent::SetActiveToDay(bool value) {
    if (value) {
        m_lastActiveDay = Today();
        PlayerPrefs::SetInt(KeyActiveToDay, m_lastActiveDay);
    } else {
        // The field and the key are cleared together; a later load then finds no key and gets -1
        // again.
        m_lastActiveDay = -1;
        PlayerPrefs::DeleteKey(KeyActiveToDay);
    }
}

void RoleComponent::SetPassedCoinLevel(int value) { SetClamped(m_passedCoinLevel, value, KeyPassedCoinLevel); }

void RoleComponent::SetEncounterTreasure(int value) { SetClamped(m_encounterTreasure, value, KeyEncounterTreasure); }

void RoleComponent::SetMarkedCount(int value) { SetClamped(m_markedCount, value, KeyMarkedCount); }

void RoleComponent::SetSentCount(int value) { SetClamped(m_sentCount, value, KeySentCount); }

void RoleComponent::SetStartedTime(std::int64_t ms) {
    m_startedTime = ms;
    PlayerPrefs::SetString(KeyStartedTime, std::to_string(ms));
}

int RoleComponent::MaxLevel() const { return LevelLookup::Records(); }

// Shared test for both free boosters: the level must offer one, none may have been collected yet,
// and a game manager must exist and be running.
bool RoleComponent::CanCollect(bool enabled, int collected) {
    const GameManager* manager = GameManager::Instance();
    if (!enabled || collected > 0 || manager == nullptr || !manager->Running()) {
        return false;
    }
    // Only an active shop together with BEAT_BOSS mode refuses; either one alone still allows
    // collecting. The level mode is read only when the shop is active.
    return !hooks::Ask(FoundationServices::Get().IsShopActive) ||
           GameManager::GameData().LevelMode != LevelMode::BEAT_BOSS;
}

bool RoleComponent::CollectBomb() const { return CanCollect(BmobEnable, tempBlombCount); }

bool RoleComponent::CollectRocket() const { return CanCollect(RocketEnable, tempRocketCount); }

void RoleComponent::CostBmob() {
    // With no free bomb, the stored count pays. It is lowered first, so the tool-use report
    // carries what is left: 3 bombs become 2, and 2 is sent.
    if (tempBlombCount <= 0) {
        SetBoomCount(m_boomCount - 1);
        Analytics::Get().SendToolUse("tool_bomb", 1, m_boomCount);
    } else {
        // Using the free bomb leaves the stored count alone and reports nothing; at 0 again,
        // CanCollect no longer refuses because of it.
        tempBlombCount = 0;
    }
}

// Same order as CostBmob: the free rocket goes first, then the stored count.
void RoleComponent::CostVLaser() {
    if (tempRocketCount <= 0) {
        SetVLaserCount(m_vLaserCount - 1);
        Analytics::Get().SendToolUse("tool_rocket", 1, m_vLaserCount);
    } else {
        tempRocketCount = 0;
    }
}

} // namespace game

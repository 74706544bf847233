/*
 * Keeps the weekly sign-in as a bit mask in the player preferences and builds a day's reward list
 * from a fixed table. No copy of the mask is held here, so what is stored is the only state.
 * Today's weekday picks the bit, whereas the table row follows the number of bits already set.
 * Signed raises that number, so the row for the day being signed has to be taken from
 * CalculateSignCount before Signed runs.
 */
#include "progression/signin/WeekSignManager.h"

#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "store/game/OfferTime.h"
#include "store/game/PurchaseManager.h"
#include "store/game/SignWeek.h"

#include <bit>
#include <chrono>

namespace game::progression {

// SignWeek spells the same two preference keys itself. Changing one side alone stops the build
// here instead of splitting the data over two entries.
static_assert(std::string_view(WeekSignManager::KeyDaysOfWeek) == SignWeek::KeyDaysOfWeek);
static_assert(std::string_view(WeekSignManager::KeyLastWeek) == SignWeek::KeyLastWeek);

const std::array<std::vector<SignReward>, 7>& WeekSignManager::Rewards_B() {
    using Rewards::RewardType;
    static const std::array<std::vector<SignReward>, 7> table{{
        {{RewardType::GOLD, 10}},
        {{RewardType::GOLD, 20}},
        {{RewardType::GOLD, 30}, {RewardType::BOMB, 1}},
        {{RewardType::GOLD, 50}},
        {{RewardType::GOLD, 60}},
        {{RewardType::GOLD, 80}, {RewardType::ROCKET, 1}},
        {{RewardType::GOLD, 100}, {RewardType::ROCKET, 1}, {RewardType::BOMB, 1}},
    }};
    return table;
}

int WeekSignManager::GetDayOfWeek() {
    const int sundayFirst = OfferTime::DayOfWeek(OfferTime::NowTicks());
    // Sunday arrives as 0 and becomes 7, which selects bit 64. Left at 0 it would get no bit from
    // DayOfWeekFlag and could never count as signed.
    return sundayFirst == 0 ? 7 : sundayFirst;
}

int WeekSignManager::GetDayOfYear() {
    using namespace std::chrono;
    // Shifted to local time before the cut to whole days, so that the day changes at local
    // midnight.
    const std::int64_t localMs = OfferTime::LocalMsOfTicks(OfferTime::NowTicks());
    const sys_days date = floor<days>(sys_time<milliseconds>(milliseconds(localMs)));
    const year_month_day ymd{date};
    // The distance from 1 January starts at 0, hence the 1 added: 1 February is 31 + 1 = 32.
    return static_cast<int>((date - sys_days{ymd.year() / January / 1}).count()) + 1;
}

int WeekSignManager::DayOfWeekFlag(int dayOfWeek) {
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? Week[static_cast<std::size_t>(dayOfWeek - 1)] : 0;
}

int WeekSignManager::CalculateSignCount() {
    const auto mask = static_cast<unsigned>(engine::PlayerPrefs::GetInt(KeyDaysOfWeek, 0));
    // A stored 133 (128 + 4 + 1) is cut to 5 and counts as two days.
    return std::popcount(mask & AllDays);
}

bool WeekSignManager::SignedToday() {
    return (engine::PlayerPrefs::GetInt(KeyDaysOfWeek, 0) & DayOfWeekFlag(GetDayOfWeek())) != 0;
}

void WeekSignManager::Signed() {
    // With Monday and Tuesday signed, Wednesday turns 3 into 7. A second call on the same day
    // leaves the mask as it is, but still saves and raises OnSigned.
    const int mask = engine::PlayerPrefs::GetInt(KeyDaysOfWeek, 0) | DayOfWeekFlag(GetDayOfWeek());
    engine::PlayerPrefs::SetInt(KeyDaysOfWeek, mask);
    // A failure stays pending and in SaveFailures, which the run's end reports.
    (void)engine::PlayerPrefs::Save();
    PurchaseManager::Instance().OnSigned.Invoke();
}

std::unique_ptr<RewardList> WeekSignManager::GetReward(int signIndex) {
    if (signIndex < 0 || signIndex >= 7) {
        throw ArgumentOutOfRangeError("signIndex");
    }
    std::unique_ptr<RewardList> head;
    RewardList* tail = nullptr;
    // Appending at the tail keeps the table's order: index 2 gives 30 gold, then one bomb.
    for (const SignReward& reward : Rewards_B()[static_cast<std::size_t>(signIndex)]) {
        if (!head) {
            head = std::make_unique<RewardList>(reward);
            tail = head.get();
        } else {
            tail = tail->Append(reward);
        }
    }
    return head;
}

void WeekSignManager::CheckWeek() { SignWeek::CheckWeek(); }

} // namespace game::progression

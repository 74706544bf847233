/*
 * Draws a wheel slot by weight and turns a slot number into an angle. CalculateSpine picks one of
 * two paying tables, builds running sums of its weights and takes the first sum that reaches the
 * random number. The index in each paying table is a position on the eight-slot face, since
 * CalculateRotation divides the circle by the face's length.
 */
#include "progression/wheel/TableAlgorithm.h"

#include "engine/io/PlayerPrefs.h"
#include "game/field/board/FieldRandom.h"

namespace game::progression::TurnTable {

namespace {
using Rewards::RewardType;
} // namespace

const std::vector<SpinItem>& TableAlgorithm::SpinItemArray() {
    // The face's own weights and rewards are never consulted (slot 3 says 25 coins; both tables pay 20).
    static const std::vector<SpinItem> face{
        {0, 10, RewardType::BOMB, 1},    {1, 15, RewardType::GOLD, 50},  {2, 25, RewardType::ROCKET, 1},
        {3, 10, RewardType::GOLD, 25},   {4, 15, RewardType::NECTAR, 1}, {5, 5, RewardType::GOLD, 10},
        {6, 10, RewardType::H_LASER, 1}, {7, 10, RewardType::GOLD, 100},
    };
    return face;
}

// Slots 6 and 7 are absent, so this table can never stop the wheel there. Its coin slots weigh 5 +
// 15 + 35, which makes 55 draws in 100 pay coins.
const std::vector<SpinItem>& TableAlgorithm::SpineRewardArray_B1() {
    static const std::vector<SpinItem> table{
        {0, 25, RewardType::BOMB, 1},  {1, 5, RewardType::GOLD, 50},  {2, 15, RewardType::ROCKET, 1},
        {3, 15, RewardType::GOLD, 20}, {4, 5, RewardType::NECTAR, 1}, {5, 35, RewardType::GOLD, 10},
    };
    return table;
}

const std::vector<SpinItem>& TableAlgorithm::SpineRewardArray_B2() {
    static const std::vector<SpinItem> table{
        {0, 10, RewardType::BOMB, 1},    {1, 15, RewardType::GOLD, 50},  {2, 25, RewardType::ROCKET, 1},
        {3, 10, RewardType::GOLD, 20},   {4, 15, RewardType::NECTAR, 1}, {5, 5, RewardType::GOLD, 10},
        {6, 10, RewardType::H_LASER, 1}, {7, 10, RewardType::GOLD, 100},
    };
    return table;
}

SpinItem TableAlgorithm::CalculateSpine(bool isMore) {
    const int spineCount = GetSpineCount();
    const std::vector<SpinItem>& table = GetArray(isMore, spineCount);
    std::vector<int> sums;
    int sum = 0;
    for (const SpinItem& item : table) {
        sum += item.rate;
        sums.push_back(sum);
    }
    // For B1 the sums are 25, 30, 45, 60, 65 and 100, so r = 46 passes the first three and lands
    // on slot 3. Starting at 1 means a slot of weight 0 could never be drawn.
    const int r = FieldRandom::Range(1, sum + 1);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (sums[i] >= r) {
            IncrementCount(spineCount + 1);
            return table[i];
        }
    }
    throw SpinAlgorithmError();
}

float TableAlgorithm::CalculateRotation(int index) {
    // Slot 3 gives 360 / 8 * 3 = 135 degrees.
    return 360.0f / static_cast<float>(SpinItemArray().size()) * static_cast<float>(index);
}

const std::vector<SpinItem>& TableAlgorithm::GetArray(bool isMore, int /*spineCount*/) {
    return isMore ? SpineRewardArray_B2() : SpineRewardArray_B1();
}

int TableAlgorithm::GetSpineCount() { return engine::PlayerPrefs::GetInt(KeySpineCount, 0); }

void TableAlgorithm::IncrementCount(int lastCount) {
    // The stored value runs from 0 to 13: a spin drawn at 13 passes in 14 and the count starts
    // again at 0.
    engine::PlayerPrefs::SetInt(KeySpineCount, lastCount < 14 ? lastCount : 0);
}

} // namespace game::progression::TurnTable

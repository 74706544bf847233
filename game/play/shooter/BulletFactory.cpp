/*
 * Chooses the colours of the shooter's bullets. The preset list of the level comes first, read
 * through BulletIndex; after that, Product and CheckCurrentBullet add up row weights per colour
 * over the bottom rows and draw from the sums. newProductBubble instead measures the colour
 * groups, casts lines to see which of them a shot can touch, and picks among those.
 * OnNewLevelLoaded has to run for each level, or its preset list would be entered at the old
 * index.
 */
#include "game/play/shooter/BulletFactory.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/BubbleUtils.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/FieldRandom.h"
#include "game/field/board/RowData.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/QuenmarkSettings.h"
#include "game/play/difficulty/DynamicDifficultyManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <random>
#include <set>
#include <unordered_map>

namespace game {

using namespace BubbleColorExtension;

namespace {

// One generator serves the whole process, seeded at random on first use. RandomRange draws from
// it, and Seed restarts it so that those draws can be repeated.
std::mt19937& Engine() {
    static engine::ProcessState<std::mt19937> generator{"game::BulletFactory::Engine",
                                                        std::mt19937{std::random_device{}()}};
    return *generator;
}

// Empty until SetFloatSource fills it; from then on RandomRange asks this source and leaves the
// generator alone.
BulletFactory::FloatSource& Source() {
    static engine::ProcessState<BulletFactory::FloatSource> source{"game::BulletFactory::Source"};
    return *source;
}

// The coins are five consecutive values starting at SMALL_GOLDCOIN_1_VALUE.
bool IsCoin(int color) noexcept { return color >= SMALL_GOLDCOIN_1_VALUE && color <= SMALL_GOLDCOIN_1_VALUE + 4; }

/// The bottom rows a draw reads, bottom first, with the weight of each.
template <typename Visit>
void ForWeightedRows(const BubbleTable& table, const std::vector<float>& weights, Visit&& visit) {
    // The shorter of table and weight list sets the depth. With 30 rows and 11 weights, rows 29
    // down to 19 are read, and row 29 gets weights[0].
    const int rows = std::min(table.Count(), static_cast<int>(weights.size()));
    for (int i = 0; i < rows; ++i) {
        const int row = table.Count() - 1 - i;
        for (int column = 0; column < RowData::Count; ++column) {
            if (BubbleComponent* bubble = table.GetBubble(row, column); bubble != nullptr) {
                // A visitor that returns false ends the whole walk, not just its row.
                if (!visit(*bubble, weights[static_cast<std::size_t>(i)])) {
                    return;
                }
            }
        }
    }
}

// Entry k becomes the sum of the weights of colours 1 to k, and entry 7 the total; slot 0 is left
// out. Weights of 2 for colour 1 and 3 for colour 4 give 0, 2, 2, 2, 5, 5, 5, 5.
std::array<float, 8> Cumulative(const std::array<float, 8>& weights) {
    std::array<float, 8> cw{};
    for (std::size_t k = 1; k < cw.size(); ++k) {
        cw[k] = cw[k - 1] + weights[k];
    }
    return cw;
}

int FallbackColor(const BubbleTable* table) { return table != nullptr ? table->RandomColor() : 1; }

} // namespace

void BulletFactory::OnNewLevelLoaded(bool test) {
    BulletIndex = 0;
    // While this is set, GetPresetBullet returns null, so a test level gets drawn colours from its
    // first bullet.
    TestPreset = test;
}

void BulletFactory::Seed(std::uint32_t seed) { Engine().seed(seed); }

void BulletFactory::SetFloatSource(FloatSource source) { Source() = std::move(source); }

float BulletFactory::RandomRange(float min, float max) {
    // Written as a negation so that a NaN bound ends here too, along with empty and reversed
    // ranges. The distribution below needs min to be no greater than max.
    if (!(max > min)) {
        return min;
    }
    if (Source()) {
        // The result of a supplied source is clamped, since the bands of the weighted draw count
        // on the range being kept.
        return std::clamp(Source()(min, max), min, max);
    }
    return std::uniform_real_distribution<float>(min, max)(Engine());
}

// Returns the level's preset list, or null when the caller has to draw. The level counts from 0,
// but the entries of levelIds count from 1: if entry 4 is 12, level 4 reads level data 11. The
// pointer leads into the level data and is not a copy.
const std::vector<std::int32_t>* BulletFactory::GetPresetBullet(int level) {
    if (*TestPreset || level < 0) {
        return nullptr;
    }
    int index = level;
    if (level <= 999 && ExperimentModule::isLevelIndexModify) {
        const std::vector<std::int32_t>& ids = LevelHardManager::levelIds();
        if (static_cast<std::size_t>(level) < ids.size()) {
            index = ids[static_cast<std::size_t>(level)] - 1;
        }
    }
    if (index < 0 || index >= LevelResources::LevelCount()) {
        return nullptr;
    }
    // Level data that cannot be loaded counts as having no presets, so the shooter goes on with
    // drawn colours.
    try {
        return &LevelResources::GetLevelData(index).Bullets();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Takes the next preset colour, with 0 meaning that the caller must draw. The index moves on even
// when the entry is refused, so one odd entry costs one turn: the list 3, 9, 5 yields 3, 0, 5 and
// then 0 from there on.
int BulletFactory::TakePreset() {
    const RoleComponent* role = GameManager::Role();
    const std::vector<std::int32_t>* list = role != nullptr ? GetPresetBullet(role->CurrentLevel) : nullptr;
    if (list == nullptr || *BulletIndex < 0 || *BulletIndex >= static_cast<int>(list->size())) {
        return 0;
    }
    const int entry = (*list)[static_cast<std::size_t>((*BulletIndex)++)];
    // A preset outside the plain colours would make an unshootable bullet: drawn instead.
    return SimpleColorBubble(entry) ? entry : 0;
}

// Gives one weight per row, bottom row first, and may also set ValidPercent, which GetValidColor
// reads. Without an active difficulty configuration, or with an empty weight list, the fixed
// EasyRowWeight is used.
std::vector<float> BulletFactory::GetWeightArray() {
    const play::DynamicDifficultyManager& difficulty = play::DynamicDifficultyManager::Instance();
    if (!difficulty.IsActive || !difficulty.config || !difficulty.config->bullet_adj_open) {
        return {EasyRowWeight.begin(), EasyRowWeight.end()};
    }
    const play::DynamicDifficultyConfig& config = *difficulty.config;
    const std::vector<float>& base = config.bullet_adj_base_weight;
    const std::vector<float>& hard = config.bullet_adj_hard_weight;
    if (base.empty() || hard.empty()) {
        return {EasyRowWeight.begin(), EasyRowWeight.end()};
    }
    const int s = difficulty.AbilityScore();
    // A score below 0 keeps the base weights and instead sets how often GetValidColor steps in. A
    // score of -20 with min_score -100 and bullet_adj_next_bullet 0.5 gives 0.2 * 0.5 = 0.1.
    if (s < 0) {
        // The tuning's checks keep min_score below 0.
        ValidPercent = static_cast<float>(s) / static_cast<float>(config.min_score) * config.bullet_adj_next_bullet;
        return base;
    }
    // From 0 up, the score slides each weight from its base value to its hard value. With base 4,
    // hard 8 and a score of 25 out of 100, the weight is 4 + 0.25 * 4 = 5. A max_score of 0 would
    // divide by zero, so it keeps the base.
    const float ratio = config.max_score != 0 ? static_cast<float>(s) / static_cast<float>(config.max_score) : 0.0f;
    // A weight list shorter than the 11 rows it is read for repeats its last entry.
    auto at = [](const std::vector<float>& list, std::size_t j) { return list[std::min(j, list.size() - 1)]; };
    // There is one weight for each visible line, and a negative line count is taken as 0. Lines
    // from the eleventh up share the weight at index 10.
    RowWeight->assign(static_cast<std::size_t>(std::max(BubbleScreen::VisibleLines(), 0)), 0.0f);
    for (std::size_t i = 0; i < RowWeight->size(); ++i) {
        const std::size_t j = std::min<std::size_t>(i, 10);
        (*RowWeight)[i] = at(base, j) + ratio * (at(hard, j) - at(base, j));
    }
    // A chance of 0 keeps GetValidColor from stepping in, since the comparison there is strict.
    ValidPercent = 0;
    return *RowWeight;
}

int BulletFactory::GetValidColor() {
    play::DynamicDifficultyManager& difficulty = play::DynamicDifficultyManager::Instance();
    if (!difficulty.IsActive) {
        return -1;
    }
    // The roll is a whole number of hundredths. A ValidPercent of 0.1 beats the rolls 0.00 to
    // 0.09. The result -1 tells Product to go on with its weighted draw.
    if (*ValidPercent > static_cast<float>(FieldRandom::Range(0, 100)) / 100.0f) {
        const int color = difficulty.GetValidColor();
        Quenmark::Log::I("[v1.2.1Dynamic Bullet]Get Max Valued Color" + std::to_string(color));
        return color;
    }
    return -1;
}

// Finds the colour whose band of the cumulative sums holds the value. With sums 0, 2, 2, 2, 5, 5,
// 5, 5, the value 1.5 gives 1 and 3 gives 4. Bands reach 0.01 past their upper sum, and the lower
// colour wins in that overlap, so 2.005 still gives 1.
int BulletFactory::GetRangeType(float value, const std::array<float, 8>& colorsWeights) {
    float previous = 0.01f;
    for (std::size_t k = 1; k < colorsWeights.size(); ++k) {
        if (previous < value && value < colorsWeights[k] + 0.01f) {
            return static_cast<int>(k);
        }
        previous = colorsWeights[k];
    }
    Quenmark::Log::W(std::string_view(RangeWarning));
    // A value outside the bands falls back to the first entry that holds the highest sum, which is
    // the last colour with any weight: 4 for the sums 0, 2, 2, 2, 5, 5, 5, 5.
    return static_cast<int>(std::max_element(colorsWeights.begin(), colorsWeights.end()) - colorsWeights.begin());
}

// The total has to be above 0, which both callers check first. For a total of 5 the value drawn
// lies between 0.02 and 4.9999.
int BulletFactory::DrawWeighted(const std::array<float, 8>& cw) {
    const float total = cw[7];
    // An interval too narrow for the band constants is drawn at its middle.
    const float r = total - 0.0001f < 0.02f ? total / 2 : RandomRange(0.02f, total - 0.0001f);
    return GetRangeType(r, cw);
}

// Returns the next bullet's colour and may replace currentColor through the reference. A preset is
// returned at once and leaves currentColor alone. Otherwise a colour that still occurs in the
// weighted rows is kept, and one that does not is replaced.
int BulletFactory::Product(int& currentColor, int nextColor) {
    if (const int preset = TakePreset(); preset > 0) {
        return preset;
    }
    if (FieldContext::CurrentTable() == nullptr) {
        return FallbackColor(nullptr);
    }
    const std::vector<float> weights = GetWeightArray();
    // An empty current bullet counts as found from the start, so the weighted draw leaves it at 0.
    bool currentFound = currentColor == 0;
    bool nextFound = false;
    bool bothFound = false;
    std::array<float, 8> colorWeights{};
    ForWeightedRows(*FieldContext::CurrentTable(), weights, [&](const BubbleComponent& bubble, float weight) {
        const int values[2] = {static_cast<int>(bubble.ComposeColor), static_cast<int>(bubble.ColorType)};
        // A bubble can count twice, once for its ComposeColor and once for its ColorType: values 3
        // and 5 in a row of weight 4 add 4 to each of the two colours.
        for (int slot = 0; slot < 2; ++slot) {
            const int v = values[slot];
            if (slot == 0 ? v == 0 || v < 0 || v > 7 : !SimpleColorBubble(v)) {
                continue;
            }
            const bool current = currentFound || v == currentColor;
            const bool next = nextFound || v == nextColor;
            // As soon as both colours have been seen nothing needs to be drawn, so the walk stops
            // and the unfinished sums are not used.
            if (current && next) {
                bothFound = true;
                return false;
            }
            currentFound = current;
            nextFound = next;
            colorWeights[static_cast<std::size_t>(v)] += weight;
        }
        return true;
    });
    if (bothFound) {
        return nextColor;
    }
    const std::array<float, 8> cw = Cumulative(colorWeights);
    // The rows read hold no usable colour, so the table picks both bullets, the current one
    // included.
    if (cw[7] <= 0) {
        currentColor = FieldContext::CurrentTable()->RandomColor();
        return FieldContext::CurrentTable()->RandomColor();
    }
    if (!currentFound) {
        currentColor = DrawWeighted(cw);
    }
    if (nextFound) {
        return nextColor;
    }
    const int valid = GetValidColor();
    // A colour named by the difficulty manager goes before the weighted draw.
    return valid == -1 ? DrawWeighted(cw) : valid;
}

// Decides whether the bullet in the gun keeps its colour. It does when the colour occurs in the
// weighted rows, as ColorType or as ComposeColor; otherwise a new one is drawn from the weights. A
// preset goes before both and uses up one entry of the list.
int BulletFactory::CheckCurrentBullet(int currentColor) {
    if (const int preset = TakePreset(); preset > 0) {
        return preset;
    }
    if (FieldContext::CurrentTable() == nullptr) {
        return FallbackColor(nullptr);
    }
    bool keep = false;
    std::array<float, 8> colorWeights{};
    ForWeightedRows(*FieldContext::CurrentTable(), GetWeightArray(), [&](const BubbleComponent& bubble, float weight) {
        const int compose = static_cast<int>(bubble.ComposeColor);
        if (compose > 0 && compose <= 7) {
            if (compose == currentColor) {
                keep = true;
                return false;
            }
            colorWeights[static_cast<std::size_t>(compose)] += weight;
        }
        const int color = static_cast<int>(bubble.ColorType);
        // One coin in these rows is enough to keep the current bullet, whatever its colour.
        if (IsCoin(color)) {
            keep = true;
            return false;
        }
        if (SimpleColorBubble(color)) {
            if (color == currentColor) {
                keep = true;
                return false;
            }
            colorWeights[static_cast<std::size_t>(color)] += weight;
        }
        return true;
    });
    if (keep) {
        return currentColor;
    }
    const std::array<float, 8> cw = Cumulative(colorWeights);
    return cw[7] <= 0 ? FieldContext::CurrentTable()->RandomColor() : DrawWeighted(cw);
}

// Takes the first plain colour of the bottom row by column, and 1 when the row or the table has
// none.
int BulletFactory::FirstLevelFirstBullet(const BubbleTable& table) {
    if (table.Count() == 0) {
        return 1;
    }
    const int row = table.Count() - 1;
    for (int column = 0; column < RowData::Count; ++column) {
        const BubbleComponent* bubble = table.GetBubble(row, column);
        if (bubble != nullptr && SimpleColorBubble(bubble->ColorType)) {
            return static_cast<int>(bubble->ColorType);
        }
    }
    return 1;
}

// Looks for two different colours in the two bottom rows, the lowest first: 4, 4, 6 gives 4 and 6.
// If fewer than two turn up, the pair 1 and 3 is used, and a single colour already found is
// dropped.
std::array<int, 2> BulletFactory::Level2Bullets(const BubbleTable& table) {
    std::vector<int> found;
    for (int i = 0; i < 2 && i < table.Count() && found.size() < 2; ++i) {
        const int row = table.Count() - 1 - i;
        for (int column = 0; column < RowData::Count && found.size() < 2; ++column) {
            const BubbleComponent* bubble = table.GetBubble(row, column);
            if (bubble == nullptr ||
                !(SimpleColorBubble(bubble->ColorType) || static_cast<int>(bubble->ComposeColor) != 0)) {
                continue;
            }
            const int color = static_cast<int>(bubble->ColorType);
            if (std::find(found.begin(), found.end(), color) == found.end()) {
                found.push_back(color);
            }
        }
    }
    return found.size() < 2 ? std::array<int, 2>{1, 3} : std::array<int, 2>{found[0], found[1]};
}

// ---- Path-aware draw ---------------------------------------------------------------------------

namespace {

using ColorResult = std::array<std::array<int, 8>, 2>;
using ConnectNum = std::unordered_map<int, int>;

// The colour used for grouping. Comparisons between bubbles in the path-aware draw go through this
// value, so that coins are matched by what CoinTypeConvert makes of them.
int Converted(const BubbleComponent& bubble) {
    return static_cast<int>(BubbleComponent::CoinTypeConvert(bubble.ColorType));
}

bool Groupable(const BubbleComponent& bubble) {
    return SimpleColorBubble(Converted(bubble)) || static_cast<int>(bubble.ComposeColor) != 0 ||
           IsCoin(static_cast<int>(bubble.ColorType));
}

/// The same-colour group of `first` (itself included). Visited cells go into `visited`; the
/// group's cells without snow into `record`. An explicit stack keeps deep fields off the call stack.
int GetConnection(const BubbleTable& table, const BubbleComponent& first, std::set<int>& visited,
                  std::vector<int>& record) {
    int count = 0;
    const int color = Converted(first);
    std::vector<const BubbleComponent*> stack{&first};
    // Cells are marked when they go on the stack and not when they leave it, so none is stacked or
    // counted twice.
    visited.insert(first.ID);
    while (!stack.empty()) {
        const BubbleComponent* bubble = stack.back();
        stack.pop_back();
        ++count;
        // Snow-covered bubbles add to the size of the group but are not recorded as its cells:
        // three bubbles, one of them under snow, return 3 and record two ids.
        if (!bubble->ContainsAttachment(BubbleAttachment::SNOW)) {
            record.push_back(bubble->ID);
        }
        for (int cell : BubbleExtension::GetNeighbors(bubble->Row(), bubble->Column())) {
            if (cell < 0 || visited.count(cell) != 0) {
                continue;
            }
            const BubbleComponent* other = table.GetBubble(cell);
            if (other == nullptr) {
                continue;
            }
            // A bubble that can join no group is marked for good. One of another colour stays
            // unmarked, because a later start may still need it for its own group.
            if (!Groupable(*other)) {
                visited.insert(cell);
            } else if (Converted(*other) == color) {
                visited.insert(cell);
                stack.push_back(other);
            }
        }
    }
    return count;
}

// What one line can reach: type 0 is a direct hit and type 1 a hit after one bounce, `color` is a
// plain colour, and `group` is the size of the largest group beside the landing seat.
struct LineResult {
    int type;
    int color;
    int group;
};

bool HasTag(const engine::RaycastHit2D& hit, const char* tag) {
    const engine::SceneObject* object = hit.gameObject.Get();
    return object != nullptr && object->tag() == tag;
}

// Works out the seat where the bullet would rest and scores the largest known group next to it.
// The hit must have a live object, as it is used without a check; CheckSingleLine makes sure of
// that by testing the tag first.
std::optional<LineResult> GetColliderResult(const BubbleTable& table, const engine::RaycastHit2D& hit, int type,
                                            const ConnectNum& connectNum) {
    const engine::SceneObject* object = hit.gameObject.Get();
    const int id = BubbleComponent::GetIDByLocationPosition(object->localPosition.x, object->localPosition.y);
    const int seat =
        BubbleUtils::GetLandingSeat(table, id, BubbleUtils::CalcAngle(hit.centroid, object->position().xy()));
    if (seat < 0) {
        return std::nullopt; // no free seat: nothing to score
    }
    int best = 0;
    int color = 0;
    for (int cell : BubbleExtension::GetNeighbors(seat / RowData::Count, seat % RowData::Count)) {
        const BubbleComponent* bubble = table.GetBubble(cell);
        if (bubble == nullptr || !SimpleColorBubble(Converted(*bubble))) {
            continue;
        }
        const auto entry = connectNum.find(cell);
        // The comparison is strict, so of two equally large groups the first neighbour's wins.
        // Cells missing from connectNum, such as those under snow, score nothing.
        if (entry != connectNum.end() && entry->second > best) {
            best = entry->second;
            color = Converted(*bubble);
        }
    }
    if (best <= 0) {
        return std::nullopt;
    }
    return LineResult{type, color, best};
}

// Casts a thin box at `a` degrees from the horizontal and follows at most one bounce off a side
// wall. A line that ends anywhere but on a bubble gives no result.
std::optional<LineResult> CheckSingleLine(const BubbleTable& table, float a, engine::Vector2 start, int mask,
                                          const ConnectNum& connectNum) {
    const engine::Vector2 size{0.2f, 0.05f};
    const float radians = a * 0.017453292f;
    const engine::Vector2 direction{std::cos(radians), std::sin(radians)};
    const engine::RaycastHit2D hit =
        engine::Physics2D::BoxCast(start, size, 0, direction, Quenmark::RaycastMaxLength, mask);
    if (!hit) {
        return std::nullopt;
    }
    if (HasTag(hit, "BubbleComponent")) {
        return GetColliderResult(table, hit, 0, connectNum);
    }
    if (!HasTag(hit, "SideWall")) {
        return std::nullopt;
    }
    const engine::Vector2 d = engine::Vector2::Reflect((hit.point - start).normalized(), hit.normal).normalized();
    const engine::RaycastHit2D bounce =
        engine::Physics2D::BoxCast(hit.point + d * 0.15f, size, 0, d, Quenmark::RaycastMaxLength, mask);
    if (!bounce || !HasTag(bounce, "BubbleComponent")) {
        return std::nullopt;
    }
    return GetColliderResult(table, bounce, 1, connectNum);
}

int ResultAt(const ColorResult& result, int type, int color) {
    // Colours outside 0 to 7 read as no group, so a caller may pass an unset colour such as -1.
    return color >= 0 && color < 8 ? result[static_cast<std::size_t>(type)][static_cast<std::size_t>(color)] : 0;
}

// The list must not be empty; the callers check this before they pick.
int PickFrom(const std::vector<int>& list) {
    return list[static_cast<std::size_t>(FieldRandom::Range(0, static_cast<int>(list.size())))];
}

// Keeps nextColor when a direct shot reaches a group of at least two, which the bullet makes
// three. Otherwise it picks at random among the colours with such a group, reached directly or by
// a bounce, and tries not to repeat currentColor.
int CheckIsMatch(int currentColor, int nextColor, const ColorResult& colorResult, const std::vector<int>& colorList) {
    if (ResultAt(colorResult, 0, nextColor) > 1) {
        return nextColor;
    }
    std::vector<int> l;
    for (int type = 0; type < 2; ++type) {
        for (int k = 1; k <= 7; ++k) {
            if (ResultAt(colorResult, type, k) > 1 && std::find(l.begin(), l.end(), k) == l.end()) {
                l.push_back(k);
            }
        }
    }
    if (l.empty()) {
        // No line reaches a group of two, so any colour from the weighted rows will do.
        return PickFrom(colorList);
    }
    const int j = FieldRandom::Range(0, static_cast<int>(l.size()));
    if (l[static_cast<std::size_t>(j)] != currentColor || l.size() == 1) {
        return l[static_cast<std::size_t>(j)];
    }
    // The pick equals currentColor, so the next entry is taken, wrapping at the end. With 2, 5, 6
    // in the list, currentColor 5 and j = 1, the result is 6.
    return l[static_cast<std::size_t>((j + 1) % static_cast<int>(l.size()))];
}

} // namespace

// Returns the next bullet's colour and may change currentColor through the reference. It maps the
// colour groups that touch the weighted rows, casts a line per degree to see which of them can be
// reached, and then lets CheckIsMatch choose.
int BulletFactory::newProductBubble(int& currentColor, int nextColor, engine::Vector2 start, int raycastLayerMask,
                                    float angle) {
    if (nextColor < 1) {
        const RoleComponent* role = GameManager::Role();
        const std::vector<std::int32_t>* list = role != nullptr ? GetPresetBullet(role->CurrentLevel) : nullptr;
        if (list != nullptr && *BulletIndex >= 0 && *BulletIndex < static_cast<int>(list->size())) {
            const int entry = (*list)[static_cast<std::size_t>(*BulletIndex)];
            if (SimpleColorBubble(entry)) {
                // A preset used here is just a wish: it still has to occur in the weighted rows
                // below, or it can be replaced.
                nextColor = entry;
            }
        }
        // The index moves on whether or not an entry was usable, and may pass the end of the list;
        // readers check the bounds.
        ++*BulletIndex;
    }
    if (FieldContext::CurrentTable() == nullptr) {
        return nextColor > 0 ? nextColor : 1;
    }
    const BubbleTable& table = *FieldContext::CurrentTable();
    const std::vector<float> weights = GetWeightArray();
    std::set<int> visited;
    std::vector<int> record;
    ConnectNum connectNum;
    std::set<int> counted;
    // Just the number of weights matters here, not their values. Groups start in the weighted
    // rows, but GetConnection follows them through the whole table, so a size can include bubbles
    // higher up.
    ForWeightedRows(table, weights, [&](const BubbleComponent& bubble, float) {
        if (!Groupable(bubble)) {
            visited.insert(bubble.ID);
            return true;
        }
        counted.insert(Converted(bubble));
        if (visited.count(bubble.ID) == 0) {
            record.clear();
            const int size = GetConnection(table, bubble, visited, record);
            for (int cell : record) {
                // Each recorded cell carries the size of its whole group, so a line can score a
                // neighbour with one lookup.
                connectNum[cell] = size;
            }
        }
        return true;
    });
    ColorResult colorResult{};
    const engine::Physics2DQueryScope still; // the lines are cast at a field that stands still
    // `angle` is the lowest aim above the horizontal. A value of 15 casts 150 lines, from 15 to
    // 164 degrees.
    for (float a = angle; a < 180 - angle; a += 1) {
        if (const auto result = CheckSingleLine(table, a, start, raycastLayerMask, connectNum); result) {
            int& slot = colorResult[static_cast<std::size_t>(result->type)][static_cast<std::size_t>(result->color)];
            // Many lines can meet the same colour; the largest group per colour is kept, with
            // direct and bounced hits held apart.
            slot = std::max(slot, result->group);
        }
    }
    std::vector<int> colorList;
    for (int color : counted) {
        if (color >= 1 && color <= 7) {
            colorList.push_back(color);
        }
    }
    auto inList = [&](int color) { return std::find(colorList.begin(), colorList.end(), color) != colorList.end(); };
    if (!colorList.empty()) {
        if (currentColor != 0 && !inList(currentColor)) {
            // The current colour has gone from the weighted rows. Passing 0 as the colour to avoid
            // leaves the choice open, and this must come before the next colour is chosen, which
            // then avoids the new value.
            currentColor = CheckIsMatch(0, currentColor, colorResult, colorList);
        }
        // A next colour that still occurs is kept even when no line reaches it.
        if (nextColor != 0 && inList(nextColor)) {
            return nextColor;
        }
        return CheckIsMatch(currentColor, nextColor, colorResult, colorList);
    }
    // The weighted rows hold no plain colour, so the whole table is searched. Each colour is
    // listed once, which gives a rare colour the same chance as a common one.
    std::vector<int> field;
    for (int row = 0; row < table.Count(); ++row) {
        for (int column = 0; column < RowData::Count; ++column) {
            const BubbleComponent* bubble = table.GetBubble(row, column);
            if (bubble != nullptr && SimpleColorBubble(Converted(*bubble)) &&
                std::find(field.begin(), field.end(), Converted(*bubble)) == field.end()) {
                field.push_back(Converted(*bubble));
            }
        }
    }
    if (field.empty()) {
        currentColor = FieldRandom::Range(1, 7);
        return FieldRandom::Range(1, 7);
    }
    // Both bullets are drawn afresh here, even when currentColor was 0, and they may come out
    // equal.
    currentColor = PickFrom(field);
    return PickFrom(field);
}

} // namespace game

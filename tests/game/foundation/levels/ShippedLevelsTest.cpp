/*
 * Checks the shipped level catalogues against the generator's list of what it places and against
 * what a play needs. The fixture loads the normal and the coin levels, and each test runs Check on
 * every level of its catalogue, collecting colours, row count and a Contents. The tests then look
 * across levels: where each placed element first appears, whether a coin level has one complete
 * big coin, and how boards, colours and gem levels develop. Levels are addressed by zero-based
 * index while debuts count from one, hence the conversions by one.
 */
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/LevelTestSupport.h"
#include "game/foundation/board/BubbleCell.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/DebutData.h"
#include "game/foundation/levels/LevelResources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using game::BubbleData;
using game::Level;
using game::LevelResources;

// Cells are stored as one flat list, 11 to a row, so id = row * 11 + column; id 25 is row 2,
// column 3.
constexpr int RowSlots = 11;

// An odd row has room for 10 bubbles yet still takes 11 entries in the list.
int Slots(int row) { return row % 2 == 1 ? RowSlots - 1 : RowSlots; }

/// The cells joined to the ceiling; odd rows sit half a bubble to the right.
std::set<int> Hanging(const std::vector<BubbleData>& cells) {
    // The column is checked against the row's width before the cell is read, because a flat index
    // cannot show the overrun: row 0, column 11 would give id 11, which is row 1, column 0.
    auto filled = [&](int row, int column) {
        const int id = row * RowSlots + column;
        return row >= 0 && column >= 0 && column < Slots(row) && id < static_cast<int>(cells.size()) &&
               !cells[static_cast<std::size_t>(id)].Empty();
    };
    std::set<int> seen;
    std::vector<std::pair<int, int>> todo;
    for (int column = 0; column < RowSlots; ++column) {
        if (filled(0, column)) {
            seen.insert(column);
            todo.emplace_back(0, column);
        }
    }
    while (!todo.empty()) {
        auto [row, column] = todo.back();
        todo.pop_back();
        // The rows above and below are shifted the same way, so one value serves both. From row 1,
        // column 4 the neighbours there are columns 4 and 5; from row 2, column 4 they are columns
        // 3 and 4.
        const int left = row % 2 == 1 ? column : column - 1;
        const std::pair<int, int> near[] = {{row, column - 1},   {row, column + 1}, {row - 1, left},
                                            {row - 1, left + 1}, {row + 1, left},   {row + 1, left + 1}};
        for (auto [r, c] : near) {
            // The insert both marks the cell and tells whether it is new, so each cell is pushed
            // at most once and the walk ends even though neighbours point back at each other.
            if (filled(r, c) && seen.insert(r * RowSlots + c).second) {
                todo.emplace_back(r, c);
            }
        }
    }
    return seen;
}

struct Host : engine::Behaviour {};

/// newBubble of an attachment's debut.
constexpr int AttachmentBadge = 1000;
/// A decorator's debut level (the debut table's decorator columns are not read) and its newBubble.
struct DecoratorDebut {
    int level;
    int badge;
};

/// What the level generator places, as it lists it (tools/generate_levels.py --placed, written by the
/// build): the plain colours but the disabled orange and the kinds whose behaviour the game has; the
/// big coin's main bubble and edges, only in the coin levels; the kinds the shipped debut table does
/// not list, which come in after its last debut; the attachments; the decorators, on plain bubbles.
struct Placed {
    std::set<int> kinds;
    std::set<int> coinKinds;
    std::map<int, int> extraDebuts;
    std::set<int> attachments;
    std::map<int, DecoratorDebut> decorators;
};

// Parsed on the first call and kept for the rest of the run. A missing or malformed file makes the
// parser throw, and a missing key makes at() throw, so neither can pass as an empty list.
const Placed& Generator() {
    static const Placed placed = [] {
        std::ifstream in(BUBBLE_PLACED_FILE);
        const nlohmann::json json = nlohmann::json::parse(in);
        Placed p;
        p.kinds = json.at("kinds").get<std::set<int>>();
        p.coinKinds = json.at("coinKinds").get<std::set<int>>();
        for (const auto& pair : json.at("extraDebuts")) {
            p.extraDebuts.emplace(pair.at(0).get<int>(), pair.at(1).get<int>());
        }
        p.attachments = json.at("attachments").get<std::set<int>>();
        // Each row holds the decorator's bits, its debut level and its newBubble, in that order.
        for (const auto& row : json.at("decorators")) {
            p.decorators.emplace(row.at(0).get<int>(), DecoratorDebut{row.at(1).get<int>(), row.at(2).get<int>()});
        }
        return p;
    }();
    return placed;
}

/// What a level holds, for the debut and shape checks.
struct Contents {
    std::set<int> kinds;
    std::set<int> attachments;
    std::set<int> decorators;
    int gems = 0;     ///< plain bubbles carrying a gem
    int lostGems = 0; ///< gems on cells that drop them as the level loads (only plain bubbles keep theirs)
};

// A gem shares the decorator value with the other decorators; this mask splits it off so that gems
// can be counted on their own.
constexpr int Treasure = static_cast<int>(game::BubbleDecorator::Treasure);
/// The level indices whose guides keep their short boards (the shot tutorials, the booster charges
/// and spotlights).
const std::set<int> TutorialLevels{0, 1, 2, 3, 10, 13, 18};

struct ShippedLevelsTest : level_test::LevelFixture<archive_test::ArchiveTest> {
    void SetUp() override {
        LevelFixture::SetUp();
        Host* host = engine::SceneObject::Create("host")->AddComponent<Host>();
        host->StartCoroutine(LevelResources::Assets().LoadLevelAsync());
        host->StartCoroutine(game::CoinLevelManager::Ins().LoadLevelAsync());
        // The loads run as coroutines, so frames have to pass before a test may ask for level
        // data.
        engine.StepFrames(2);
    }

    /// Loads the level's cells as play does and checks everything a play relies on.
    static void Check(int number, std::set<int>& colours, int& rows, Contents* contents = nullptr,
                      bool coinLevel = false) {
        // colours is added to and not cleared, so the caller passes an empty set; contents may be
        // null when just the basic checks are wanted. A failed ASSERT in here returns to the
        // caller without ending the test, which then goes on with whatever has been filled in.
        Level& level = LevelResources::GetLevelData(number);
        level.CheckBubbleData(number);
        const std::vector<BubbleData>& cells = level.Bubbles();
        ASSERT_FALSE(cells.empty());
        ASSERT_EQ(cells.size() % RowSlots, 0u) << "whole rows";
        rows = static_cast<int>(cells.size()) / RowSlots;
        EXPECT_LE(rows, 20);
        int count = 0;
        for (std::size_t id = 0; id < cells.size(); ++id) {
            const int row = static_cast<int>(id) / RowSlots;
            const int column = static_cast<int>(id) % RowSlots;
            const BubbleData& data = cells[id];
            // True for a single slot, column 10 of an odd row, such as id 21 in row 1.
            if (column >= Slots(row)) {
                EXPECT_EQ(data, BubbleData{}) << "odd row " << row << " keeps its last slot empty";
                continue;
            }
            if (data.Empty()) {
                // Compares the whole cell, so that other data left on a cell without a bubble is
                // reported too.
                EXPECT_EQ(data, BubbleData{}) << "cell " << id;
                continue;
            }
            auto cell = game::BubbleCell::Read(data);
            ASSERT_TRUE(cell) << "cell " << id;
            const auto* kind = game::BubbleColorExtension::Find(cell->color);
            ASSERT_NE(kind, nullptr) << "cell " << id;
            const int value = static_cast<int>(cell->color);
            EXPECT_TRUE(Generator().kinds.contains(value) || (coinLevel && Generator().coinKinds.contains(value)))
                << "cell " << id << " holds " << kind->name;
            // The dolphin is marked disabled in the colour table, yet placed after the last debut.
            EXPECT_TRUE(!kind->disabled || Generator().extraDebuts.contains(value))
                << "cell " << id << " holds " << kind->name;
            EXPECT_EQ(cell->composeColor, 0);
            if (contents != nullptr) {
                contents->kinds.insert(value);
            }
            const int decorators = static_cast<int>(cell->decorators);
            const bool plain = game::BubbleColorExtension::SimpleColorBubble(cell->color);
            // Takes the gem off and looks up the rest as one value. A bubble with two decorators
            // therefore fails unless the list holds that very combination.
            const int placed = decorators & ~Treasure;
            EXPECT_TRUE(placed == 0 || (Generator().decorators.contains(placed) && plain))
                << "cell " << id << " carries decorators " << decorators;
            if (contents != nullptr && placed != 0) {
                contents->decorators.insert(placed);
            }
            if (contents != nullptr && (decorators & Treasure) != 0) {
                ++(plain ? contents->gems : contents->lostGems);
            }
            for (game::BubbleAttachment attachment : cell->attachments) {
                const int bits = game::BubbleAttachExtension::Value(attachment);
                EXPECT_TRUE(Generator().attachments.contains(bits)) << "cell " << id << " carries " << bits;
                if (contents != nullptr) {
                    contents->attachments.insert(bits);
                }
            }
            if (game::BubbleColorExtension::SimpleColorBubble(cell->color)) {
                colours.insert(value);
            }
            ++count;
        }
        // count covers each filled cell in a real slot, so a smaller reachable set means that some
        // bubble floats.
        EXPECT_EQ(static_cast<int>(Hanging(cells).size()), count) << "every bubble hangs from the ceiling";
        EXPECT_GT(level.BulletCount(), 0);
        EXPECT_LT(0, level.Star1());
        EXPECT_LT(level.Star1(), level.Star2());
        EXPECT_LT(level.Star2(), level.Star3());
        EXPECT_NE(level.LevelMode(), game::LevelMode::BEAT_BOSS)
            << "no boss level ships: nothing sets the boss's volume but the reset to 0 and the dragon boss is "
               "disabled, so the level would be won at its first check";
        EXPECT_TRUE(level.LevelMode() == game::LevelMode::BUBBLE_EMIT ||
                    level.LevelMode() == game::LevelMode::DIAMOND_COLLECT);
        for (int bullet : level.Bullets()) {
            EXPECT_GT(bullet, 0);
            EXPECT_TRUE(colours.contains(bullet)) << "a preset bullet of a colour on the board";
        }
    }
};

} // namespace

// First loads and checks each level and keeps its Contents by index, then compares these with the
// debut data: an element must not appear before its debut level and must appear in it.
TEST_F(ShippedLevelsTest, EveryNormalLevelLoadsAndIsPlayable) {
    ASSERT_GE(LevelResources::LevelCount(), 100);
    int maxColours = 0;
    std::vector<Contents> levels;
    for (int number = 0; number < LevelResources::LevelCount(); ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        std::set<int> colours;
        int rows = 0;
        // emplace_back hands out a reference into the vector that later growth could invalidate;
        // here it is used up before the next one is added.
        Check(number, colours, rows, &levels.emplace_back());
        if (number < 4) {
            EXPECT_LE(colours.size(), 3u) << "the shot tutorials keep to two or three colours";
            EXPECT_LE(rows, 5);
        }
        maxColours = std::max(maxColours, static_cast<int>(colours.size()));
    }
    EXPECT_GE(maxColours, 5) << "later levels bring more colours";
    EXPECT_FALSE(console.Contains(engine::LogType::Error, "level part"));

    // Every placed kind comes in at its debut level, which names it as its new element, and is
    // mixed into later levels.
    auto debut = [&](auto member, int value) {
        // member chooses which set of Contents is searched. The result counts from one, and 0
        // means that no level holds the value.
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if ((levels[i].*member).contains(value)) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    };
    auto later = [&](auto member, int value, int from) {
        int count = 0;
        // from is a debut counted from one, which is also the index of the level after it: a debut
        // in level 12 starts the count at index 12, level 13.
        for (std::size_t i = static_cast<std::size_t>(from); i < levels.size(); ++i) {
            count += (levels[i].*member).contains(value) ? 1 : 0;
        }
        return count;
    };
    const std::shared_ptr<game::Playground::DebutData> debuts = game::Playground::DebutData::ReadDebutData();
    ASSERT_NE(debuts, nullptr);
    auto levelOf = [](const auto& table, auto key) {
        auto it = table.find(key);
        // A missing table entry becomes 0, which the checks for a positive level below turn into a
        // failure.
        return it == table.end() ? 0 : it->second;
    };
    const Placed& placed = Generator();
    ASSERT_FALSE(placed.kinds.empty());
    int checked = 0;
    for (int kind : placed.kinds) {
        const int level = placed.extraDebuts.contains(kind)
                              ? placed.extraDebuts.at(kind)
                              : levelOf(debuts->Colors, static_cast<game::BubbleColor>(kind));
        SCOPED_TRACE("kind " + std::to_string(kind) + " debuts at " + std::to_string(level));
        ASSERT_GT(level, 0) << "every placed kind has a debut";
        ASSERT_LE(level, LevelResources::LevelCount()) << "the catalogue reaches every debut";
        // Since debut returns the first level with the kind, equality rules out both an early
        // appearance and a late one.
        EXPECT_EQ(debut(&Contents::kinds, kind), level);
        // A kind that is there from level 1 need not be named as new. For the others, level - 1
        // turns the debut into an index.
        if (level > 1) {
            EXPECT_EQ(LevelResources::GetLevelData(level - 1).NewBubble(), kind)
                << "the level names what comes in there: a debut takes a level where nothing else does";
        }
        EXPECT_GT(later(&Contents::kinds, kind, level), 0)
            << "no later level mixes it in: the last levels may draw none, an earlier debut gives it more";
        ++checked;
    }
    for (int bits : placed.attachments) {
        const int level = levelOf(debuts->Attachments, game::BubbleAttachExtension::ToAttachment(bits));
        SCOPED_TRACE("attachment " + std::to_string(bits) + " debuts at " + std::to_string(level));
        ASSERT_GT(level, 0);
        ASSERT_LE(level, LevelResources::LevelCount());
        EXPECT_EQ(debut(&Contents::attachments, bits), level);
        // An attachment with the value 2 would be named as 1002, whereas a kind is named by its
        // bare value.
        EXPECT_EQ(LevelResources::GetLevelData(level - 1).NewBubble(), AttachmentBadge + bits);
        ++checked;
    }
    for (const auto& [bits, debutOf] : placed.decorators) {
        SCOPED_TRACE("decorator " + std::to_string(bits) + " debuts at " + std::to_string(debutOf.level));
        ASSERT_LE(debutOf.level, LevelResources::LevelCount());
        EXPECT_EQ(debut(&Contents::decorators, bits), debutOf.level);
        EXPECT_EQ(LevelResources::GetLevelData(debutOf.level - 1).NewBubble(), debutOf.badge);
        // Asked of kinds and decorators, but not of attachments.
        EXPECT_GT(later(&Contents::decorators, bits, debutOf.level), 0);
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(placed.kinds.size() + placed.attachments.size() + placed.decorators.size()));
}

TEST_F(ShippedLevelsTest, EveryCoinLevelLoadsAndIsPlayable) {
    const int coins = static_cast<int>(game::CoinLevelManager::Ins().Assets.size());
    ASSERT_GE(coins, 25); // the daily challenge plays entries 0 to 24
    for (int number = LevelResources::CoinLevelStart; number < LevelResources::CoinLevelStart + coins; ++number) {
        SCOPED_TRACE("coin level " + std::to_string(number));
        std::set<int> colours;
        int rows = 0;
        Contents contents;
        Check(number, colours, rows, &contents, true);
        // The big coin: one main bubble with an edge bubble on each of its six sides.
        const std::vector<BubbleData>& cells = LevelResources::GetLevelData(number).Bubbles();
        int mains = 0;
        for (std::size_t id = 0; id < cells.size(); ++id) {
            auto cell = game::BubbleCell::Read(cells[id]);
            if (!cell || cell->color != game::BubbleColor::BIG_COIN_MAIN) {
                continue;
            }
            ++mains;
            const int row = static_cast<int>(id) / RowSlots;
            const int column = static_cast<int>(id) % RowSlots;
            const int left = row % 2 == 1 ? column : column - 1;
            const std::pair<int, int> near[] = {{row, column - 1},   {row, column + 1}, {row - 1, left},
                                                {row - 1, left + 1}, {row + 1, left},   {row + 1, left + 1}};
            for (auto [r, c] : near) {
                // Stops before the lookup below, where a column outside the row would read a cell
                // of a neighbouring row.
                ASSERT_TRUE(c >= 0 && c < Slots(r)) << "the coin's ring stays on the board";
                auto edge = game::BubbleCell::Read(cells[static_cast<std::size_t>(r * RowSlots + c)]);
                ASSERT_TRUE(edge);
                EXPECT_EQ(edge->color, game::BubbleColor::BIG_COIN_EDGE) << "row " << r << ", column " << c;
            }
        }
        // The ring is checked once for each main bubble, so with none it would not be checked at
        // all; the count rules that out, and a second coin as well.
        EXPECT_EQ(mains, 1);
    }
}

/// Levels in bands of 30: the boards grow, the colours rise, one level in five from the first gem
/// level collects gems a player can reach, and few levels are marked hard.
TEST_F(ShippedLevelsTest, TheCatalogueGrowsBandByBandWithGemLevels) {
    constexpr int Band = 30;
    const int count = LevelResources::LevelCount();
    ASSERT_GE(count, 4 * Band);
    int firstGemLevel = -1;
    int marked = 0;
    std::vector<double> bandRows;
    std::vector<double> bandColours;
    for (int first = 0; first < count; first += Band) {
        SCOPED_TRACE("levels " + std::to_string(first + 1) + " to " + std::to_string(first + Band));
        std::vector<int> rowsOf;
        std::vector<int> coloursOf;
        int gemLevels = 0;
        for (int number = first; number < std::min(count, first + Band); ++number) {
            SCOPED_TRACE("level index " + std::to_string(number));
            std::set<int> colours;
            int rows = 0;
            Contents contents;
            Check(number, colours, rows, &contents);
            const Level& level = LevelResources::GetLevelData(number);
            marked += level.IsDifficultLevel() ? 1 : 0;
            EXPECT_TRUE(!level.IsExHardLevel() || level.IsDifficultLevel()) << "an extra-hard level is marked hard";
            EXPECT_EQ(contents.lostGems, 0) << "a gem on a special kind is dropped at load: the goal could not be met";
            if (level.LevelMode() == game::LevelMode::DIAMOND_COLLECT) {
                EXPECT_GE(contents.gems, 3) << "a gem level's goal";
                EXPECT_FALSE(TutorialLevels.contains(number)) << "a guide's level keeps its bubble goal";
                firstGemLevel = firstGemLevel < 0 ? number : firstGemLevel;
                ++gemLevels;
            } else {
                EXPECT_EQ(contents.gems, 0) << "gems only on gem levels";
            }
            if (TutorialLevels.contains(number)) {
                // The tutorial levels stay out of the size limits and the band averages, since
                // their short boards would pull the first band down. The checks above still hold
                // for them, and they count towards marked.
                continue;
            }
            EXPECT_GE(rows, 6);
            EXPECT_LE(rows, number < 20 ? 9 : 14);
            EXPECT_GE(colours.size(), 3u);
            EXPECT_LE(colours.size(), 6u);
            rowsOf.push_back(rows);
            coloursOf.push_back(static_cast<int>(colours.size()));
        }
        // Starts with the band after the one in which gem levels begin, as part of that one may
        // come before them. A fifth of 30 is 6, so 5 to 7 pass.
        if (firstGemLevel >= 0 && first > firstGemLevel) {
            EXPECT_GE(gemLevels, Band / 5 - 1) << "about one level in five collects gems";
            EXPECT_LE(gemLevels, Band / 5 + 1);
        }
        auto mean = [](const std::vector<int>& values) {
            double sum = 0;
            for (int v : values) {
                sum += v;
            }
            return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
        };
        bandRows.push_back(mean(rowsOf));
        bandColours.push_back(mean(coloursOf));
    }
    // Also fails when no gem level was found, as firstGemLevel is then still -1.
    ASSERT_GE(firstGemLevel, 4) << "the first gem level comes after the shot tutorials";
    EXPECT_LE(firstGemLevel, Band);
    // Multiplying avoids the rounding of an integer division: 120 levels allow 12 marked ones,
    // while 13 give 130 and fail.
    EXPECT_LE(marked * 10, count) << "at most one level in ten is marked hard";
    for (std::size_t band = 1; band < bandRows.size(); ++band) {
        // A band may fall behind the one before it by half a row or 0.3 of a colour: after a mean
        // of 9.0 rows, 8.5 passes and 8.4 fails. Such small steps could add up, so the bounds
        // below hold the first and last bands to an overall rise.
        EXPECT_GE(bandRows[band] + 0.5, bandRows[band - 1]) << "band " << band << ": the boards do not shrink";
        EXPECT_GE(bandColours[band] + 0.3, bandColours[band - 1]) << "band " << band << ": nor their colours";
    }
    EXPECT_LE(bandRows.front(), 10.0);
    EXPECT_GE(bandRows.back(), 11.0);
    EXPECT_LE(bandColours.front(), 4.5);
    EXPECT_GE(bandColours.back(), 5.5);
}

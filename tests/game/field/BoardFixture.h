#pragma once

// Small ASCII boards for the field tests.
//
// One string per row, tokens separated by spaces; odd rows may be indented to show their shift.
// A token is '.' for an empty cell, or a kind followed by modifiers:
//   kinds      R Y B P O C G  the simple colours 1-7     * BOOM        A Air      ~ PAINT
//              S STONE        $ coin 41 (stands for GREEN)  X CHINAWARE  Q QUICK_SAND  H parasitic
//   modifiers  /n  second colour n          m METAL attachment in metal state (blocks)
//              M  METAL attachment only     s SNOW     n MEMBRANE   h MESH   v VINE   i ICE
//              c  CANARY   a Adhesion flag  f FALLING state   ! the shot (remembered as Shot())

#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/IHittable.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::test {

/// An attachment that counts its hits.
struct CountingHittable : IHittable {
    int ownerId = -1;
    int hits = 0;
    void OnHit() override { ++hits; }
};

class TestBubble : public BubbleComponent {
public:
    CountingHittable snow;
    CountingHittable membrane;
    bool destroyed = false;

    bool IsDestroyed() const noexcept override { return destroyed; }
    IHittable* FindHittable(BubbleAttachment kind) const noexcept override {
        auto* self = const_cast<TestBubble*>(this);
        if (kind == BubbleAttachment::SNOW && ContainsAttachment(BubbleAttachment::SNOW)) {
            return &self->snow;
        }
        if (kind == BubbleAttachment::MEMBRANE && ContainsAttachment(BubbleAttachment::MEMBRANE)) {
            return &self->membrane;
        }
        return nullptr;
    }
};

/// A bubble that hangs in an anchor cell only while it has a neighbour.
class ParasiticBubble : public TestBubble, public INeighborParasitic {};

inline constexpr int Id(int row, int column) { return CellExtension::RowId(row, column); }

class Board {
public:
    Board() = default;
    explicit Board(const std::vector<std::string>& rows) { Load(rows); }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    BubbleTable table;

    void Load(const std::vector<std::string>& rows) {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            std::istringstream tokens(rows[static_cast<std::size_t>(row)]);
            std::string token;
            int column = 0;
            while (tokens >> token) {
                if (token != ".") {
                    Put(row, column, token);
                }
                ++column;
            }
        }
    }

    /// Creates the bubble a token describes and adds it to the table.
    TestBubble* Put(int row, int column, const std::string& token) {
        std::unique_ptr<TestBubble> bubble =
            token[0] == 'H' ? std::make_unique<ParasiticBubble>() : std::make_unique<TestBubble>();
        bubble->ID = Id(row, column);
        bubble->snow.ownerId = bubble->ID;
        bubble->membrane.ownerId = bubble->ID;
        bubble->ColorType = Kind(token[0]);
        if (token[0] == 'H') {
            bubble->ColorType = BubbleColor::HURRICANE;
        }
        for (std::size_t i = 1; i < token.size(); ++i) {
            switch (token[i]) {
            case '/': bubble->ComposeColor = static_cast<BubbleColor>(token[++i] - '0'); break;
            case 'm':
                bubble->Attachment |= BubbleAttachment::METAL;
                bubble->AddFlag(BubbleFlags::MetalState);
                break;
            case 'M': bubble->Attachment |= BubbleAttachment::METAL; break;
            case 's': bubble->Attachment |= BubbleAttachment::SNOW; break;
            case 'n': bubble->Attachment |= BubbleAttachment::MEMBRANE; break;
            case 'h': bubble->Attachment |= BubbleAttachment::MESH; break;
            case 'v': bubble->Attachment |= BubbleAttachment::VINE; break;
            case 'i': bubble->Attachment |= BubbleAttachment::ICE; break;
            case 'c': bubble->Attachment |= BubbleAttachment::CANARY; break;
            case 'a': bubble->AddFlag(BubbleFlags::Adhesion); break;
            case 'f': bubble->State = BubbleState::FALLING; break;
            case '!': m_shot = bubble.get(); break;
            default: throw std::invalid_argument("unknown board modifier in " + token);
            }
        }
        TestBubble* raw = bubble.get();
        m_bubbles.push_back(std::move(bubble));
        table.AddBubble(raw);
        return raw;
    }

    TestBubble* At(int row, int column) const { return static_cast<TestBubble*>(table.GetBubble(row, column)); }
    TestBubble* Shot() const { return m_shot; }

    static BubbleColor Kind(char c) {
        switch (c) {
        case 'R': return BubbleColor::RED;
        case 'Y': return BubbleColor::YELLOW;
        case 'B': return BubbleColor::BLUE;
        case 'P': return BubbleColor::PINK;
        case 'O': return BubbleColor::ORANGE;
        case 'C': return BubbleColor::CYAN;
        case 'G': return BubbleColor::GREEN;
        case '*': return BubbleColor::BOOM;
        case 'A': return BubbleColor::Air;
        case '~': return BubbleColor::PAINT;
        case 'S': return BubbleColor::STONE;
        case '$': return BubbleColor::SMALL_GOLDCOIN_2;
        case 'X': return BubbleColor::CHINAWARE;
        case 'Q': return BubbleColor::QUICK_SAND;
        case 'H': return BubbleColor::HURRICANE;
        default: throw std::invalid_argument(std::string("unknown board kind ") + c);
        }
    }

private:
    std::vector<std::unique_ptr<TestBubble>> m_bubbles;
    TestBubble* m_shot = nullptr;
};

} // namespace game::test

#include "game/field/board/BubbleScreen.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/FieldRandom.h"

#include <gtest/gtest.h>

namespace game::test {

/// Resets the field's process-wide state: no play, no ignored row, a 9:16 phone screen (9 visible
/// rows), the built-in random generator.
struct FieldTest : ::testing::Test {
    void SetUp() override {
        FieldContext::Reset();
        BubbleScreen::Configure(ScreenFacts{});
        FieldRandom::SetSource({});
    }
    void TearDown() override {
        FieldContext::Reset();
        FieldRandom::SetSource({});
    }
};

} // namespace game::test

#include "engine/core/Application.h"
#include "game/foundation/common/QuenmarkLog.h"

namespace game::test {

/// Runs as a test package, so that the debug log writes, for the span of a test.
struct DebugPackage {
    DebugPackage() {
        engine::Application::SetIdentifier("com.bubble.shooter.test");
        Quenmark::Log::Reinitialize();
    }
    ~DebugPackage() {
        engine::Application::ResetForTests();
        Quenmark::Log::Reinitialize();
    }
};

} // namespace game::test

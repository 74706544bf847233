#pragma once

// A play of a board written as text rows, one token a cell, opened in the game's play scene and
// driven by hand on the manual clock: shots are fired and landed as the shoot mode lands them and
// single bubbles burst on the cascade's chain, so each follow-up can be timed.

#include "PlayFixture.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/play/session/ISessionPool.h"
#include "game/play/shooter/BubbleShooter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace game::app::test {

/// A level of 20 bullets whose rows are tokens read by `cell`, 11 seats a row (missing ones empty).
template <typename ParseCell>
Level BoardLevel(const std::vector<std::string>& rows, ParseCell cell) {
    Level level;
    level.bulletCount = 20;
    level.star1 = 100;
    level.star2 = 200;
    level.star3 = 300;
    level.bullets = {1, 1, 1};
    for (const std::string& row : rows) {
        std::istringstream tokens(row);
        std::vector<BubbleData> cells(11);
        std::string token;
        for (std::size_t column = 0; column < 11 && tokens >> token; ++column) {
            cells[column] = cell(token);
        }
        level.bubbles.insert(level.bubbles.end(), cells.begin(), cells.end());
    }
    return level;
}

struct BoardPlayTest : PlayTest {
    play::Session* session = nullptr;

    /// The cell a token of a row stands for; each suite has its own letters.
    virtual BubbleData ParseToken(const std::string& token) const = 0;

    /// Opens the play of the board and waits until the first bullet is ready.
    void Start(const std::vector<std::string>& rows) {
        Catalogue({BoardLevel(rows, [this](const std::string& token) { return ParseToken(token); })});
        session = &OpenPlay();
        for (int i = 0; i < 600 && !Ready(); ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        ASSERT_TRUE(Ready()) << "the play never became ready";
    }
    bool Ready() const {
        const GameManager* manager = GameManager::Instance();
        return manager != nullptr && manager->Running() && session->Shooter() != nullptr &&
               session->Shooter()->State == BubbleShooter::ShooterState::PREPARED;
    }

    BubbleTable& Table() { return session->DataSet(); }
    BubbleComponent* At(int row, int column) { return Table().GetBubble(row, column); }
    template <typename T>
    T* KindAt(int row, int column) {
        return dynamic_cast<T*>(At(row, column));
    }

    /// The shot is fired: the cascade starts and waits for the landing.
    AsyncSemaphorePtr Fire() {
        LoopManager::Instance().SaveLoopSession();
        AsyncSemaphorePtr signal = AsyncSemaphore::Await();
        session->StartLoop(signal, true);
        return signal;
    }
    BubbleComponent* Place(int row, int column, BubbleColor colour) {
        play::ISessionPool* pool = session->PoolManager();
        BubbleComponent* bubble = pool->RetrieveBubble(colour);
        pool->SetLocation(*bubble, CellExtension::RowId(row, column));
        pool->Initialize(*bubble, colour, BubbleColor{}, BubbleAttachment::None, BubbleDecorator::None,
                         BubbleFlags::None);
        Table().AddBubble(bubble);
        return bubble;
    }
    /// The shot lands (by default as a kind that matches nothing) and hands its bubbles to the cascade.
    void Land(const AsyncSemaphorePtr& signal, int row, int column, BubbleColor colour = BubbleColor::STONE) {
        session->CalculateExplosive(*Place(row, column, colour), {0, 1, 0}, signal);
    }
    static LoopTransaction& Transaction() { return LoopManager::Instance().CurrentLoop().DefaultChain().Transaction(); }
    /// Bursts a bubble on the cascade's default chain, as a ring of the shot would.
    static void Burst(BubbleComponent* bubble, Eliminate kind = Eliminate::Color) {
        Transaction().CommitBoom(bubble, 0, kind);
    }
    void Run(float seconds) {
        for (int frames = static_cast<int>(seconds * 100 + 0.5f); frames > 0; --frames) {
            engine.Step(0.01);
        }
    }
    /// Steps until `done` holds (at most `seconds`); true when it did.
    template <typename F>
    bool RunUntil(F done, float seconds = 5.0f) {
        for (int frames = static_cast<int>(seconds * 100); frames > 0 && !done(); --frames) {
            engine.Step(0.01);
        }
        return done();
    }
};

} // namespace game::app::test

#pragma once

#include "engine/physics/Physics2D.h"
#include "engine/scene/Vector.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BubbleTable;

/// The new-player move telemetry: every shot of the early levels (level number at most
/// "move_level_max") is described to analytics as one event "move": the board window nearest the
/// shooter before and after the shot, the offered colours, the seats a simulated aim could reach
/// with a match, the seat taken and what it removed, timing, aim and booster facts. The play fills
/// the public fields at fixed points of the shot (through the play's seams). Main thread only.
class NewUserActionManager {
public:
    static constexpr int maxRowCount = 12;
    static constexpr int Columns = 11;
    static constexpr std::string_view EventName = "move";
    using Window = std::array<std::array<int, Columns>, maxRowCount>;

    static inline int TryCount = 0;
    static inline int LevelIndex = 0;
    static inline int BubbleCount = 0;
    static inline int BulletCount = 0;
    static inline float lasttime = 0;
    static inline float movetime = 0;
    static inline int moveCount = 0;
    static inline Window beforeColor{}, beforeExColor{}, beforeAttachment{};
    static inline Window afterColor{}, afterExColor{}, afterAttachment{};
    static inline std::array<int, 2> givenChoice{};
    static inline int UseProp = 0;
    static inline bool shotSwitch = false;
    static inline int BulletColor = 0;
    static inline int Angle = 0;
    static inline int BouceCount = 0;
    static inline int MissCount = 0;
    static inline int SeatPosition = -1;
    static inline int RemoveBubbleCount = 0;
    static inline std::array<int, 4> PropCount{};
    static inline bool isHave = false;
    static inline int startBubbleRow = 0;
    static inline int endBubbleRow = 0;
    static inline bool isRemove = false;
    /// Equivalent seats of the last bubble shot in insertion order; absent until the first one.
    static inline bool hasRemoveBubbleAroundId = false;
    static inline std::vector<int> RemoveBubbleAroundId;
    static inline std::vector<int> endseatids;
    static inline std::vector<int> reseatids;
    static constexpr engine::Vector2 kuan{0.2f, 0.05f};

    /// Level load, with the 1-based level number: recording on when "move_level_max" >= it.
    static void StartLevel(int levelid);
    /// Begins a move: the time, no miss and no seat yet, and the window snapshot.
    static void NewEachRound();
    static void SetBeforeBubble();
    static void SetReady(int target, int next);
    static void SetTime();
    /// The shootable seats from the shooter's position on the board before the shot.
    static void GetShootablePosition();
    static void StartRemoveBubble();
    static void RemoveBubble(int id);
    /// After the shooter's round: the removed count, the event, the next move.
    static void SetEachRound();
    static void SendEvent();
    /// 1-based number of the lowest of the 14 attachment bits, 0 for none.
    static int GetAttachment(int attachment, int decorator = 0);

    // The pieces the operations are made of, on a given board.
    /// The window of `table` into the six arrays and the row bounds.
    static void Snapshot(const BubbleTable& table);
    /// Casts the 140 lines from `origin` on `table` and fills `reseatids`.
    static void Simulation(const BubbleTable& table, engine::Vector2 origin);
    /// Adds `seat` to `reseatids` when one of the offered colours matches there.
    static void GetColliderResult(const BubbleTable& table, int seat);
    /// The first 66 (`second` false) or the next 66 cells of a window, one character each.
    static std::string Encode(const Window& window, bool second, bool attachment);
    /// The 23 parameters of "move", in order.
    static std::vector<std::pair<std::string, std::string>> TextParameters();

    static void ResetAll();

private:
    static void RemoveBubbleAround(int id);
    static void LineCheck(const BubbleTable& table, engine::Vector2 origin, int degrees);
    static void FollowBounce(const BubbleTable& table, engine::RaycastHit2D hit, engine::Vector2 origin, bool afterTop);
    static void BubbleHit(const BubbleTable& table, const engine::RaycastHit2D& hit, engine::Vector2 point);
    /// The top-wall seat; true when the line reflects there instead (the seat is then not taken).
    static bool TopWallHit(const BubbleTable& table, const engine::RaycastHit2D& hit);
};

} // namespace game

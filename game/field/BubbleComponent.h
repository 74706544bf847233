#pragma once

#include "engine/Vector.h"
#include "game/field/BoomCase.h"
#include "game/field/BubbleSkill.h"
#include "game/field/BubbleState.h"
#include "game/field/CellExtension.h"
#include "game/field/FollowEvent.h"
#include "game/foundation/BubbleAttachment.h"
#include "game/foundation/BubbleColor.h"
#include "game/foundation/BubbleDecorator.h"
#include "game/foundation/BubbleFlags.h"

namespace game {

class BubbleTable;
class Chain;
class IHittable;

/// A bubble hanging in the field: its cell, kind, second colour, carried bits and life state, as
/// the field logic reads them. The scene behaviour, the attachment and decorator objects and the
/// burst, fall and recycle sequences build on this class.
///
/// The field holds bubbles by pointer and does not own them; a bubble leaves the field
/// (BubbleTable::ClearBubble) before its object goes away.
class BubbleComponent {
public:
    BubbleComponent() = default;
    virtual ~BubbleComponent() = default;
    BubbleComponent(const BubbleComponent&) = delete;
    BubbleComponent& operator=(const BubbleComponent&) = delete;

    BubbleAttachment Attachment = BubbleAttachment::None; ///< one bit per attachment object present
    BubbleDecorator Decorators = BubbleDecorator::None;
    bool TreasureBubble = false; ///< the cell record had the Treasure decorator
    BubbleFlags Flags = BubbleFlags::None; ///< bits 0-6 flags, bits 7-8 the default arrow
    bool RoundFlag = false; ///< reserved by a rotation in this round
    BubbleColor ColorType{};
    BubbleColor ComposeColor{}; ///< the second colour of a two-colour bubble, else 0
    BubbleState State = BubbleState::HANG;
    int ID = CellExtension::NoCell; ///< cell id, row × 11 + column

    int Row() const noexcept { return CellExtension::Row(ID); }
    int Column() const noexcept { return CellExtension::Column(ID); }
    /// False for the kinds that never burst: quick sand and the dragon boss and egg.
    bool Explosable() const noexcept;

    bool isCoinBubble() const noexcept;
    /// True when any bit of the set is present.
    bool ContainsAttachment(BubbleAttachment attachment) const noexcept;
    bool ContainsDecorator(BubbleDecorator decorator) const noexcept;
    bool HasFlag(BubbleFlags flags) const noexcept;
    void AddFlag(BubbleFlags flags) noexcept;
    void ClearFlag(BubbleFlags flags) noexcept;
    BubbleFlags GetFlag() const noexcept { return Flags; }

    /// The matching rule of the flood fill: the kind (coins as the plain colour they stand for) or
    /// the second colour equals `value`.
    bool CompareColorValue(BubbleColor value) const noexcept;
    /// Coins to the plain colour they stand for (40→RED, 41→GREEN, 42→BLUE, 43→YELLOW, 44→PINK);
    /// every other value unchanged.
    static BubbleColor CoinTypeConvert(BubbleColor value) noexcept;

    /// Changes only the cell id; the field is not touched.
    void SetID(int id) noexcept { ID = id; }

    /// Whether the bubble lies in the band of rows the layout shows; false outside a level play.
    bool VisibleInScreen() const;
    /// The id's row ≥ max(ignored rows, row count − LayoutLines), compared as floats.
    static bool Visible(int id, const BubbleTable& table);
    /// The id's row ≥ the table's first visible row.
    static bool InScreen(int id, const BubbleTable& table);

    /// Whether the bubble's object has gone away. A bubble object that lives in a scene answers
    /// for its object; a plain bubble lives as long as its owner keeps it.
    virtual bool IsDestroyed() const noexcept { return false; }

    /// The attachment object of that kind when it takes hits (SNOW, MEMBRANE), else nullptr.
    /// A bubble that carries no attachment objects has none.
    virtual IHittable* FindHittable(BubbleAttachment kind) const noexcept;

    /// The burst the boom manager routes a ring's bubble to; answers what the cascade runs next.
    /// The bubble objects override it; a plain field bubble does not burst and answers nothing.
    virtual FollowEvent BangBubble(Chain* chain, const BoomCase& boomCase);
    /// Applies a colour skill; true when it took effect. A plain field bubble takes none.
    virtual bool DoLifeSkill(BubbleSkill skill, int argument);
    /// Where the bubble is in the world; a plain field bubble answers its cell's board-frame position.
    virtual engine::Vector3 WorldPosition() const;

    /// Position of a cell in the board's own frame.
    static engine::Vector3 GetLocalPosition(int row, int column);
    /// The cell under a point of the board's frame.
    static int GetIDByLocationPosition(float x, float y);
    /// The column under x in the row; never 10 on an odd row.
    static int GetColumnByX(float x, int row);
};

} // namespace game

#include "game/play/boosters/NectarController.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "game/field/BubbleComponent.h"
#include "game/field/BubbleExtension.h"
#include "game/field/BubbleState.h"
#include "game/field/BubbleTable.h"
#include "game/field/CellExtension.h"
#include "game/field/RowData.h"
#include "game/foundation/BubbleColor.h"

namespace game {

namespace {

/// The colours the seat's neighbours bring in; kinds are small numbers.
class ColorSet {
public:
    void Add(BubbleColor color) noexcept {
        const auto value = static_cast<std::size_t>(color);
        if (value < m_has.size()) {
            m_has[value] = true;
        }
    }
    bool Has(BubbleColor color) const noexcept {
        const auto value = static_cast<std::size_t>(color);
        return value != 0 && value < m_has.size() && m_has[value];
    }

private:
    std::array<bool, 256> m_has{};
};

BubbleComponent* HangingBubble(const BubbleTable& table, int id) {
    BubbleComponent* bubble = table.LiveBubble(id);
    return bubble != nullptr && BubbleStateExtension::Active(bubble->State) ? bubble : nullptr;
}

/// Adds a neighbour's colours to the set; true when the bubble itself is taken by colour.
bool Contribute(ColorSet& colors, const BubbleComponent& bubble) {
    bool taken = false;
    if (BubbleColorExtension::SimpleColorBubble(bubble.ColorType) || bubble.isCoinBubble()) {
        colors.Add(bubble.ColorType);
        taken = true;
    }
    if (BubbleColorExtension::SimpleColorBubble(bubble.ComposeColor)) {
        colors.Add(bubble.ComposeColor);
    }
    return taken;
}

bool Carries(const ColorSet& colors, const BubbleComponent& bubble) {
    return colors.Has(bubble.ColorType) || colors.Has(bubble.ComposeColor);
}

template <typename Visit>
void ScanVisible(const BubbleTable& table, Visit&& visit) {
    for (int row = table.FirstVisibleRow(); row < table.Count(); ++row) {
        for (int column = 0; column < RowData::Count; ++column) {
            const int cell = CellExtension::RowId(row, column);
            if (BubbleComponent* bubble = HangingBubble(table, cell)) {
                visit(cell, *bubble);
            }
        }
    }
}

} // namespace

int NectarController::GetDistance(int id, int endId) noexcept {
    const int r1 = CellExtension::Row(id);
    const int c1 = CellExtension::Column(id);
    const int r2 = CellExtension::Row(endId);
    const int c2 = CellExtension::Column(endId);
    if (r1 == r2) {
        return 10 * std::abs(c2 - c1);
    }
    const double x1 = c1 + (CellExtension::OddRow(r1) ? 0.5 : 0.0);
    const double x2 = c2 + (CellExtension::OddRow(r2) ? 0.5 : 0.0);
    const double dx = x2 - x1;
    const double dy = std::abs(r2 - r1);
    return static_cast<int>(10.0 * std::sqrt(dx * dx + dy * dy));
}

int NectarController::GetKey(int distance) noexcept {
    if (distance < 30) {
        return 0;
    }
    const int over = distance - 30;
    return over / 10 + (over % 10 > 0 ? 1 : 0);
}

float NectarController::GetRingRadius(int ringCount, int maxTurn, int ringIndex, float maxRadius) noexcept {
    if (maxRadius < 1.5f || maxTurn <= 0) {
        return 1.5f;
    }
    const float step = (maxRadius - 1.5f) / static_cast<float>(maxTurn);
    if (ringCount < maxTurn) {
        return 1.5f + step;
    }
    const int perGroup = ringCount / maxTurn;
    const int group = ringIndex / perGroup;
    return group >= maxTurn ? maxRadius : 1.5f + step * static_cast<float>(group + 1);
}

void NectarController::CalculateRainbow(Algorithm::RoundResult& result, const BubbleTable& table, int id) {
    ColorSet colors;
    std::vector<bool> seen(static_cast<std::size_t>(table.Count() + 1) * RowData::Count);
    auto mark = [&seen](int cell) {
        if (cell >= 0 && static_cast<std::size_t>(cell) < seen.size()) {
            seen[static_cast<std::size_t>(cell)] = true;
        }
    };
    auto wasSeen = [&seen](int cell) {
        return cell >= 0 && static_cast<std::size_t>(cell) < seen.size() && seen[static_cast<std::size_t>(cell)];
    };
    result.StartRing();
    for (int cell : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        mark(cell);
        BubbleComponent* bubble = HangingBubble(table, cell);
        if (bubble == nullptr) {
            continue;
        }
        if (BubbleColorExtension::HitBroken(bubble->ColorType)) {
            result.AddHitBroken(bubble);
        }
        if (Contribute(colors, *bubble)) {
            result.AddNectarBubble(0, bubble);
        }
    }
    std::map<int, std::vector<BubbleComponent*>> bands;
    ScanVisible(table, [&](int cell, BubbleComponent& bubble) {
        if (!wasSeen(cell) && Carries(colors, bubble)) {
            bands[GetKey(GetDistance(id, cell))].push_back(&bubble);
        }
    });
    for (auto& [key, bubbles] : bands) {
        if (bubbles.empty()) {
            continue;
        }
        result.StartRing();
        for (BubbleComponent* bubble : bubbles) {
            result.AddNectarBubble(0, bubble);
        }
    }
}

void NectarController::Rainbow(std::vector<BubbleComponent*>& components, std::vector<int>& ids,
                               const BubbleTable& table, int id, int /*targetColor*/) {
    ColorSet colors;
    for (int cell : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
        if (const BubbleComponent* bubble = HangingBubble(table, cell)) {
            Contribute(colors, *bubble);
        }
    }
    ScanVisible(table, [&](int cell, BubbleComponent& bubble) {
        if (Carries(colors, bubble)) {
            components.push_back(&bubble);
            ids.push_back(cell);
        }
    });
}

} // namespace game

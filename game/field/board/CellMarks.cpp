#include "game/field/board/CellMarks.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::size_t PoolSize = 3;
/// A pooled array longer than this goes back shrunk, so that one very long search does not keep a
/// large array alive.
constexpr std::size_t KeptStamps = 8192;

std::vector<std::unique_ptr<CellMarks>>& Pool() {
    static engine::ProcessState<std::vector<std::unique_ptr<CellMarks>>> idle{"game::CellMarks::Pool"};
    if (idle->capacity() < PoolSize) {
        idle->reserve(PoolSize); // so that handing back never allocates, also after a reset
    }
    return *idle;
}

} // namespace

void CellMarks::Reset(int length) {
    m_length = std::max(length, 0);
    if (m_stamps.size() < static_cast<std::size_t>(m_length)) {
        m_stamps.resize(static_cast<std::size_t>(m_length), 0);
    }
    if (++m_epoch == 0) {
        std::fill(m_stamps.begin(), m_stamps.end(), 0);
        m_epoch = 1;
    }
}

CellMarks::Lease::Lease(int length) {
    auto& idle = Pool();
    if (idle.empty()) {
        m_marks = std::make_unique<CellMarks>();
    } else {
        m_marks = std::move(idle.back());
        idle.pop_back();
    }
    m_marks->Reset(length);
}

CellMarks::Lease::~Lease() {
    auto& idle = Pool();
    if (idle.size() >= PoolSize) {
        return;
    }
    if (m_marks->m_stamps.size() > KeptStamps) {
        m_marks->m_stamps.clear();
        m_marks->m_stamps.shrink_to_fit();
        m_marks->m_epoch = 0;
    }
    idle.push_back(std::move(m_marks));
}

} // namespace game
